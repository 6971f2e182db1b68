// SPDX-License-Identifier: GPL-3.0-or-later
// What the viewers' CSV exports hold: the columns and the rows of the graph viewer's
// value table and of the event viewer's list, with the number and time texts of a format.
// Rows are made as they are written (csv_writer.h), from data the table keeps.
#pragma once

#include "viewers/core/csv_writer.h"
#include "viewers/core/curve_data.h"
#include "viewers/core/visible_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace viewer {

struct CsvTable {
    QList<CsvColumn> columns;
    CsvRows rows;
    // The time of row r (seconds since 1970), which its local time column shows: a
    // workbook stores it as a date without reading the text back.
    std::function<qint64(std::size_t)> rowTime;
};

// Time (ISO 8601), local time in the date order, then one column per curve: the value
// with the curve's decimals, empty where the curve has no sample at that time. The table
// keeps what it needs of the curves.
CsvTable curveCsvTable(chartdesk::ValueTable table, int dateOrder, const CsvFormat& format);
// The same for one whole curve, without a value table in between: what the graph viewer
// exports for a view that shows all of it.
CsvTable wholeCurveCsvTable(chartdesk::Curve curve, int dateOrder, const CsvFormat& format);

struct EventCsvRow {
    qint64 time = 0;  // seconds since 1970
    std::uint8_t kind = 0;
    QString file;     // the file the event came from
    QString kindName;  // the user's name of the kind; empty: the kind's own name
};
// Time (ISO 8601), local time, kind name, kind code and file, one row per event in order.
// The format gives the local time column's form.
CsvTable eventCsvTable(QList<EventCsvRow> events, int dateOrder, const CsvFormat& format = {});

bool writeCsvTable(const QString& path, const CsvTable& table, const CsvFormat& format, QString* error);

}  // namespace viewer
