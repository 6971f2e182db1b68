#include "gui/app/main_menu.h"

#include "gui/res/resource.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace app {
namespace {

using namespace res;

constexpr MenuItemDef kGraph[] = {
    {ID_OPEN_MULTI_SCALE_GRAPH, "Open &Multi-scale Graph..."},
    {ID_OPEN_EVENT_VIEWER, "Open &Event Vewer..."},
    {0, nullptr},
    {ID_APP_EXIT, "Q&uit"},
};
constexpr MenuItemDef kCommunication[] = {
    {ID_REMOTE_UNIT_REGISTRATION, "&Remote Unit Registration..."},
    {ID_DOWNLOAD_RECORDED_DATA, "&Download Recorded Data"},
    {ID_START_RECORDING, "&Start Recording"},
    {ID_COMM_PORT_SETTINGS, "Commnunication &Port Settings"},
};
constexpr MenuItemDef kSettings[] = {
    {ID_ADJUSTMENT_VOLTAGE, "&Adjustment Settings (Voltage)..."},
    {ID_MOISTURE_PROBE, "&Moisture Probe Settings..."},
    {ID_ARCHIVE_SETTINGS, "A&rchive Settings..."},
    {ID_SCHEDULED_DOWNLOADS, "Scheduled &Downloads..."},
    {ID_RECORDING_ARCHIVE, "Recording Arc&hive..."},
};
constexpr MenuItemDef kHelp[] = {
    {ID_HELP_SEARCH_TOPIC, "Search by &Topic..."},
    {ID_CONNECTION_TROUBLESHOOTING, "Connection &Troubleshooting..."},
    {ID_APP_ABOUT, "HXL-30M &Version Info..."},
};
constexpr MenuDef kMenus[] = {
    {"&Graph", kGraph},
    {"&Communication", kCommunication},
    {"&Settings", kSettings},
    {"&Help", kHelp},
};

}  // namespace

std::span<const MenuDef> mainMenuDefs() { return kMenus; }

void buildMainMenu(QMenuBar* bar, const std::function<void(int)>& onCommand) {
    for (const MenuDef& def : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(def.title));
        for (const MenuItemDef& item : def.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setProperty(kControlIdProperty, item.id);
            if (item.id == ID_HELP_SEARCH_TOPIC) {
                action->setShortcut(QKeySequence(Qt::Key_F1));
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
        }
    }
}

QAction* findMenuAction(QMenuBar* bar, int id) {
    for (QAction* top : bar->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            if (a->property(kControlIdProperty).toInt() == id) return a;
    }
    return nullptr;
}

}  // namespace app
