#include "engine/platform/runtime_dir.h"
#include "gui/platform/message_box.h"
#include "viewers/common/single_viewer.h"
#include "viewers/eventlens/event_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();  // before Qt first looks it up
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QLatin1String(eventlens::kViewerName));
    platform::installMessageBoxes();
    const QStringList files = qapp.arguments().mid(1);

    eventlens::EventWindow window;
    auto start = viewer::startSingleViewer(QLatin1String(eventlens::kWindowClass), &window, files);
    if (start.handedOver) return 0;
    if (start.identity) {
        // Queued: the files open after the request is served, outside the socket's handler.
        QObject::connect(start.identity.get(), &platform::WindowIdentity::filesRequested, &window,
                         [&window](const QStringList& paths) { window.openFiles(paths); }, Qt::QueuedConnection);
    }
    window.show();
    if (!files.isEmpty()) window.openFiles(files);
    return qapp.exec();
}
