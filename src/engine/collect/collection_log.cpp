// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/collection_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace collect {

namespace {

constexpr int kKeptLines = 1000;
constexpr int kLockWaitMs = 5000;
// A log far beyond 1000 lines of any real entry is not ours to read whole.
constexpr qint64 kMaxLogSize = 16 * 1024 * 1024;

// Compact JSON escapes line breaks inside strings, so an entry stays on one line whatever its
// messages hold; readLines depends on that when it splits.
QByteArray entryLine(const CollectionLogEntry& e) {
    QJsonObject o;
    o.insert(QStringLiteral("time"), e.time.toUTC().toString(Qt::ISODate));
    o.insert(QStringLiteral("logger"), e.logger);
    o.insert(QStringLiteral("outcome"), e.outcome);
    o.insert(QStringLiteral("newSamples"), e.newSamples);
    o.insert(QStringLiteral("messages"), QJsonArray::fromStringList(e.messages));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Only a valid time and a non-empty outcome are required. Other keys that are missing or of the
// wrong type fall back to empty text, 0 or no messages.
std::optional<CollectionLogEntry> parseLine(const QByteArray& line) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    CollectionLogEntry e;
    e.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    e.logger = o.value(QStringLiteral("logger")).toString();
    e.outcome = o.value(QStringLiteral("outcome")).toString();
    if (!e.time.isValid() || e.outcome.isEmpty()) return std::nullopt;
    e.time = e.time.toUTC();
    e.newSamples = qint64(o.value(QStringLiteral("newSamples")).toDouble());
    for (const QJsonValue& v : o.value(QStringLiteral("messages")).toArray())
        e.messages << v.toString();
    return e;
}

// A file that is missing, unreadable, not regular or over kMaxLogSize gives the same empty list as
// an empty log.
QList<QByteArray> readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    if (!QFileInfo(path).isFile() || f.size() > kMaxLogSize) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    // The newline that ends the last entry leaves an empty piece after the split.
    lines.removeIf([](const QByteArray& l) { return l.trimmed().isEmpty(); });
    return lines;
}

}  // namespace

QString collectionLogPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory rules: a relative path there is to be ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/HXL-30/collect.log");
}

// The lock is held from the read to the commit, because the whole file is rewritten: two
// collections ending together would otherwise each drop the other's line. The directory is made
// first, since the lock file lies in it too.
bool appendCollectionLog(const CollectionLogEntry& entry) {
    const QString path = collectionLogPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(kLockWaitMs)) return false;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return false;

    QList<QByteArray> lines = readLines(path);
    lines.append(entryLine(entry));
    // With 1000 lines kept and one appended, 1001 - 1000 drops the oldest; with 3 lines the
    // difference is negative and nothing is dropped.
    const qsizetype drop = std::max<qsizetype>(0, lines.size() - kKeptLines);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (qsizetype i = drop; i < lines.size(); ++i) {
        out.write(lines[i]);
        out.write("\n");
    }
    // QSaveFile remembers a failed write and commit then returns false, leaving the old log in
    // place, so the writes above go unchecked. The finished file replaces the old one in one step,
    // which lets readCollectionLog work without the lock.
    return out.commit();
}

std::vector<CollectionLogEntry> readCollectionLog(int count) {
    std::vector<CollectionLogEntry> out;
    if (count <= 0) return out;
    const QList<QByteArray> lines = readLines(collectionLogPath());
    // New entries are appended at the end, so walking backwards gives the newest first. A line
    // that does not parse does not use up the count: asked for 2 from A, B, broken, C, it returns
    // C and B.
    for (qsizetype i = lines.size() - 1; i >= 0 && int(out.size()) < count; --i) {
        if (auto e = parseLine(lines[i])) out.push_back(std::move(*e));
    }
    return out;
}

}  // namespace collect
