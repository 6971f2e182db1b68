// SPDX-License-Identifier: GPL-3.0-or-later
// An archived series as the viewers show and export it: one curve over its grid times
// (gaps stay gaps), or its events as the event list's rows.
#pragma once

#include "engine/archive/archive_store.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/curve_data.h"

#include <cfileugd/ugd_file.h>

#include <QList>
#include <QString>

namespace viewer {

// "<group> / <unit>, <measuring mode> every <interval> s, from <first local time>", the
// series as a window names it.
QString seriesTitle(const archive::SeriesInfo& series, int dateOrder);
// The measuring mode of a series' data kind, as the Download page names it: "Voltage
// (Average Value)", "Pulse (Rising)", "Moisture", "Event log".
QString seriesKindText(char kind);

// The curve of a sampled series (moved out of data); path names the archive's series.
chartdesk::Curve seriesCurve(archive::SeriesData data, const QString& path);

// An event series as the event viewer's model takes a file's content.
cfileugd::UgdFile seriesEventFile(const archive::SeriesData& data);

// The events of an event series, oldest first, each naming source as its file.
QList<EventCsvRow> seriesEventRows(const archive::SeriesData& data, const QString& source);

// A whole series as the viewers' CSV (moved out of data): the curve's table, or the events'.
CsvTable seriesCsvTable(archive::SeriesData data, const QString& source, int dateOrder, const CsvFormat& format);

}  // namespace viewer
