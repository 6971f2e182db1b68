#include "gui/app/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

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

int lineEditWidthFor(const QLineEdit& box, const QString& text) {
    // QLineEdit paints its text 2 px inside the frame on each side, and the cursor beside
    // it; a style may draw a wider frame than it reports, so keep 2 px to spare.
    constexpr int kTextMargin = 2;
    constexpr int kCursor = 1;
    constexpr int kSpare = 2;
    const QMargins m = box.textMargins();
    QStyleOptionFrame option;
    option.initFrom(&box);
    const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    return box.fontMetrics().horizontalAdvance(text) + 2 * kTextMargin + kCursor + m.left() + m.right() + 2 * frame + kSpare;
}

}  // namespace app
