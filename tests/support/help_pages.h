// SPDX-License-Identifier: GPL-3.0-or-later
// Points the help at the pages of the source tree for the lifetime of the object, so that
// a Help button in a test finds a page wherever the test program lies.
#pragma once

#include "desktop/help.h"

#include <QString>

class ScopedSourceHelp {
public:
    ScopedSourceHelp() : previous_(platform::setHelpFolderOverride(QStringLiteral(HXL_HELP_SOURCE_DIR))) {}
    ~ScopedSourceHelp() { platform::setHelpFolderOverride(previous_); }
    ScopedSourceHelp(const ScopedSourceHelp&) = delete;
    ScopedSourceHelp& operator=(const ScopedSourceHelp&) = delete;

private:
    QString previous_;
};

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <vector>

// The page a window's F1 menu item opens, with the desktop's opener replaced; empty
// when the window has no such item or it opened nothing.
inline QString pageOpenedByF1(QMenuBar* bar) {
    ScopedSourceHelp help;
    std::vector<platform::HelpRequest> opened;
    const platform::HelpOpener previous =
        platform::setHelpOpener([&](const platform::HelpRequest& r) { opened.push_back(r); });
    for (QAction* top : bar->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->shortcut() == QKeySequence(Qt::Key_F1)) a->trigger();
    platform::setHelpOpener(previous);
    return opened.size() == 1 ? opened[0].file : QString();
}
