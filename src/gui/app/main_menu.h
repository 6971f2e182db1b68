// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu (resource 128): the top-level menus and their items, as data.
#pragma once

#include <QString>

#include <functional>
#include <span>

class QMenuBar;
class QAction;

namespace app {

struct MenuItemDef {
    int id;            // 0 = separator
    const char* text;
};

struct MenuDef {
    const char* title;
    std::span<const MenuItemDef> items;
};

// Positions 0-3: "&Graph", "&Communication", "&Settings", "&Help".
std::span<const MenuDef> mainMenuDefs();

// Fills the bar; every item's triggered signal calls onCommand with its id. Items keep
// their id in the "controlId" property. F1 is bound to "Search by &Topic...".
void buildMainMenu(QMenuBar* bar, const std::function<void(int)>& onCommand);

// The item with that command id, or nullptr.
QAction* findMenuAction(QMenuBar* bar, int id);

}  // namespace app
