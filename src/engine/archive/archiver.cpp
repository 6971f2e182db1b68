#include "engine/archive/archiver.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/download_capture.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace archive {

QString shellQuoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

namespace {

bool isUri(const QString& t) {
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// postgresql://user:secret@host/db?password=x&...: the user stays, the secret and the
// parameter go. The user information ends at the authority's last "@", as libpq reads it.
QString uriWithoutPassword(const QString& t) {
    const qsizetype from = t.indexOf(QLatin1String("://")) + 3;
    qsizetype end = t.size();
    for (const QChar c : {QChar(u'/'), QChar(u'?')})
        if (const qsizetype i = t.indexOf(c, from); i >= 0) end = std::min(end, i);
    QString authority = t.mid(from, end - from);
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString user = authority.left(at).section(QLatin1Char(':'), 0, 0);
        authority = (user.isEmpty() ? QString() : user + QLatin1Char('@')) + authority.mid(at + 1);
    }
    QString rest = t.mid(end);
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        QStringList kept;
        for (const QString& kv : rest.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
            if (kv.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
                kept << kv;
        rest = rest.left(q) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    return t.left(from) + authority + rest;
}

// keyword = value pairs as libpq reads them (a value quoted in '...' with backslash
// escapes, or up to the next blank); each pair is kept as written, password left out.
QString conninfoWithoutPassword(const QString& t) {
    QStringList kept;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto blank = [&](qsizetype k) { return k < n && t[k].isSpace(); };
    while (i < n) {
        while (blank(i)) ++i;
        if (i >= n) break;
        const qsizetype start = i;
        while (i < n && t[i] != u'=' && !t[i].isSpace()) ++i;
        const QString keyword = t.mid(start, i - start);
        while (blank(i)) ++i;
        if (i < n && t[i] == u'=') ++i;
        while (blank(i)) ++i;
        if (i < n && t[i] == u'\'') {
            for (++i; i < n && t[i] != u'\''; ++i)
                if (t[i] == u'\\') ++i;
            ++i;
        } else {
            for (; i < n && !t[i].isSpace(); ++i)
                if (t[i] == u'\\') ++i;
        }
        if (keyword.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            kept << t.mid(start, std::min(i, n) - start);
    }
    return kept.join(QLatin1Char(' '));
}

}  // namespace

QString withoutPassword(const QString& text) {
    const QString t = text.trimmed();
    if (isUri(t)) return uriWithoutPassword(t);
    if (parseLocation(t).kind == Location::Kind::PostgreSQL) return conninfoWithoutPassword(t);
    return t;
}

QString importCommandText(const QString& dataFile, const Location& location) {
    QString command = QStringLiteral("hxl30-cli archive import ");
    if (!(location == readArchiveSettings().resolved())) {
        const QString named = withoutPassword(location.target);
        if (!hasPassword(named))
            command += QStringLiteral("--archive ") +
                       shellQuoted(location.kind == Location::Kind::SQLite ? QStringLiteral("sqlite:") + named : named) +
                       u' ';
    }
    return command + shellQuoted(dataFile);
}

QString notArchivedText(const QString& dataFile, const QString& reason, const Location& location) {
    return platform::composed(
        QT_TRANSLATE_NOOP("hxl", "The download was saved to %1 but not archived. %2\nAdd it to the archive later with: %3"),
        dataFile, reason, importCommandText(dataFile, location));
}

QString notArchivedWindowText(const QString& dataFile, const QString& reason) {
    return platform::composed(QT_TRANSLATE_NOOP("hxl", "The download was saved to %1 but not archived. %2\nAdd it to the "
                                                       "archive later: Settings > Recording Archive..., then Import "
                                                       "Files... and choose this file."),
                              dataFile, reason);
}

std::optional<WriteResult> writeDownload(const Location& location, const ArchivedDownload& download, QString* error) {
    // The store is made, opened and used within this one call, so its connection stays on the
    // thread that runs it.
    ArchiveStore store(location);
    if (!store.open(error)) return std::nullopt;
    return store.write(download, error);
}

void LocationArchiver::archiveDownload(device::Connection& connection, bool usb, const QString& dataFile,
                                       std::int64_t pcTime) {
    lastWrite_.reset();
    lastError_.clear();
    captured_.reset();
    captureError_ = refusal_;
    if (refusal_.isEmpty()) captured_ = captureDownload(connection, usb, dataFile, pcTime, &captureError_);
    if (deferred_) return;
    QString error;
    if (!writeCaptured(dataFile, &error)) {
        lastError_ = advice_ == ImportAdvice::Window ? notArchivedWindowText(dataFile, error)
                                                     : notArchivedText(dataFile, error, location_);
        platform::showMessage(lastError_);
    }
}

std::optional<WriteResult> LocationArchiver::writeCaptured(const QString& dataFile, QString* error) {
    lastWrite_.reset();
    if (!captured_) {
        if (error) *error = captureError_;
        return std::nullopt;
    }
    captured_->dataFile = QFileInfo(dataFile).absoluteFilePath();
    QString why;
    lastWrite_ = platform::callOffThread([&] { return writeDownload(location_, *captured_, &why); });
    if (!lastWrite_ && error) *error = why;
    return lastWrite_;
}

}  // namespace archive
