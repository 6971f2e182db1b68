/*
 * Helpers that work on a widget tree or button group passed in and keep no state of their own.
 */
#include "gui/app/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>

namespace app {

QWidget* findControl(const QWidget* root, int id) {
    // Searches all descendants but not root itself. A widget without the property reads as 0, so
    // id 0 would match the first untagged one.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property(res::kControlIdProperty).toInt() == id) return w;
    return nullptr;
}

void compactLayouts(QWidget* root) {
    constexpr int kMargin = 6;
    constexpr int kSpacing = 4;
    for (QLayout* l : root->findChildren<QLayout*>()) {
        l->setSpacing(kSpacing);
        // Nested layouts keep no margins of their own; a widget's layout keeps a small one.
        if (l->parentWidget() && l->parentWidget()->layout() == l)
            l->setContentsMargins(kMargin, kSpacing, kMargin, kMargin);
    }
}

void checkExclusive(QButtonGroup* group, QAbstractButton* button) {
    // An exclusive group refuses to uncheck its checked button, so a null button could not clear
    // it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == button);
    group->setExclusive(true);
}

}  // namespace app
