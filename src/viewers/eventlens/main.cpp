#include "engine/platform/runtime_dir.h"
#include "engine/platform/version_option.h"
#include "desktop/message_box.h"
#include "viewers/eventlens/event_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (platform::printVersionIfAsked(argc, argv, "EventLens")) return 0;
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    // The installed desktop entry, so that a Wayland desktop shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvane.hxl30.EventLens"));
    QApplication::setApplicationName(QLatin1String(eventlens::kViewerName));
    platform::installMessageBoxes();
    const QStringList files = qapp.arguments().mid(1);

    eventlens::EventWindow window;
    const auto start = eventlens::startViewer(window, files);
    if (start.handedOver) return 0;  // the running viewer has them
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
