#include "viewers/core/csv_writer.h"

#include <QSaveFile>

#include <cstdlib>

namespace viewer {

CsvFormat csvFormat(bool useLocale, const QLocale& locale) {
    if (!useLocale) return {};
    const QString point = locale.decimalPoint();
    CsvFormat f;
    f.decimal = point.size() == 1 ? point.front() : QChar(u'.');
    f.delimiter = f.decimal == u',' ? QChar(u';') : QChar(u',');
    return f;
}

QString csvHeading(const CsvColumn& column) {
    return column.unit.isEmpty() ? column.name : column.name + QStringLiteral(" [") + column.unit + u']';
}

QString csvField(const QString& text, QChar delimiter) {
    const bool quote = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString inner = text;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString csvRecord(const QStringList& fields, QChar delimiter) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields) quoted.append(csvField(f, delimiter));
    return quoted.join(delimiter) + QStringLiteral("\r\n");
}

QString csvNumber(double value, int decimals, const CsvFormat& format) {
    QString text = QString::number(value, 'f', decimals);
    if (format.decimal != u'.') text.replace(u'.', format.decimal);
    return text;
}

QString isoTime(const QDateTime& time) {
    // The offset spelled out, also for UTC, so every row reads the same way.
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

bool writeCsvFile(const QString& path, const QList<CsvColumn>& columns, const QList<QStringList>& rows,
                  const CsvFormat& format, QString* error) {
    QStringList headings;
    for (const CsvColumn& c : columns) headings.append(csvHeading(c));
    QString text = csvRecord(headings, format.delimiter);
    for (const QStringList& row : rows) text += csvRecord(row, format.delimiter);

    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    if (!ok && error)
        *error = QStringLiteral("The file %1 could not be written: %2.").arg(path, file.errorString());
    return ok;
}

}  // namespace viewer
