/*
 * Exports data files as tables without a viewer window: the extension picks the reader, the
 * content becomes a CsvTable, and write saves it. The sources are read completely before the
 * output is touched, so an Unreadable result means nothing was written; NotWritten stands for a
 * failed save. The format is fitted to the output path once, at the start, and that one format
 * serves both the table and the writer.
 */
#include "viewers/core/file_csv.h"

#include "viewers/core/csv_tables.h"
#include "viewers/core/curve_data.h"
#include "viewers/core/table_file.h"

#include <cfileugd/ugd_file.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace viewer {

// suffix() is the part after the last dot: "hall.east.OVS" gives "ovs". A name without a dot gives
// an empty suffix and so Unknown.
DataFileType dataFileTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("ovs")) return DataFileType::VoltagePulse;
    if (suffix == QStringLiteral("ugd")) return DataFileType::Event;
    return DataFileType::Unknown;
}

namespace {

FileCsvResult unreadable(QString error) { return {FileCsvResult::Unreadable, std::move(error)}; }

// The sheet of a workbook is named after the data file.
FileCsvResult write(const QString& csvPath, const CsvTable& table, const CsvFormat& format, const QString& dataPath) {
    FileCsvResult r;
    // completeBaseName() drops only the last suffix, so "hall.east.ovs" names the sheet
    // "hall.east". The status starts as Written and changes only when the save fails.
    if (!writeTableFile(csvPath, table, format, QFileInfo(dataPath).completeBaseName(), &r.error))
        r.status = FileCsvResult::NotWritten;
    return r;
}

}  // namespace

FileCsvResult exportFileCsv(const QString& dataPath, const QString& csvPath, int dateOrder, const CsvFormat& given,
                            const std::optional<QString>& sourceName) {
    // Use this format below, not given: the table and the file must be made with the same one.
    const CsvFormat format = tableFormatFor(csvPath, given);
    const QString source = sourceName.value_or(dataPath);
    switch (dataFileTypeOf(dataPath)) {
    case DataFileType::VoltagePulse: {
        // The reader takes a byte string, so the path goes through encodeName, Qt's conversion to
        // the file system's encoding.
        const cfileovs::ReadResult read = cfileovs::readOvsFile(QFile::encodeName(dataPath).toStdString());
        if (!read) {
            QString error = QString::fromLocal8Bit(read.error);
            // The path is put in front only when the reader's text does not begin with it, so it
            // is not named twice.
            if (!error.startsWith(dataPath)) error = dataPath + QStringLiteral(": ") + error;
            return unreadable(error);
        }
        // source becomes the curve's path and, for a blank channel name, supplies its name:
        // "x/plot.ovs" shows as "plot.ovs". The reading above and the sheet's name keep to
        // dataPath.
        chartdesk::LoadResult loaded = chartdesk::curveOf(*read.file, source);
        if (!loaded.curve) return unreadable(loaded.error);
        // The whole curve: the graph viewer's export of a view that shows all of it.
        return write(csvPath, wholeCurveCsvTable(std::move(*loaded.curve), dateOrder, format), format, dataPath);
    }
    case DataFileType::Event: {
        const cfileugd::ReadResult read = cfileugd::readUgdFile(QFile::encodeName(dataPath).toStdString());
        if (!read) {
            QString error = QString::fromLocal8Bit(read.error);
            if (!error.startsWith(dataPath)) error = dataPath + QStringLiteral(": ") + error;
            return unreadable(error);
        }
        QList<EventCsvRow> events;
        for (const cfileugd::Event& e : read.file->events) events.append({e.time, e.kind, source, {}});
        // The event list's default order: by time, the file's order among equal times.
        std::stable_sort(events.begin(), events.end(),
                         [](const EventCsvRow& a, const EventCsvRow& b) { return a.time < b.time; });
        return write(csvPath, eventCsvTable(std::move(events), dateOrder, format), format, dataPath);
    }
    case DataFileType::Unknown: break;
    }
    return unreadable(dataPath + QStringLiteral(": not a voltage/pulse (.ovs) or event (.ugd) file"));
}

// All events are gathered in one list and sorted together afterwards. A wrong extension or a
// failed read returns from inside the loop, so the files already read are discarded and an
// existing csvPath is left alone.
FileCsvResult exportEventsCsv(const QStringList& eventPaths, const QString& csvPath, int dateOrder,
                              const CsvFormat& given) {
    const CsvFormat format = tableFormatFor(csvPath, given);
    QList<EventCsvRow> events;
    for (const QString& path : eventPaths) {
        if (dataFileTypeOf(path) != DataFileType::Event)
            return unreadable(path + QStringLiteral(": not an event (.ugd) file"));
        const cfileugd::ReadResult read = cfileugd::readUgdFile(QFile::encodeName(path).toStdString());
        if (!read) {
            QString error = QString::fromLocal8Bit(read.error);
            if (!error.startsWith(path)) error = path + QStringLiteral(": ") + error;
            return unreadable(error);
        }
        for (const cfileugd::Event& e : read.file->events) events.append({e.time, e.kind, path, {}});
    }
    // The sort must be stable: if files A and B, given in that order, each have an event at time
    // 100, A's row comes first because it was appended first.
    std::stable_sort(events.begin(), events.end(),
                     [](const EventCsvRow& a, const EventCsvRow& b) { return a.time < b.time; });
    // There is no single data file to name the sheet after; "Events" has no suffix, so it passes
    // through write unchanged.
    return write(csvPath, eventCsvTable(std::move(events), dateOrder, format), format, QStringLiteral("Events"));
}

}  // namespace viewer
