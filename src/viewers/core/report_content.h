// SPDX-License-Identifier: GPL-3.0-or-later
// What a recording's report holds, gathered without a window: for each curve the logger's
// names, the recording's settings, the limits and where they come from, the sources with
// their SHA-256, and the statistics and excursions over the report's range. The PDF, the
// tool's stats and the graph viewer's report are made from it.
#pragma once

#include "engine/archive/archive_store.h"
#include "viewers/core/curve_data.h"
#include "viewers/core/curve_statistics.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace viewer {

struct ReportSource {
    QString name;    // the file's path, or "download N: <its data file>"
    QString sha256;  // hex; empty when the bytes are not at hand
    QString note;    // why there is no hash
};

struct ReportCurve {
    chartdesk::Curve curve;
    QString group;
    QString unit;
    QString model;          // empty when the source does not say (a data file)
    QString recordingMode;  // "One Time", "Endless"; empty when not known
    QString startMethod;
    std::optional<double> recordingStart;  // the first reading of the recording
    chartdesk::Limits limits;  // those the excursions are found against
    QString limitsFrom;     // "the recording's settings header", "given", "none"
    std::vector<ReportSource> sources;
    // over the report's range
    chartdesk::SampleRange range;
    CurveStatistics stats;
    ExcursionSummary excursions;
};

struct Report {
    std::vector<ReportCurve> curves;
    std::optional<double> from;  // the range asked for; the whole span otherwise
    std::optional<double> to;
    std::optional<chartdesk::Limits> givenLimits;  // in place of the logger's
    std::size_t delay = 0;
    QDateTime made;   // when the report was made
    QString version;  // of the program that made it
    // The span the report covers: the range asked for, else that of its curves' readings.
    double spanFrom() const;
    double spanTo() const;
};

// The SHA-256 of a file's bytes as hex; empty with *error when it cannot be read.
QString fileSha256(const QString& path, QString* error);

// A voltage/pulse file as a report's curve; nullopt and *error when it cannot be read.
std::optional<ReportCurve> fileReportCurve(const QString& path, QString* error);
// The archive in use, opened only when there is one: the location given, else the
// program's when archiving is on (a SQLite archive only when its file exists; none is made
// here). nullptr when there is none, and *error too when it cannot be opened.
std::unique_ptr<archive::ArchiveStore> openArchiveInUse(const QString& location, QString* error);
// The download that saved the file at path, by its absolute or its canonical path.
std::optional<archive::DataFileOrigin> originOfFile(archive::ArchiveStore& store, const QString& path, QString* error);

// What the archive knows of a file's download: its logger's limits (from the settings
// header), the model, and which download and series it was.
void applyOrigin(ReportCurve& curve, const archive::DataFileOrigin& origin);
// An archived series with its downloads (those of listing that belong to it).
ReportCurve seriesReportCurve(archive::SeriesData data, const std::vector<archive::DownloadInfo>& downloads);
// A curve the graph viewer shows (from a file when its path names one, else as it is).
ReportCurve shownReportCurve(const chartdesk::Curve& curve);

// Fills each curve's range, statistics and excursions from the report's range, limits
// (given ones, else each curve's own) and delay.
void analyse(Report& report);

}  // namespace viewer
