// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended after the main window's first paint.
#include "engine/platform/registry_file.h"
#include "engine/platform/runtime_dir.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "desktop/font_preload.h"
#include "desktop/image_plugin_preload.h"
#include "desktop/painter_threads.h"
#include "desktop/message_box.h"
#include "quit_on_first_paint.h"

#include <QApplication>

int main(int argc, char** argv) {
    // As main() starts the program.
    desktop::FontPreload fonts;
    const auto storeLoad = platform::preloadUserRegistry();
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);
    const desktop::ImagePluginPreload images;
    platform::installMessageBoxes();
    desktop::startPainterThreads();
    fonts.wait();
    QuitOnFirstPaint quit;
    qapp.installEventFilter(&quit);
    Application app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
