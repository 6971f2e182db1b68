// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/program_start.h"

#include "engine/platform/registry_file.h"
#include "engine/platform/runtime_dir.h"
#include "engine/platform/translations.h"
#include "gui/app/application.h"
#include "desktop/font_preload.h"
#include "desktop/image_plugin_preload.h"
#include "desktop/message_box.h"
#include "desktop/painter_threads.h"
#include "desktop/program_options.h"

#include <QApplication>

namespace app {

int runProgram(int argc, char** argv, const std::function<void()>& beforeWindow) {
    // Before QApplication: --help and --version need no display.
    platform::ProgramOptions options(
        QStringLiteral("hxl30"),
        QT_TRANSLATE_NOOP("hxl", "Set up an HXL-30M or HXL-30 data logger, start and stop its recordings and download them.\n"
                                 "Without options the program's window opens; hxl30-cli does the same from a terminal."));
    if (const std::optional<int> status = options.parse(argc, argv)) return *status;
    // The fonts and the settings store load on threads of their own while Qt starts.
    desktop::FontPreload fonts;
    const auto storeLoad = platform::preloadUserRegistry();
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    const desktop::ImagePluginPreload images;
    platform::installTranslations();
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30"));
    platform::installMessageBoxes();
    desktop::startPainterThreads();
    fonts.wait();
    if (beforeWindow) beforeWindow();
    Application app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}

}  // namespace app
