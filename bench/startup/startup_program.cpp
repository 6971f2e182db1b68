// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended after the main window's first paint.
#include "engine/platform/runtime_dir.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "desktop/message_box.h"
#include "quit_on_first_paint.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);
    platform::installMessageBoxes();
    QuitOnFirstPaint quit;
    qapp.installEventFilter(&quit);
    Application app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
