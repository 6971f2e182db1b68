// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of files as a PNG or PDF, without a window on the screen: the whole range of
// the files with the window's colours, labels and fitted axes. For --export-png and
// --export-pdf.
#pragma once

#include "engine/archive/archive_location.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace chartdesk {

struct ImageExport {
    enum Kind { Png, Pdf };
    Kind kind = Png;
    QString output;
    QSize size{1200, 700};  // of the plot, in pixels (points in a PDF)
    QStringList files;
};

// Empty when the image was written; otherwise why not, naming the file (each file that
// cannot be read, or the output that cannot be written). An earlier output stays when
// writing fails.
QString exportImage(const ImageExport& request);

struct Curve;
// The same for one curve that comes from no file (an archived series); request.files is
// not read.
QString exportCurveImage(Curve curve, const ImageExport& request);
// The same for the sampled series id of the archive at location (--series): why not when
// the archive cannot be read, holds no such series, or it is an event log.
QString exportArchivedSeriesImage(const archive::Location& location, std::int64_t id, const ImageExport& request);

// "WxH", each 16 to 20000; nullopt-like invalid size otherwise.
QSize parseImageSize(const QString& text);

}  // namespace chartdesk
