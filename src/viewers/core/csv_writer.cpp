#include "viewers/core/csv_writer.h"

#include <datafile/file_kind.h>

#include <QFile>
#include <QSaveFile>

#include <cstdlib>

namespace viewer {

CsvFormat csvFormat(bool useLocale, const QLocale& locale) {
    if (!useLocale) return {};
    const QString point = locale.decimalPoint();
    CsvFormat f;
    f.decimal = point.size() == 1 ? point.front() : QChar(u'.');
    f.delimiter = f.decimal == u',' ? QChar(u';') : QChar(u',');
    f.localTime = spreadsheetDateTimeFormat(locale);
    return f;
}

QString spreadsheetDateTimeFormat(const QLocale& locale) {
    // The short date with its year in full (a two-digit year is a century's guess), and the
    // time in 24 hours to the second, whatever the locale's short time leaves out.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}

QString csvHeading(const CsvColumn& column) {
    return column.unit.isEmpty() ? column.name : column.name + QStringLiteral(" [") + column.unit + u']';
}

QString csvField(const QString& text, QChar delimiter) {
    const bool quote = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    // Inner quotes are doubled before the outer ones are added: a "b" becomes "a ""b""".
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
    // The 'f' format writes at most one point and no group separators, so replacing every point is
    // enough: 1234.5 with 2 decimals becomes 1234,50.
    if (format.decimal != u'.') text.replace(u'.', format.decimal);
    return text;
}

QString isoTime(const QDateTime& time) {
    // The offset spelled out, also for UTC, so every row reads the same way.
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so the digits come from the absolute value: -12600 s is 210
    // minutes and gives "-03:30".
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

CsvRows csvRowsOf(QList<QStringList> rows) {
    // The count is taken first because the next line moves rows into the function.
    const auto count = std::size_t(rows.size());
    return {count, [rows = std::move(rows)](std::size_t r) { return rows[qsizetype(r)]; }};
}

namespace {

// A device may take less than it was given (a full disk takes what fits): the rest is
// offered again until it is taken or the device says why not.
bool writeWhole(QIODevice& out, const QByteArray& bytes, QString* why) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        // Zero bytes taken counts as a failure too; without that the loop would never end.
        if (n <= 0) {
            if (why) *why = out.errorString();
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool writeCsv(QIODevice& out, const QList<CsvColumn>& columns, const CsvRows& rows, QChar delimiter, QString* why) {
    QStringList headings;
    for (const CsvColumn& c : columns) headings.append(csvHeading(c));
    QByteArray piece = csvRecord(headings, delimiter).toUtf8();
    // A piece is sent only after a record has carried it to the limit, so it can exceed the limit
    // by part of one record. The extra 4096 bytes leave room for that without growing the buffer.
    piece.reserve(kCsvPieceBytes + 4096);
    for (std::size_t r = 0; r < rows.count; ++r) {
        piece += csvRecord(rows.row(r), delimiter).toUtf8();
        if (piece.size() >= kCsvPieceBytes) {
            if (!writeWhole(out, piece, why)) return false;
            // Unlike clear, resize(0) keeps the reserved memory for the next piece.
            piece.resize(0);
        }
    }
    // Sends the remainder; for a table without rows this is the heading alone.
    return writeWhole(out, piece, why);
}

bool writeCsvRows(const QString& path, const QList<CsvColumn>& columns, const CsvRows& rows, const CsvFormat& format,
                  QString* error) {
    QSaveFile file(path);
    QString why;
    // The save renames over the target: a FIFO or a device there would be replaced.
    const std::optional<std::string> refused = datafile::refusedWriteTarget(QFile::encodeName(path).toStdString());
    bool ok = !refused && file.open(QIODevice::WriteOnly);
    if (refused)
        why = QString::fromLocal8Bit(*refused);
    else if (!ok)
        why = file.errorString();
    if (ok) ok = writeCsv(file, columns, rows, format.delimiter, &why);
    if (ok && !file.commit()) {
        ok = false;
        why = file.errorString();
    }
    // Not committed: the earlier file stays, the temporary one goes.
    if (!ok) file.cancelWriting();
    if (!ok && error) *error = QStringLiteral("The file %1 could not be written: %2.").arg(path, why);
    return ok;
}

bool writeCsvFile(const QString& path, const QList<CsvColumn>& columns, const QList<QStringList>& rows,
                  const CsvFormat& format, QString* error) {
    return writeCsvRows(path, columns, csvRowsOf(rows), format, error);
}

}  // namespace viewer
