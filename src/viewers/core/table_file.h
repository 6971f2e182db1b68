// SPDX-License-Identifier: GPL-3.0-or-later
// An export's table as the file its name asks for: a workbook for ".xlsx" (any case),
// the CSV otherwise.
#pragma once

#include "viewers/core/csv_tables.h"

#include <QString>

namespace viewer {

bool isXlsxPath(const QString& path);

// table holds the plain format's numbers when path is a workbook (make it with
// tableFormatFor); sheetName names its sheet there.
bool writeTableFile(const QString& path, const CsvTable& table, const CsvFormat& format, const QString& sheetName,
                    QString* error);

// The format a table for path is made in: format for a CSV, the plain one for a workbook,
// which stores numbers and dates natively.
CsvFormat tableFormatFor(const QString& path, const CsvFormat& format);

}  // namespace viewer
