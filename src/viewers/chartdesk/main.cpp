#include "engine/platform/runtime_dir.h"
#include "engine/platform/version_option.h"
#include "desktop/message_box.h"
#include "viewers/chartdesk/chart_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (platform::printVersionIfAsked(argc, argv, "ChartDesk")) return 0;
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30.ChartDesk"));
    platform::installMessageBoxes();
    chartdesk::ChartWindow window;
    // One argument per file, as the program that starts the viewer passes them. A running
    // viewer takes them and this start ends.
    const QStringList files = viewer::absolutePaths(qapp.arguments().mid(1));
    const auto start = chartdesk::startViewer(window, files);
    if (start.handedOver) return 0;
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
