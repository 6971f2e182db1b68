/*
 * Adds a help item to a viewer's menu and opens the given topic when it is triggered.
 */
#include "viewers/common/viewer_help.h"

#include "desktop/help.h"

#include <QCoreApplication>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace viewer {

QAction* addViewerHelp(QMenu* menu, const QString& viewerName, int topic) {
    QAction* action = menu->addAction(QCoreApplication::translate("hxl", "%1 &Help").arg(viewerName));
    action->setShortcut(QKeySequence(Qt::Key_F1));
    // With menu as context, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [topic] { platform::ShowHelp(topic, 1); });
    return action;
}

}  // namespace viewer
