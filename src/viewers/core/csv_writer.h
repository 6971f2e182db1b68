// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files for the viewers' exports: UTF-8, a header row naming each column and its unit,
// RFC 4180 quoting and CRLF line ends. Numbers use a decimal point and "," between fields
// unless the user asks for the system's conventions; a decimal comma then goes with ";".
//
// The text is streamed: rows are made one at a time and written in pieces, so an export
// of millions of values holds one piece of text, not the file. Every piece is written
// whole or the export fails (a short write on a full disk is a failure).
#pragma once

#include <QChar>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <utility>

namespace viewer {

struct CsvFormat {
    QChar delimiter = u',';
    QChar decimal = u'.';
    // The local time column's format (QDateTime's): empty for the date order's own. With
    // the system's separators it is the locale's date with the full year and the time to
    // the second, which the locale's spreadsheets read as a date and time.
    QString localTime;
};

// The plain format, or the one that matches locale's separators and date form.
CsvFormat csvFormat(bool useLocale, const QLocale& locale = QLocale::system());
// The locale's date and time as its spreadsheets read them: "dd.MM.yyyy HH:mm:ss" in German.
QString spreadsheetDateTimeFormat(const QLocale& locale);

// What a column's fields are, for a spreadsheet that stores each kind natively.
enum class CellKind {
    Text,
    Number,     // a number with the plain format's decimal point, or empty
    LocalTime,  // the local date and time in the column's format (its unit)
};

struct CsvColumn {
    CsvColumn() = default;
    CsvColumn(QString name, QString unit = {}, CellKind kind = CellKind::Text)
        : name(std::move(name)), unit(std::move(unit)), kind(kind) {}
    QString name;
    QString unit;  // empty: none shown
    CellKind kind = CellKind::Text;
};

// "name [unit]", or the name alone.
QString csvHeading(const CsvColumn& column);
// The field as it stands, or between double quotes (inner ones doubled) when it holds the
// delimiter, a quote, a line break or space at either end.
QString csvField(const QString& text, QChar delimiter);
// One record with its CRLF.
QString csvRecord(const QStringList& fields, QChar delimiter);
// value with decimals places and the format's decimal separator, no group separators.
QString csvNumber(double value, int decimals, const CsvFormat& format);
// ISO 8601 with the local offset, e.g. "2024-03-05T14:07:00+01:00".
QString isoTime(const QDateTime& time);

// A table's rows, made when they are written: row(r) for each r < count, in order.
struct CsvRows {
    std::size_t count = 0;
    std::function<QStringList(std::size_t)> row;
};
CsvRows csvRowsOf(QList<QStringList> rows);

// The text goes to the device in pieces of about this size (a piece ends with a record).
inline constexpr qsizetype kCsvPieceBytes = 64 * 1024;

// The heading record and the rows into out, piece by piece, each written whole. false
// and *why (the device's reason) when a write failed; out then holds part of the text.
bool writeCsv(QIODevice& out, const QList<CsvColumn>& columns, const CsvRows& rows, QChar delimiter, QString* why);

// The whole file; the old one stays when anything fails. false and *error (naming the
// file and the reason) when it could not be written.
bool writeCsvRows(const QString& path, const QList<CsvColumn>& columns, const CsvRows& rows, const CsvFormat& format,
                  QString* error);
bool writeCsvFile(const QString& path, const QList<CsvColumn>& columns, const QList<QStringList>& rows,
                  const CsvFormat& format, QString* error);

}  // namespace viewer
