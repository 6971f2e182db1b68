// CSV files for the viewers' exports: UTF-8, a header row naming each column and its unit,
// RFC 4180 quoting and CRLF line ends. Numbers use a decimal point and "," between fields
// unless the user asks for the system's conventions; a decimal comma then goes with ";".
#pragma once

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace viewer {

struct CsvFormat {
    QChar delimiter = u',';
    QChar decimal = u'.';
};

// The plain format, or the one that matches locale's decimal separator.
CsvFormat csvFormat(bool useLocale, const QLocale& locale = QLocale::system());

struct CsvColumn {
    QString name;
    QString unit;  // empty: none shown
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

// The whole file; the old one stays when anything fails. false and *error (naming the
// file and the reason) when it could not be written.
bool writeCsvFile(const QString& path, const QList<CsvColumn>& columns, const QList<QStringList>& rows,
                  const CsvFormat& format, QString* error);

}  // namespace viewer
