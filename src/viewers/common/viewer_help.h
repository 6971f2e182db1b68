// SPDX-License-Identifier: GPL-3.0-or-later
// The viewers' own help: a Help menu item (F1) that opens the viewer's page of the
// program's help in the browser.
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace viewer {

// Adds "<viewerName> &Help" with F1 to menu; it opens the help at topic.
QAction* addViewerHelp(QMenu* menu, const QString& viewerName, int topic);

}  // namespace viewer
