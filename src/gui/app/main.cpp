#include "engine/platform/runtime_dir.h"
#include "engine/platform/version_option.h"
#include "gui/app/application.h"
#include "desktop/message_box.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (platform::printVersionIfAsked(argc, argv, "hxl30")) return 0;
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30"));
    platform::installMessageBoxes();
    CHXL30App app;
    if (!app.InitInstance()) return 1;
    return qapp.exec();
}
