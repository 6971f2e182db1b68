/*
 * Draws curves in a ChartWindow that is never shown and saves its plot as a PNG or PDF. The entry
 * points differ in where the curves come from: files, a ready curve, or an archived series, which
 * is turned into a curve and passed on. Both remaining paths end in writeImage, and a failure
 * travels back as text.
 */
#include "viewers/chartdesk/chart_export.h"

#include "engine/archive/archive_store.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/core/series_curve.h"

#include <datafile/file_kind.h>
#include <qcustomplot.h>

#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace chartdesk {

namespace {

QString cannotWrite(const QString& path, const QString& why) {
    // Both texts go in with one arg call, so a path such as "a%2.png" keeps its "%2"; chained
    // calls would put the reason there.
    return QStringLiteral("%1: cannot be written: %2").arg(path, why);
}

}  // namespace

// Five digits at most keep toInt from overflowing: "99999x700" still converts, then fails the
// 20000 limit.
QSize parseImageSize(const QString& text) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$")).match(text);
    if (!m.hasMatch()) return {};
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w < 16 || h < 16 || w > 20000 || h > 20000) return {};
    return {w, h};
}

namespace {

QString writeImage(ChartWindow& window, const ImageExport& request) {
    window.resize(request.size);
    QCustomPlot* plot = window.plot();
    const int w = request.size.width(), h = request.size.height();

    // Into a temporary file first, then whole into the output, which keeps an earlier
    // file when anything fails and gives the reason.
    // The save renames over the target: a FIFO or a device there would be replaced.
    if (const auto refused = datafile::refusedWriteTarget(QFile::encodeName(request.output).toStdString()))
        return cannotWrite(request.output, QString::fromLocal8Bit(*refused));
    QSaveFile out(request.output);
    if (!out.open(QIODevice::WriteOnly)) return cannotWrite(request.output, out.errorString());
    QByteArray bytes;
    if (request.kind == ImageExport::Png) {
        const QPixmap pixmap = plot->toPixmap(w, h);
        QBuffer buffer(&bytes);
        if (pixmap.isNull() || !buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, "PNG"))
            return cannotWrite(request.output, QStringLiteral("the image could not be made"));
    } else {
        // savePdf wants a file name, so the PDF is made in a temporary directory and read back.
        // Declared after dir, made is closed before the directory is removed.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
        QFile made(pdf);
        if (!dir.isValid() || !plot->savePdf(pdf, w, h) || !made.open(QIODevice::ReadOnly))
            return cannotWrite(request.output, QStringLiteral("the PDF could not be made"));
        bytes = made.readAll();
    }
    // A short write skips the commit. The reason is copied before cancelling, so that cancelling
    // cannot alter it.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return cannotWrite(request.output, why);
    }
    return {};
}

}  // namespace

QString exportImage(const ImageExport& request) {
    ChartWindow window;
    // Must come before addFiles, which would otherwise add these files to the user's recent list
    // and drop unreadable ones from it.
    window.setRecordsRecentFiles(false);
    QStringList errors;
    window.addFiles(request.files, &errors);
    // One unreadable file stops the export, even if others loaded.
    if (!errors.isEmpty()) return errors.join(u'\n');
    if (window.curveCount() == 0) return QStringLiteral("no file to show");
    return writeImage(window, request);
}

QString exportCurveImage(Curve curve, const ImageExport& request) {
    ChartWindow window;
    window.setRecordsRecentFiles(false);
    window.showCurve(std::move(curve));
    // showCurve ignores a curve without times, which leaves the count at 0.
    if (window.curveCount() == 0) return cannotWrite(request.output, QStringLiteral("the series holds no readings"));
    return writeImage(window, request);
}

QString exportArchivedSeriesImage(const archive::Location& location, std::int64_t id, const ImageExport& request) {
    archive::ArchiveStore store(location);
    QString error;
    std::optional<archive::SeriesData> series;
    // A failed open skips the read and leaves series empty, so one test covers both failures.
    if (store.open(&error)) series = store.readSeries(id, &error);
    if (!series) return error;
    if (series->info.isEventSeries())
        return QStringLiteral("series %1 is an event log: ChartDesk draws recordings; EventLens shows event logs").arg(id);
    // The name uses id because series is moved from in this same call.
    return exportCurveImage(viewer::seriesCurve(std::move(*series), QStringLiteral("archive series %1").arg(id)),
                            request);
}

}  // namespace chartdesk
