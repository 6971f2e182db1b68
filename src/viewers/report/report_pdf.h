// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's report as a PDF for the records: the logger, the recording's settings, the
// chart of the range, the statistics, the excursions and gaps, the sources with their
// SHA-256, the program's version and when it was made, and page numbers. Needs a
// QGuiApplication (the offscreen platform will do), never a display.
#pragma once

#include "viewers/core/report_content.h"

#include <QLocale>
#include <QPageSize>
#include <QString>

namespace report {

// A4, or Letter where the locale's paper is (the US customary system, Canada).
QPageSize::PageSizeId pageSizeFor(const QLocale& locale);

struct PdfOptions {
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    int dateOrder = 0;   // of the local times shown
    QString madeBy;      // the program, e.g. "hxl30-cli"
};

// Writes the analysed report to path (whole or not at all: an earlier file stays on
// failure). Empty when written; otherwise why not, naming the file.
QString writeReportPdf(const viewer::Report& report, const QString& path, const PdfOptions& options);

// "2 d 03:04:05", "0:00:30": a duration in seconds.
QString durationText(double seconds);

}  // namespace report
