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

// "<group> / <unit>, <kind> every <interval> s, from <first local time>", the curve's name.
QString seriesTitle(const archive::SeriesInfo& series, int dateOrder);

// The curve of a sampled series (moved out of data); path names the archive's series.
chartdesk::Curve seriesCurve(archive::SeriesData data, const QString& path);

// An event series as the event viewer's model takes a file's content.
cfileugd::UgdFile seriesEventFile(const archive::SeriesData& data);

// The events of an event series, oldest first, each naming source as its file.
QList<EventCsvRow> seriesEventRows(const archive::SeriesData& data, const QString& source);

}  // namespace viewer
