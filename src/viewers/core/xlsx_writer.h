// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks for the exports beside CSV: the same tables, each on a sheet of its own, with
// numbers stored as numbers and local times as the spreadsheet's dates (with a date
// format), and the heading row frozen, so no spreadsheet's locale can misread a value.
// Rows are written as they are made, in bounded memory; a table longer than a sheet goes
// on into sheets "<name> (2)", "<name> (3)" ... with the heading again.
#pragma once

#include "viewers/core/csv_tables.h"

#include <QList>
#include <QString>

namespace viewer {

struct XlsxSheet {
    QString name;    // shortened and cleaned to what a sheet name may hold
    CsvTable table;  // made with the plain format (decimal point), as csvFormat(false)
};

// The rows a sheet holds below its heading.
inline constexpr std::size_t kXlsxRowsPerSheet = 1048575;

// The whole workbook to path, saved in one step: an earlier file stays when anything fails.
// false and *error (naming the file and the reason) when it could not be written; a target
// that is neither a regular file nor a new name (a FIFO, a device) is refused.
bool writeXlsx(const QString& path, const QList<XlsxSheet>& sheets, QString* error);

}  // namespace viewer
