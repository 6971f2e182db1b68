// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/core/xlsx_writer.h"

#include "viewers/core/time_text.h"
#include "viewers/core/xlsx_library.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace viewer {
namespace {

// The longest sheet name that Excel accepts.
constexpr int kMaxSheetName = 31;

// What a sheet name may not hold, and its length.
QString sheetName(const QString& wanted, QSet<QString>& taken) {
    QString base = wanted.trimmed();
    for (QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) base.replace(c, u'_');
    // Excel refuses a name that begins with an apostrophe.
    if (base.startsWith(u'\'')) base[0] = u'_';
    if (base.isEmpty()) base = QStringLiteral("Sheet");
    base = base.left(kMaxSheetName);
    QString name = base;
    // Names are compared in lower case because Excel ignores case in them. The suffix takes its
    // room from base: " (2)" leaves 27 characters of it, " (10)" leaves 26. Each try starts from
    // base again, so suffixes do not pile up.
    for (int n = 2; taken.contains(name.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(kMaxSheetName - int(suffix.size())) + suffix;
    }
    taken.insert(name.toLower());
    return name;
}

// Owns the library's workbook from the constructor until close. Test it with operator bool first,
// then add the tables, then call close, which reports whether the file was written.
class Workbook {
public:
    Workbook(const XlsxLibrary& x, const QByteArray& path, const QByteArray& tmpdir) : x_(x), tmpdir_(tmpdir) {
        lxw_workbook_options options{};
        // Rows go to a temporary file in tmpdir as they are written instead of staying in memory.
        // Cells must therefore be written in row order, which addTable does: headings in row 0,
        // then downwards.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        book_ = x_.newWorkbook(path.constData(), &options);
        if (!book_) return;
        heading_ = x_.addFormat(book_);
        x_.setBold(heading_);
        date_ = x_.addFormat(book_);
        x_.setNumFormat(date_, "yyyy-mm-dd hh:mm:ss");
    }
    explicit operator bool() const { return book_ != nullptr; }
    // Why the last addTable failed, when the library said.
    const QString& error() const { return error_; }

    // Writes one table, going on to a further sheet when one is full. row counts through the table
    // and at through the current sheet, where data rows run from 1 to kXlsxRowsPerSheet. The loop
    // body runs at least once, so a table without rows still gets a sheet with its headings.
    bool addTable(const QString& wanted, const CsvTable& table) {
        std::size_t row = 0;
        int part = 1;
        lxw_worksheet* sheet = nullptr;
        std::uint32_t at = 0;
        do {
            if (!sheet || at > kXlsxRowsPerSheet) {
                // Later parts are named "Data (2)", "Data (3)". When wanted already fills the
                // length, sheetName cuts this number off again, finds the name taken and adds a
                // number that fits.
                const QString name = part == 1 ? wanted : wanted + QStringLiteral(" (%1)").arg(part);
                sheet = startSheet(sheetName(name, taken_), table);
                // error_ stays empty here, and writeXlsx then gives a general reason.
                if (!sheet) return false;
                ++part;
                at = 1;
            }
            if (row < table.rows.count &&
                !writeRow(sheet, at, table, table.rows.row(row), table.rowTime ? table.rowTime(row) : std::optional<qint64>()))
                return false;
            ++row;
            ++at;
        } while (row < table.rows.count);
        return true;
    }

    // Writes the file; libxlsxwriter's reason when it could not.
    QString close() {
        const lxw_error e = x_.close(book_);
        // workbook_close frees the book even when it reports an error, so the destructor must not
        // close it again.
        book_ = nullptr;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(x_.strerror(e));
    }
    ~Workbook() {
        if (book_) x_.close(book_);
    }

private:
    lxw_worksheet* startSheet(const QString& name, const CsvTable& table) {
        lxw_worksheet* sheet = x_.addWorksheet(book_, name.toUtf8().constData());
        if (!sheet) return nullptr;
        // Keeps the heading row in view while the rows scroll.
        x_.freezePanes(sheet, 1, 0);
        for (int c = 0; c < table.columns.size(); ++c) {
            const CsvColumn& col = table.columns[c];
            // Widths are in characters: 20 holds the 19 of "yyyy-mm-dd hh:mm:ss".
            const double width = col.kind == CellKind::LocalTime ? 20 : col.kind == CellKind::Number ? 12 : 28;
            x_.setColumn(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
            x_.writeString(sheet, 0, lxw_col_t(c), csvHeading(col).toUtf8().constData(), heading_);
        }
        return sheet;
    }

    // Writes each field by its column's kind. A number or time that cannot be parsed goes in as
    // text, so its content is still shown. Fields beyond the last column are ignored, and the
    // first error ends the row.
    bool writeRow(lxw_worksheet* sheet, std::uint32_t at, const CsvTable& table, const QStringList& fields,
                  std::optional<qint64> time) {
        for (int c = 0; c < fields.size() && c < table.columns.size(); ++c) {
            const QString& f = fields[c];
            if (f.isEmpty()) continue;  // no sample there: an empty cell, not a zero
            const CsvColumn& col = table.columns[c];
            lxw_error e = LXW_NO_ERROR;
            if (col.kind == CellKind::Number) {
                bool ok = false;
                const double v = f.toDouble(&ok);
                e = ok ? x_.writeNumber(sheet, at, lxw_col_t(c), v, nullptr)
                       : x_.writeString(sheet, at, lxw_col_t(c), f.toUtf8().constData(), nullptr);
            } else if (col.kind == CellKind::LocalTime) {
                // The wall clock as the column shows it: a spreadsheet date has no zone.
                std::optional<lxw_datetime> d;
                // The row's own time is preferred to its text; without one, the text is parsed
                // with the column's format, which unit holds for a time column.
                if (time) {
                    const std::tm p = localParts(*time);
                    d = lxw_datetime{p.tm_year + 1900, p.tm_mon + 1, p.tm_mday, p.tm_hour, p.tm_min, double(p.tm_sec)};
                } else if (const QDateTime t = QDateTime::fromString(f, col.unit); t.isValid()) {
                    d = lxw_datetime{t.date().year(), t.date().month(), t.date().day(),
                                     t.time().hour(), t.time().minute(), double(t.time().second())};
                }
                if (d) {
                    e = x_.writeDatetime(sheet, at, lxw_col_t(c), &*d, date_);
                } else {
                    e = x_.writeString(sheet, at, lxw_col_t(c), f.toUtf8().constData(), nullptr);
                }
            } else {
                e = x_.writeString(sheet, at, lxw_col_t(c), f.toUtf8().constData(), nullptr);
            }
            if (e != LXW_NO_ERROR) {
                error_ = QString::fromUtf8(x_.strerror(e));
                return false;
            }
        }
        return true;
    }

    const XlsxLibrary& x_;
    QByteArray tmpdir_;
    QString error_;
    lxw_workbook* book_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* date_ = nullptr;
    QSet<QString> taken_;
};

}  // namespace

// Builds the workbook in a temporary file and puts it in place only after every sheet and the
// closing succeeded. On a failure before the rename, an existing target keeps its content and the
// temporary file is removed when part goes out of scope.
bool writeXlsx(const QString& path, const QList<XlsxSheet>& sheets, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("%1 could not be written: %2").arg(path, why);
        return false;
    };
    const QFileInfo target(path);
    // The rename would otherwise put a plain file in the place of something like a device.
    if (target.exists() && !target.isFile()) return fail(QStringLiteral("it is not a regular file"));
    QString missing;
    const XlsxLibrary* library = xlsxLibrary(&missing);
    if (!library) return fail(missing);
    // A new file beside the target, renamed over it once it is whole.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open()) return fail(part.errorString());
    const QString partPath = part.fileName();
    // Closing keeps the file and its name; the library opens it again by path.
    part.close();
    bool ok = false;
    QString why;
    {
        // The block ends the workbook's life before the file is given its permissions and renamed.
        Workbook book(*library, QFile::encodeName(partPath), QFile::encodeName(QDir::tempPath()));
        if (!book) {
            why = QStringLiteral("the workbook could not be started");
        } else {
            ok = true;
            for (const XlsxSheet& s : sheets)
                if (!book.addTable(s.name, s.table)) {
                    ok = false;
                    why = book.error().isEmpty() ? QStringLiteral("a sheet could not be added") : book.error();
                    break;
                }
            // Called after a failed table too, so that the book is freed; the first reason is the
            // one kept. Much of the writing happens here, so a full disk may show only now.
            const QString closed = book.close();
            if (ok && !closed.isEmpty()) {
                ok = false;
                why = closed;
            }
        }
    }
    if (!ok) return fail(why);
    // The permissions a new file gets (the temporary one is the owner's alone), or the old
    // file's own.
    if (target.exists()) {
        part.setPermissions(target.permissions());
    } else {
        // umask tells the old mask only while setting a new one, so it is put back at once. A mask
        // of 022 gives the file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(partPath).constData(), 0666 & ~mask);
    }
    // Both names are in one directory, so the rename replaces an old file in a single step.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name is gone after the rename, so nothing is left to remove.
    part.setAutoRemove(false);
    return true;
}

}  // namespace viewer
