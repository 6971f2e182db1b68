/*
 * Picks from a drag the local files whose names end in a wanted suffix; the test for accepting a
 * drag uses the same selection, so the two agree.
 */
#include "viewers/common/file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace viewer {

QStringList droppedFiles(const QMimeData* mime, const QStringList& suffixes) {
    QStringList out;
    if (!mime || !mime->hasUrls()) return out;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        for (const QString& suffix : suffixes) {
            if (path.endsWith(suffix, Qt::CaseInsensitive)) {
                out.append(path);
                // One matching suffix is enough; going on could list the path twice.
                break;
            }
        }
    }
    return out;
}

bool acceptsDrop(const QMimeData* mime, const QStringList& suffixes) { return !droppedFiles(mime, suffixes).isEmpty(); }

}  // namespace viewer
