// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/core/table_file.h"

#include "viewers/core/xlsx_writer.h"

#include <QFileInfo>

namespace viewer {

// Only the text after the last dot counts: "run.XLSX" is a workbook, "run.xlsx.csv" is not.
bool isXlsxPath(const QString& path) { return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0; }

CsvFormat tableFormatFor(const QString& path, const CsvFormat& format) { return isXlsxPath(path) ? CsvFormat{} : format; }

bool writeTableFile(const QString& path, const CsvTable& table, const CsvFormat& format, const QString& sheetName,
                    QString* error) {
    // The workbook gets this one sheet, and format is not passed on: the table's texts must
    // already be in the plain format.
    if (isXlsxPath(path)) return writeXlsx(path, {{sheetName, table}}, error);
    return writeCsvTable(path, table, format, error);
}

}  // namespace viewer
