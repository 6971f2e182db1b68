#include "gui/app/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace app {

QWidget* findControl(const QWidget* root, int id) {
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property(res::kControlIdProperty).toInt() == id) return w;
    return nullptr;
}

void checkExclusive(QButtonGroup* group, QAbstractButton* button) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(b == button);
    group->setExclusive(true);
}

}  // namespace app
