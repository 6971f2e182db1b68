// SPDX-License-Identifier: GPL-3.0-or-later
// One data file as the viewers export it when it is the only one open, shown whole: a
// voltage/pulse file as the graph viewer's CSV of its curve, an event file as the event
// viewer's CSV of its events in time order. For the command line's export.
#pragma once

#include "viewers/core/csv_writer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace viewer {

enum class DataFileType { VoltagePulse, Event, Unknown };
// By the name's extension, in any case: .ovs, .ugd.
DataFileType dataFileTypeOf(const QString& path);

struct FileCsvResult {
    enum Status { Written, Unreadable, NotWritten };
    Status status = Written;
    QString error;  // names the file and the reason
};

// Reads dataPath (its type by extension) and writes the CSV to csvPath, streamed, as one
// atomic save: a failed write leaves an earlier csvPath as it was. A csvPath ending in
// .xlsx gets the same table as a workbook (table_file.h), whatever format says.
// sourceName stands for the data file where the CSV names it (the event file column, the
// curve's name when the file has no channel name); nullopt: dataPath.
FileCsvResult exportFileCsv(const QString& dataPath, const QString& csvPath, int dateOrder, const CsvFormat& format,
                            const std::optional<QString>& sourceName = std::nullopt);

// The events of several event files in one CSV, as the event viewer exports them with
// all of them open and every event shown: by time, among equal times in the files' order,
// each row naming its file as given. A file that cannot be read stops the export.
FileCsvResult exportEventsCsv(const QStringList& eventPaths, const QString& csvPath, int dateOrder,
                              const CsvFormat& format);

}  // namespace viewer
