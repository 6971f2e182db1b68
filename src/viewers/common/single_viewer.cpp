/*
 * Decides at start whether this process hands its files to a running viewer or becomes the one
 * that receives them. It first tries to hand over, then to listen under the class name, and if
 * listening fails it tries to hand over once more. A caller that gets an identity must keep it,
 * since it is the object that reports the files of later starts.
 */
#include "viewers/common/single_viewer.h"

#include "engine/platform/window_identity.h"
#include "desktop/window_listener.h"

#include <QFileInfo>
#include <QWidget>

namespace viewer {

QStringList absolutePaths(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths)
        if (!p.isEmpty()) out.append(QFileInfo(p).absoluteFilePath());
    return out;
}

SingleViewerStart startSingleViewer(const QString& className, QWidget* window, const QStringList& files) {
    SingleViewerStart start;
    const QStringList paths = absolutePaths(files);
    if (platform::handOverFiles(className, paths)) {
        start.handedOver = true;
        return start;
    }
    auto identity = std::make_unique<platform::WindowIdentity>(className, window);
    if (identity->listen()) {
        start.identity = std::move(identity);
        return start;
    }
    // Another start took the name between our look and our listen.
    start.handedOver = platform::handOverFiles(className, paths);
    // If this attempt fails too, the result has neither handedOver set nor an identity.
    return start;
}

SingleViewerStart startViewer(const QString& className, QWidget* window, const QStringList& files,
                              std::function<void(const QStringList&)> open) {
    SingleViewerStart start = startSingleViewer(className, window, files);
    // Without an identity there is nothing to listen to. With window as the context, the
    // connection ends when the window is destroyed.
    if (start.identity)
        QObject::connect(start.identity.get(), &platform::WindowIdentity::filesRequested, window,
                         [open = std::move(open)](const QStringList& paths) { open(paths); }, Qt::QueuedConnection);
    return start;
}

}  // namespace viewer
