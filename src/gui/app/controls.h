// SPDX-License-Identifier: GPL-3.0-or-later
// Controls of pages and dialogs are found by their template id, kept in the dynamic
// property "controlId", so code and tests can say "control 1035".
#pragma once

#include "gui/res/resource.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace app {

// Gives a control its id and, when the control has no label of its own, an accessible name.
template <class W>
W* tag(W* w, int id, const QString& accessibleName = {}) {
    w->setProperty(res::kControlIdProperty, id);
    if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
    return w;
}

// The control under root with this id, or nullptr.
QWidget* findControl(const QWidget* root, int id);

// Tightens the margins and spacings of every layout under root, for a page that must fit
// the window at the desktop's usual font.
void compactLayouts(QWidget* root);

// Checks button (nullptr: none) in an exclusive group, which cannot show "none checked"
// without lifting its exclusiveness for a moment.
void checkExclusive(QButtonGroup* group, QAbstractButton* button);

// The width box needs to show text whole, with its frame and margins, at its own font.
int lineEditWidthFor(const QLineEdit& box, const QString& text);

}  // namespace app
