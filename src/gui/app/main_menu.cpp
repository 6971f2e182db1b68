/*
 * Holds the main menu as constant tables and turns them into Qt menus. The tables only mark their
 * texts for translation; buildMainMenu translates them while it builds, so they must be in the
 * program's language by then. The command id is the link between the parts: it is stored on each
 * action as a property, handed to the one callback when the action triggers, and used by
 * findMenuAction to find the action again.
 */
#include "gui/app/main_menu.h"

#include "engine/platform/translations.h"
#include "gui/res/resource.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace app {
namespace {

using namespace res;

constexpr MenuItemDef kGraph[] = {
    {ID_OPEN_MULTI_SCALE_GRAPH, QT_TRANSLATE_NOOP("hxl", "Open &Multi-scale Graph...")},
    {ID_OPEN_EVENT_VIEWER, QT_TRANSLATE_NOOP("hxl", "Open &Event Vewer...")},
    {0, nullptr},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("hxl", "Q&uit")},
};
constexpr MenuItemDef kCommunication[] = {
    {ID_REMOTE_UNIT_REGISTRATION, QT_TRANSLATE_NOOP("hxl", "&Remote Unit Registration...")},
    {ID_DOWNLOAD_RECORDED_DATA, QT_TRANSLATE_NOOP("hxl", "&Download Recorded Data")},
    {ID_START_RECORDING, QT_TRANSLATE_NOOP("hxl", "&Start Recording")},
    {ID_COMM_PORT_SETTINGS, QT_TRANSLATE_NOOP("hxl", "Commnunication &Port Settings")},
};
constexpr MenuItemDef kSettings[] = {
    {ID_ADJUSTMENT_VOLTAGE, QT_TRANSLATE_NOOP("hxl", "&Adjustment Settings (Voltage)...")},
    {ID_MOISTURE_PROBE, QT_TRANSLATE_NOOP("hxl", "&Moisture Probe Settings...")},
    {ID_ARCHIVE_SETTINGS, QT_TRANSLATE_NOOP("hxl", "A&rchive Settings...")},
    {ID_SCHEDULED_DOWNLOADS, QT_TRANSLATE_NOOP("hxl", "Scheduled &Downloads...")},
    {ID_RECORDING_ARCHIVE, QT_TRANSLATE_NOOP("hxl", "Recording Arc&hive...")},
};
constexpr MenuItemDef kHelp[] = {
    {ID_HELP_SEARCH_TOPIC, QT_TRANSLATE_NOOP("hxl", "Search by &Topic...")},
    {ID_CONNECTION_TROUBLESHOOTING, QT_TRANSLATE_NOOP("hxl", "Connection &Troubleshooting...")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("hxl", "HXL-30M &Version Info...")},
};
// Callers may rely on the position of a menu here, so a new one put in the middle shifts those
// after it.
constexpr MenuDef kMenus[] = {
    {QT_TRANSLATE_NOOP("hxl", "&Graph"), kGraph},
    {QT_TRANSLATE_NOOP("hxl", "&Communication"), kCommunication},
    {QT_TRANSLATE_NOOP("hxl", "&Settings"), kSettings},
    {QT_TRANSLATE_NOOP("hxl", "&Help"), kHelp},
};

}  // namespace

// The span points at static data and stays valid for the whole run.
std::span<const MenuDef> mainMenuDefs() { return kMenus; }

void buildMainMenu(QMenuBar* bar, const std::function<void(int)>& onCommand) {
    for (const MenuDef& def : kMenus) {
        QMenu* menu = bar->addMenu(platform::ui(def.title));
        for (const MenuItemDef& item : def.items) {
            // Tested before the text is used, because a separator's text is null.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(platform::ui(item.text));
            action->setProperty(kControlIdProperty, item.id);
            if (item.id == ID_HELP_SEARCH_TOPIC) {
                action->setShortcut(QKeySequence(Qt::Key_F1));
                // F1 then also works from another window of the program, unless a modal dialog
                // blocks the menu's window.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            const int id = item.id;
            // The lambda copies the callback, so the caller's function object may go once the bar
            // is built; with the bar as context, the connection ends with it.
            QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
        }
    }
}

// Looks one level deep, as deep as buildMainMenu goes.
QAction* findMenuAction(QMenuBar* bar, int id) {
    for (QAction* top : bar->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            if (a->property(kControlIdProperty).toInt() == id) return a;
    }
    return nullptr;
}

}  // namespace app
