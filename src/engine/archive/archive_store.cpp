#include "engine/archive/archive_store.h"

#include "engine/archive/archive_schema.h"
#include "engine/archive/download_hash.h"
#include "engine/archive/postgres_copy.h"
#include "engine/archive/series_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cfileovs/ovs_file.h>

#include <algorithm>
#include <charconv>
#include <atomic>
#include <map>
#include <utility>

namespace archive {
namespace {

constexpr char kSQLiteDriver[] = "QSQLITE";
constexpr char kPostgresDriver[] = "QPSQL";
// Rows per insert statement: far below both databases' limits on bound values.
constexpr std::size_t kRowsPerInsert = 400;
// A writer that holds the SQLite file is waited for this long (a whole download takes
// milliseconds); an unreachable server is given up after the connect time-out.
constexpr int kBusyTimeoutMs = 15000;
constexpr int kConnectTimeoutSeconds = 5;

QString nextConnectionName() {
    static std::atomic<int> n{0};
    return QStringLiteral("hxl-archive-%1").arg(n.fetch_add(1));
}

QString reasonOf(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

// A statement that failed, with its reason, as an exception inside one transaction.
struct Failed {
    QString reason;
};

template <class Take>
void parseIntegers(const QByteArray& text, Take take) {
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        long long v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) throw Failed{QStringLiteral("a reading that is no number")};
        take(v);
        p = next < end && *next == ',' ? next + 1 : next;
    }
}

std::vector<double> physicalValues(const SeriesInfo& s, const std::vector<std::int16_t>& raw) {
    cfileovs::OvsFile shape;
    shape.unitText = s.unitText.toStdString();
    shape.factor = std::int16_t(s.factor);
    shape.decimals = std::uint8_t(s.decimals);
    shape.offset = std::int16_t(s.offset);
    shape.conversionFlag = std::uint8_t(s.conversionFlag);
    shape.pulseState = std::uint8_t(s.pulseState);
    std::vector<double> out;
    out.reserve(raw.size());
    for (const std::int16_t v : raw) out.push_back(cfileovs::physicalValue(shape, v));
    return out;
}

QVariant v64(std::int64_t v) { return QVariant::fromValue<qlonglong>(v); }
// Text columns are NOT NULL: an empty text is bound as one, never as NULL.
QVariant str(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

}  // namespace

QString archiveError(const Location& location, const QString& what, const QString& reason) {
    return QStringLiteral("The archive %1 %2: %3")
        .arg(describeLocation(location), what, redactPassword(reason));
}

class ArchiveStore::Db {
public:
    explicit Db(const Location& location) : location_(location), name_(nextConnectionName()) {
        dialect_ = location.kind == Location::Kind::SQLite ? Dialect::SQLite : Dialect::PostgreSQL;
    }
    ~Db() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    bool open(QString* error) {
        const char* driver = dialect_ == Dialect::SQLite ? kSQLiteDriver : kPostgresDriver;
        if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver))) {
            *error = archiveError(location_, QStringLiteral("cannot be opened"),
                                  QStringLiteral("the Qt SQL driver %1 is not installed (Debian package %2)")
                                      .arg(QLatin1String(driver),
                                           dialect_ == Dialect::SQLite ? QStringLiteral("libqt6sql6-sqlite")
                                                                       : QStringLiteral("libqt6sql6-psql")));
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), name_);
        if (dialect_ == Dialect::SQLite) {
            const QFileInfo file(location_.target);
            if (!QDir().mkpath(file.absolutePath())) {
                *error = archiveError(location_, QStringLiteral("cannot be opened"),
                                      QStringLiteral("its folder cannot be made"));
                return false;
            }
            db.setDatabaseName(location_.target);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        } else {
            // Everything goes through the options, so libpq reads the URI's parts, the
            // service file, ~/.pgpass and PGPASSWORD itself.
            db.setConnectOptions(connectionString(location_) +
                                 QStringLiteral(" connect_timeout=%1").arg(kConnectTimeoutSeconds));
        }
        if (!db.open()) {
            *error = archiveError(location_, QStringLiteral("cannot be opened"), reasonOf(db.lastError()));
            return false;
        }
        try {
            if (dialect_ == Dialect::SQLite) {
                run(QStringLiteral("PRAGMA journal_mode=WAL"));
                // In WAL mode a crash of the program loses nothing committed; only a power
                // loss may lose the last transactions, never the file's consistency.
                run(QStringLiteral("PRAGMA synchronous=NORMAL"));
            }
            migrate();
        } catch (const Failed& f) {
            rollback();
            *error = archiveError(location_, QStringLiteral("cannot be opened"), f.reason);
            return false;
        }
        return true;
    }

    int version() const { return version_; }
    bool writable() const { return version_ <= kSchemaVersion; }

    std::optional<WriteResult> write(const ArchivedDownload& d, QString* error) {
        try {
            begin();
            WriteResult r = writeIn(d);
            commit();
            return r;
        } catch (const Failed& f) {
            rollback();
            *error = archiveError(location_, QStringLiteral("could not be written"), f.reason);
            return std::nullopt;
        }
    }

    std::vector<SeriesInfo> series() {
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT s.id, s.logger_id, l.model, l.series_code, l.group_name, l.unit_name, s.kind, s.interval_s, "
            "s.recording_mode, s.start_method, s.anchor, s.anchor_known, s.channel_name, s.unit_text, s.factor, "
            "s.decimals, s.value_offset, s.conversion_flag, s.pulse_state, s.first_time, s.last_time, s.samples, "
            "s.downloads, s.disagreements FROM series s JOIN loggers l ON l.id = s.logger_id "
            "ORDER BY l.group_name, l.unit_name, l.id, s.anchor, s.id"));
        exec(q);
        std::vector<SeriesInfo> out;
        while (q.next()) out.push_back(seriesOf(q));
        return out;
    }

    std::vector<DownloadInfo> downloads() {
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT id, series_id, pc_time, data_file, imported, first_time, last_time, samples, new_samples, "
            "disagreements FROM downloads ORDER BY id"));
        exec(q);
        std::vector<DownloadInfo> out;
        while (q.next()) {
            DownloadInfo i;
            i.id = q.value(0).toLongLong();
            i.seriesId = q.value(1).toLongLong();
            i.pcTime = q.value(2).toLongLong();
            i.dataFile = q.value(3).toString();
            i.imported = q.value(4).toInt() != 0;
            i.first = q.value(5).toLongLong();
            i.last = q.value(6).toLongLong();
            i.samples = q.value(7).toInt();
            i.newSamples = q.value(8).toInt();
            i.disagreements = q.value(9).toInt();
            out.push_back(std::move(i));
        }
        return out;
    }

    std::optional<DataFileOrigin> originOf(const QString& dataFile) {
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT id, series_id, model, header FROM downloads WHERE data_file = ? AND header IS NOT NULL "
            "ORDER BY id DESC"));
        q.addBindValue(str(dataFile));
        exec(q);
        if (!q.next()) return std::nullopt;
        DataFileOrigin o;
        o.downloadId = q.value(0).toLongLong();
        o.seriesId = q.value(1).toLongLong();
        o.model = q.value(2).toInt();
        const QByteArray b = q.value(3).toByteArray();
        o.header.assign(b.begin(), b.end());
        return o;
    }

    std::optional<SeriesData> readSeries(std::int64_t id) {
        SeriesData data;
        bool found = false;
        for (const SeriesInfo& s : series()) {
            if (s.id == id) {
                data.info = s;
                found = true;
            }
        }
        if (!found) return std::nullopt;
        {
            QSqlQuery h = prepare(QStringLiteral(
                "SELECT header FROM downloads WHERE series_id = ? AND header IS NOT NULL ORDER BY id DESC"));
            h.addBindValue(v64(id));
            exec(h);
            while (data.header.empty() && h.next()) {
                const QByteArray b = h.value(0).toByteArray();
                data.header.assign(b.begin(), b.end());
            }
        }
        if (data.info.isEventSeries()) {
            QSqlQuery q = prepare(QStringLiteral("SELECT t, kind FROM events WHERE series_id = ? ORDER BY t, kind, n"));
            q.addBindValue(v64(id));
            exec(q);
            data.events.reserve(std::size_t(data.info.samples));
            while (q.next()) data.events.push_back({q.value(0).toLongLong(), std::uint8_t(q.value(1).toInt())});
            return data;
        }
        // Not a million rows: SQLite gives two lists of integers; PostgreSQL one byte string of
        // big-endian t * 65536 + raw + 32768 (as text far slower to make), in the table's order,
        // which costs the server half of sorting it and is mostly time order already. The
        // values follow from the raw ones by the series' conversion, exactly as they were made.
        QSqlQuery q = prepare(
            dialect_ == Dialect::SQLite
                ? QStringLiteral("SELECT group_concat(t), group_concat(raw) FROM "
                                 "(SELECT t, raw FROM readings WHERE series_id = ? ORDER BY t)")
                : QStringLiteral("SELECT string_agg(int8send(t * 65536 + raw + 32768), ''::bytea) FROM readings "
                                 "WHERE series_id = ?"));
        q.addBindValue(v64(id));
        exec(q);
        if (!q.next()) return data;
        const auto n = std::size_t(std::max<std::int64_t>(data.info.samples, 0));
        data.times.reserve(n);
        data.raw.reserve(n);
        if (dialect_ == Dialect::SQLite) {
            const QByteArray ts = q.value(0).toString().toLatin1();
            const QByteArray raws = q.value(1).toString().toLatin1();
            parseIntegers(ts, [&](long long v) { data.times.push_back(v); });
            parseIntegers(raws, [&](long long v) { data.raw.push_back(std::int16_t(v)); });
        } else {
            const QByteArray packed = q.value(0).toByteArray();
            if (packed.size() % 8) throw Failed{QStringLiteral("the series' readings do not add up")};
            const auto* p = reinterpret_cast<const unsigned char*>(packed.constData());
            for (qsizetype at = 0; at < packed.size(); at += 8) {
                std::uint64_t u = 0;
                for (int b = 0; b < 8; ++b) u = u << 8 | p[at + b];
                const auto v = std::int64_t(u);
                data.times.push_back(v >> 16);  // arithmetic: times before 1970 stay negative
                data.raw.push_back(std::int16_t(int(v & 0xffff) - 32768));
            }
        }
        if (data.raw.size() != data.times.size()) throw Failed{QStringLiteral("the series' readings do not add up")};
        // SQLite keeps the sorted subquery's order in the aggregate; PostgreSQL's rows come in
        // the table's order, put in time order here when they are not.
        if (!std::is_sorted(data.times.begin(), data.times.end())) {
            std::vector<std::size_t> order(data.times.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return data.times[a] < data.times[b]; });
            std::vector<std::int64_t> times;
            std::vector<std::int16_t> raw;
            for (const std::size_t i : order) {
                times.push_back(data.times[i]);
                raw.push_back(data.raw[i]);
            }
            data.times = std::move(times);
            data.raw = std::move(raw);
        }
        data.values = physicalValues(data.info, data.raw);
        return data;
    }

    // false when there is no such series. A writer adding to it holds its logger's row
    // (SQLite: the file), so the series is taken away whole or after that download.
    bool deleteSeries(std::int64_t id) {
        try {
            begin();
            QSqlQuery find = prepare(QStringLiteral("SELECT logger_id FROM series WHERE id = ?"));
            find.addBindValue(v64(id));
            exec(find);
            if (!find.next()) {
                rollback();
                return false;
            }
            if (dialect_ == Dialect::PostgreSQL) {
                QSqlQuery lock = prepare(QStringLiteral("SELECT id FROM loggers WHERE id = ? FOR UPDATE"));
                lock.addBindValue(find.value(0));
                exec(lock);
            }
            find.finish();
            for (const char* table : {"readings", "events", "downloads"}) {
                QSqlQuery q = prepare(QStringLiteral("DELETE FROM %1 WHERE series_id = ?").arg(QLatin1String(table)));
                q.addBindValue(v64(id));
                exec(q);
            }
            QSqlQuery q = prepare(QStringLiteral("DELETE FROM series WHERE id = ?"));
            q.addBindValue(v64(id));
            exec(q);
            commit();
            return true;
        } catch (const Failed&) {
            rollback();
            throw;
        }

    }

    std::vector<StoredDownload> storedDownloads(std::int64_t series) {
        QSqlQuery q = prepare(QStringLiteral("SELECT id, first_time, imported, data_file, samples, header, raw_data, "
                                             "bytes_sha256 FROM downloads WHERE series_id = ? ORDER BY id"));
        q.addBindValue(v64(series));
        exec(q);
        const auto bytes = [](const QVariant& v) {
            const QByteArray b = v.toByteArray();
            return std::vector<std::uint8_t>(b.begin(), b.end());
        };
        std::vector<StoredDownload> out;
        while (q.next()) {
            StoredDownload d;
            d.id = q.value(QStringLiteral("id")).toLongLong();
            d.first = q.value(QStringLiteral("first_time")).toLongLong();
            d.imported = q.value(QStringLiteral("imported")).toInt() != 0;
            d.dataFile = q.value(QStringLiteral("data_file")).toString();
            d.samples = q.value(QStringLiteral("samples")).toInt();
            d.header = bytes(q.value(QStringLiteral("header")));
            d.rawData = bytes(q.value(QStringLiteral("raw_data")));
            d.bytesSha256 = q.value(QStringLiteral("bytes_sha256")).toString();
            out.push_back(std::move(d));
        }
        return out;
    }

    std::vector<StoredRow> storedRows(std::int64_t series, bool events) {
        QSqlQuery q = prepare(events ? QStringLiteral("SELECT t, kind AS value, download_id FROM events "
                                                      "WHERE series_id = ? ORDER BY t, kind, n")
                                     : QStringLiteral("SELECT t, raw AS value, download_id FROM readings "
                                                      "WHERE series_id = ? ORDER BY t"));
        q.addBindValue(v64(series));
        exec(q);
        std::vector<StoredRow> out;
        while (q.next())
            out.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong()});
        return out;
    }

private:
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    QSqlQuery prepare(const QString& sql) {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) throw Failed{reasonOf(q.lastError())};
        return q;
    }
    void exec(QSqlQuery& q) {
        if (!q.exec()) throw Failed{reasonOf(q.lastError())};
    }
    void run(const QString& sql) {
        QSqlQuery q(db());
        if (!q.exec(sql)) throw Failed{reasonOf(q.lastError())};
    }

    // SQLite takes the file's write lock at once, so two writers never deadlock on an
    // upgrade; PostgreSQL locks the logger's row below.
    void begin() { run(dialect_ == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); }
    void commit() { run(QStringLiteral("COMMIT")); }
    void rollback() {
        QSqlQuery q(db());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    QString forUpdate() const { return dialect_ == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString(); }

    // The version the archive holds, when it has one.
    std::optional<int> storedVersion() {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT version FROM archive_schema")) || !q.next()) return std::nullopt;
        return q.value(0).toInt();
    }

    void migrate() {
        // Nearly every opening finds the archive at this program's version (or a newer
        // one): one query, and nothing locked. The check under the lock below is the one
        // that counts for an older or empty archive.
        if (const std::optional<int> v = storedVersion(); v && *v >= kSchemaVersion) {
            version_ = *v;
            return;
        }
        // The server's notices ("already exists, skipping") are no news to a user.
        if (dialect_ == Dialect::PostgreSQL) run(QStringLiteral("SET client_min_messages TO WARNING"));
        begin();
        // Two programs opening a new archive at once: one makes the tables, the other waits.
        if (dialect_ == Dialect::PostgreSQL) run(QStringLiteral("SELECT pg_advisory_xact_lock(7230301)"));
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL)"));
        QSqlQuery q = prepare(QStringLiteral("SELECT version FROM archive_schema"));
        exec(q);
        if (q.next()) {
            version_ = q.value(0).toInt();
        } else {
            version_ = 0;
            run(QStringLiteral("INSERT INTO archive_schema (version) VALUES (0)"));
        }
        q.finish();
        if (version_ >= kSchemaVersion) {
            commit();
            return;
        }
        for (const Migration& m : migrations(dialect_)) {
            if (m.toVersion <= version_) continue;
            for (const QString& s : m.statements) run(s);
            QSqlQuery up = prepare(QStringLiteral("UPDATE archive_schema SET version = ?"));
            up.addBindValue(m.toVersion);
            exec(up);
            version_ = m.toVersion;
        }
        commit();
    }

    static SeriesInfo seriesOf(const QSqlQuery& q) {
        SeriesInfo s;
        s.id = q.value(0).toLongLong();
        s.loggerId = q.value(1).toLongLong();
        s.model = q.value(2).toInt();
        s.seriesCode = q.value(3).toString();
        s.group = q.value(4).toString();
        s.unit = q.value(5).toString();
        const QString kind = q.value(6).toString();
        s.kind = kind.isEmpty() ? '?' : char(kind.at(0).toLatin1());
        s.interval = q.value(7).toUInt();
        s.recordingMode = q.value(8).toInt();
        s.startMethod = q.value(9).toInt();
        s.anchor = q.value(10).toLongLong();
        s.anchorKnown = q.value(11).toInt() != 0;
        s.channelName = q.value(12).toString();
        s.unitText = q.value(13).toString();
        s.factor = q.value(14).toInt();
        s.decimals = q.value(15).toInt();
        s.offset = q.value(16).toInt();
        s.conversionFlag = q.value(17).toInt();
        s.pulseState = q.value(18).toInt();
        s.first = q.value(19).toLongLong();
        s.last = q.value(20).toLongLong();
        s.samples = q.value(21).toLongLong();
        s.downloads = q.value(22).toInt();
        s.disagreements = q.value(23).toLongLong();
        return s;
    }

    static QString codeText(char c) { return c ? QString(QChar::fromLatin1(c)) : QStringLiteral(""); }

    // The logger's row, locked for this transaction. An imported file knows no model: it
    // joins the logger of its names that the archive knows, when there is one.
    std::int64_t lockLogger(const ArchivedDownload& d) {
        if (d.model == 0) {
            QSqlQuery q = prepare(QStringLiteral("SELECT id FROM loggers WHERE group_name = ? AND unit_name = ? "
                                                 "ORDER BY model DESC, id") +
                                  (dialect_ == Dialect::PostgreSQL ? QStringLiteral(" LIMIT 1 FOR UPDATE")
                                                                   : QStringLiteral(" LIMIT 1")));
            q.addBindValue(str(d.group));
            q.addBindValue(str(d.unit));
            exec(q);
            if (q.next()) return q.value(0).toLongLong();
        }
        QSqlQuery ins = prepare(QStringLiteral("INSERT INTO loggers (model, series_code, group_name, unit_name) "
                                               "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"));
        ins.addBindValue(int(d.model));
        ins.addBindValue(codeText(d.seriesCode));
        ins.addBindValue(str(d.group));
        ins.addBindValue(str(d.unit));
        exec(ins);
        QSqlQuery q = prepare(QStringLiteral("SELECT id FROM loggers WHERE model = ? AND series_code = ? AND "
                                             "group_name = ? AND unit_name = ?") +
                              forUpdate());
        q.addBindValue(int(d.model));
        q.addBindValue(codeText(d.seriesCode));
        q.addBindValue(str(d.group));
        q.addBindValue(str(d.unit));
        exec(q);
        if (!q.next()) throw Failed{QStringLiteral("the logger's row was not found after it was added")};
        return q.value(0).toLongLong();
    }

    std::vector<SeriesCandidate> candidates(std::int64_t logger, const ArchivedDownload& d) {
        QSqlQuery q = prepare(QStringLiteral("SELECT id, anchor, anchor_known, first_time, last_time FROM series "
                                             "WHERE logger_id = ? AND kind = ? AND interval_s = ? AND "
                                             "recording_mode = ?"));
        q.addBindValue(v64(logger));
        q.addBindValue(codeText(d.kind));
        q.addBindValue(qlonglong(d.interval));
        q.addBindValue(int(d.recordingMode));
        exec(q);
        std::vector<SeriesCandidate> out;
        while (q.next())
            out.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt() != 0,
                           q.value(3).toLongLong(), q.value(4).toLongLong()});
        return out;
    }

    std::int64_t insertSeries(std::int64_t logger, const ArchivedDownload& d, std::int64_t anchor) {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO series (logger_id, kind, interval_s, recording_mode, start_method, anchor, anchor_known, "
            "channel_name, unit_text, factor, decimals, value_offset, conversion_flag, pulse_state, first_time, "
            "last_time, samples, downloads, disagreements) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0) RETURNING id"));
        q.addBindValue(v64(logger));
        q.addBindValue(codeText(d.kind));
        q.addBindValue(qlonglong(d.interval));
        q.addBindValue(int(d.recordingMode));
        q.addBindValue(int(d.startMethod));
        q.addBindValue(v64(anchor));
        q.addBindValue(d.recordingStart ? 1 : 0);
        q.addBindValue(str(d.channelName));
        q.addBindValue(str(d.unitText));
        q.addBindValue(int(d.factor));
        q.addBindValue(int(d.decimals));
        q.addBindValue(int(d.offset));
        q.addBindValue(int(d.conversionFlag));
        q.addBindValue(int(d.pulseState));
        q.addBindValue(v64(d.firstTime));
        q.addBindValue(v64(d.lastTime()));
        exec(q);
        if (!q.next()) throw Failed{QStringLiteral("the new series got no id")};
        return q.value(0).toLongLong();
    }

    std::int64_t insertDownload(std::int64_t series, const ArchivedDownload& d, std::size_t samples,
                                const WriteResult& r) {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO downloads (series_id, pc_time, data_file, imported, model, header, raw_data, first_time, "
            "last_time, samples, new_samples, disagreements, bytes_sha256) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING id"));
        const auto bytes = [](const std::vector<std::uint8_t>& b) {
            return b.empty() ? QVariant(QMetaType(QMetaType::QByteArray))
                             : QVariant(QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
        };
        q.addBindValue(v64(series));
        q.addBindValue(v64(d.pcTime));
        q.addBindValue(str(d.dataFile));
        q.addBindValue(d.imported ? 1 : 0);
        q.addBindValue(int(d.model));
        q.addBindValue(bytes(d.header));
        q.addBindValue(bytes(d.rawData));
        q.addBindValue(v64(d.isEventLog() && !d.events.empty() ? d.events.front().time : d.firstTime));
        q.addBindValue(v64(d.lastTime()));
        q.addBindValue(qlonglong(samples));
        q.addBindValue(qlonglong(r.newSamples));
        q.addBindValue(qlonglong(r.disagreements));
        q.addBindValue(d.imported ? str(d.bytesSha256) : str(downloadBytesHash(d.header, d.rawData)));
        exec(q);
        if (!q.next()) throw Failed{QStringLiteral("the new download got no id")};
        return q.value(0).toLongLong();
    }

    // Rows in statements of kRowsPerInsert, each row `columns` values from fill(row, query).
    template <class Fill>
    void insertRows(const QString& head, int columns, std::size_t count, Fill fill) {
        QString row = QStringLiteral("(?");
        for (int c = 1; c < columns; ++c) row += QStringLiteral(", ?");
        row += QLatin1Char(')');
        const auto statement = [&](std::size_t rows) {
            QString sql = head;
            for (std::size_t r = 0; r < rows; ++r) sql += (r ? QStringLiteral(", ") : QString()) + row;
            return prepare(sql + QStringLiteral(" ON CONFLICT DO NOTHING"));
        };
        std::optional<QSqlQuery> full;
        for (std::size_t at = 0; at < count; at += kRowsPerInsert) {
            const std::size_t rows = std::min(kRowsPerInsert, count - at);
            std::optional<QSqlQuery> part;
            if (rows == kRowsPerInsert && !full) full.emplace(statement(rows));
            if (rows != kRowsPerInsert) part.emplace(statement(rows));
            QSqlQuery& q = rows == kRowsPerInsert ? *full : *part;
            for (std::size_t r = 0; r < rows; ++r) fill(at + r, q);
            exec(q);
        }
    }

    // The readings a download puts on its series' grid, and the grid points they go to.
    struct NewReadings {
        std::vector<std::int64_t> grid;  // per reading of the download
        std::vector<std::size_t> fresh;  // the readings the series does not hold yet
    };

    // A grid point held keeps its value, and another value for it is a disagreement. A
    // series made in this transaction holds nothing yet.
    NewReadings newReadings(std::int64_t series, std::int64_t anchor, bool newSeries, const ArchivedDownload& d,
                            WriteResult& r, std::int64_t& first, std::int64_t& last) {
        NewReadings n;
        n.grid.resize(d.raw.size());
        for (std::size_t k = 0; k < d.raw.size(); ++k)
            n.grid[k] = gridTime(anchor, d.interval, d.firstTime + std::int64_t(k) * std::int64_t(d.interval));
        if (n.grid.empty()) return n;
        std::map<std::int64_t, int> held;
        if (!newSeries) {
            QSqlQuery q = prepare(QStringLiteral("SELECT t, raw FROM readings WHERE series_id = ? AND t >= ? AND t <= ?"));
            q.addBindValue(v64(series));
            q.addBindValue(v64(n.grid.front()));
            q.addBindValue(v64(n.grid.back()));
            exec(q);
            while (q.next()) held.emplace(q.value(0).toLongLong(), q.value(1).toInt());
        }
        std::int64_t previous = 0;
        for (std::size_t k = 0; k < n.grid.size(); ++k) {
            if (k && n.grid[k] == previous) continue;  // never two values for one point
            previous = n.grid[k];
            const auto it = held.find(n.grid[k]);
            if (it == held.end()) n.fresh.push_back(k);
            else if (it->second != d.raw[k]) ++r.disagreements;
        }
        r.newSamples = n.fresh.size();
        first = std::min(first, n.grid.front());
        last = std::max(last, n.grid.back());
        return n;
    }

    void insertReadings(std::int64_t series, std::int64_t download, const ArchivedDownload& d, const NewReadings& n) {
        if (n.fresh.empty()) return;
        // No other writer adds to this series while the logger's row is locked, so the rows
        // are known to be new: they go in plainly, and the key still refuses a duplicate.
        if (dialect_ == Dialect::PostgreSQL) {
            CopyRows rows(4, n.fresh.size());
            for (const std::size_t k : n.fresh) {
                rows.startRow();
                rows.int8(series);
                rows.int8(n.grid[k]);
                rows.int4(d.raw[k]);
                rows.int8(download);
            }
            QString why;
            if (!copyIn(db(), QStringLiteral("COPY readings (series_id, t, raw, download_id) FROM STDIN (FORMAT binary)"),
                        rows, &why))
                throw Failed{why};
            return;
        }
        // SQLite: one statement for the whole download, one JSON array of plain numbers,
        // t * 65536 + raw + 32768 each, which json_each hands over as integers without
        // parsing a row: far quicker than thousands of bound values.
        QString packed;
        packed.reserve(qsizetype(n.fresh.size()) * 20);
        packed += QLatin1Char('[');
        for (std::size_t i = 0; i < n.fresh.size(); ++i) {
            const std::size_t k = n.fresh[i];
            if (i) packed += QLatin1Char(',');
            packed += QString::number(n.grid[k] * 65536 + (std::int64_t(d.raw[k]) + 32768));
        }
        packed += QLatin1Char(']');
        QSqlQuery q = prepare(QStringLiteral("INSERT INTO readings (series_id, t, raw, download_id) "
                                             "SELECT ?, (value - (value & 65535)) / 65536, (value & 65535) - 32768, ? "
                                             "FROM json_each(?) WHERE true ON CONFLICT DO NOTHING"));
        q.addBindValue(v64(series));
        q.addBindValue(v64(download));
        q.addBindValue(packed);
        exec(q);
    }

    // The events a download adds to its series: each with its n among the series' events
    // of its kind in its second.
    struct NewEvents {
        std::vector<std::size_t> fresh;
        std::vector<int> ns;
    };

    NewEvents newEvents(std::int64_t series, bool newSeries, const std::vector<ArchivedEvent>& events, WriteResult& r,
                        std::int64_t& first, std::int64_t& last) {
        NewEvents n;
        if (events.empty()) return n;
        std::vector<ArchivedEvent> held;
        std::map<std::pair<std::int64_t, int>, int> nextN;  // (t, kind) -> the next free n
        if (!newSeries) {
            QSqlQuery q = prepare(QStringLiteral(
                "SELECT t, kind, n FROM events WHERE series_id = ? AND t >= ? AND t <= ? ORDER BY t, kind, n"));
            q.addBindValue(v64(series));
            q.addBindValue(v64(events.front().time - kSameEventSeconds));
            q.addBindValue(v64(events.back().time + kSameEventSeconds));
            exec(q);
            while (q.next()) {
                const ArchivedEvent e{q.value(0).toLongLong(), std::uint8_t(q.value(1).toInt())};
                held.push_back(e);
                int& next = nextN[{e.time, e.kind}];
                next = std::max(next, q.value(2).toInt() + 1);
            }
        }
        n.fresh = unmatchedEvents(held, events);
        n.ns.resize(n.fresh.size());
        for (std::size_t i = 0; i < n.fresh.size(); ++i)
            n.ns[i] = nextN[{events[n.fresh[i]].time, events[n.fresh[i]].kind}]++;
        r.newSamples = n.fresh.size();
        first = std::min(first, events.front().time);
        last = std::max(last, events.back().time);
        return n;
    }

    void insertEvents(std::int64_t series, std::int64_t download, const std::vector<ArchivedEvent>& events,
                      const NewEvents& n) {
        insertRows(QStringLiteral("INSERT INTO events (series_id, t, kind, n, download_id) VALUES "), 5, n.fresh.size(),
                   [&](std::size_t i, QSqlQuery& q) {
                       const ArchivedEvent& e = events[n.fresh[i]];
                       q.addBindValue(v64(series));
                       q.addBindValue(v64(e.time));
                       q.addBindValue(int(e.kind));
                       q.addBindValue(n.ns[i]);
                       q.addBindValue(v64(download));
                   });
    }

    WriteResult writeIn(const ArchivedDownload& d) {
        if (!writable())
            throw Failed{QStringLiteral("its schema version %1 is newer than this program's %2; nothing is written")
                             .arg(version_)
                             .arg(kSchemaVersion)};
        WriteResult r;
        const std::int64_t logger = lockLogger(d);
        const std::vector<SeriesCandidate> known = candidates(logger, d);
        std::int64_t anchor = 0;
        bool anchorKnown = false;
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (const std::optional<std::int64_t> id = matchSeries(known, d)) {
            r.seriesId = *id;
            for (const SeriesCandidate& c : known) {
                if (c.id != *id) continue;
                anchor = c.anchor;
                anchorKnown = c.anchorKnown;
                first = c.first;
                last = c.last;
            }
        } else {
            anchor = newSeriesAnchor(d);
            anchorKnown = d.recordingStart.has_value();
            r.seriesId = insertSeries(logger, d, anchor);
            r.newSeries = true;
            first = d.isEventLog() && !d.events.empty() ? d.events.front().time : d.firstTime;
            last = d.lastTime();
        }
        const std::size_t samples = d.isEventLog() ? d.events.size() : d.raw.size();
        // What is new is known before the download's row, which is written once with its
        // counts; its id goes with each new row.
        if (d.isEventLog()) {
            // A log's events are the logger's own seconds after its base. The base each
            // download works out from the PC's clock moves by a second or two between
            // downloads (more on a slow machine), so they are put on the series' base first.
            std::vector<ArchivedEvent> events = d.events;
            if (anchorKnown && d.recordingStart)
                for (ArchivedEvent& e : events) e.time += anchor - *d.recordingStart;
            const NewEvents fresh = newEvents(r.seriesId, r.newSeries, events, r, first, last);
            r.downloadId = insertDownload(r.seriesId, d, samples, r);
            insertEvents(r.seriesId, r.downloadId, events, fresh);
        } else {
            const NewReadings fresh = newReadings(r.seriesId, anchor, r.newSeries, d, r, first, last);
            r.downloadId = insertDownload(r.seriesId, d, samples, r);
            insertReadings(r.seriesId, r.downloadId, d, fresh);
        }
        // A series first known from its samples learns the recording's start on its grid.
        const bool learnsStart = !anchorKnown && d.recordingStart;
        QSqlQuery up = prepare(QStringLiteral(
            "UPDATE series SET first_time = ?, last_time = ?, samples = samples + ?, downloads = downloads + 1, "
            "disagreements = disagreements + ?, anchor_known = ?, anchor = ? WHERE id = ?"));
        up.addBindValue(v64(first));
        up.addBindValue(v64(last));
        up.addBindValue(qlonglong(r.newSamples));
        up.addBindValue(qlonglong(r.disagreements));
        up.addBindValue(anchorKnown || learnsStart ? 1 : 0);
        up.addBindValue(v64(learnsStart && !d.isEventLog() ? gridTime(anchor, d.interval, *d.recordingStart) : anchor));
        up.addBindValue(v64(r.seriesId));
        exec(up);
        return r;
    }

    Location location_;
    QString name_;
    Dialect dialect_;
    int version_ = 0;
};

ArchiveStore::ArchiveStore(Location location) : location_(std::move(location)) {}
ArchiveStore::~ArchiveStore() = default;

bool ArchiveStore::open(QString* error) {
    db_ = std::make_unique<Db>(location_);
    QString why;
    if (db_->open(&why)) return true;
    db_.reset();
    if (error) *error = why;
    return false;
}

bool ArchiveStore::writable() const { return db_ && db_->writable(); }

int ArchiveStore::schemaVersion() const { return db_ ? db_->version() : 0; }

QString ArchiveStore::writeRefusal() const {
    if (!db_) return archiveError(location_, QStringLiteral("is not open"), QStringLiteral("nothing is written"));
    if (db_->writable()) return {};
    return QStringLiteral("The archive %1 has schema version %2, newer than this program knows (%3): it is not "
                          "written to. Use a newer version of the program.")
        .arg(describeLocation(location_))
        .arg(db_->version())
        .arg(kSchemaVersion);
}

std::optional<WriteResult> ArchiveStore::write(const ArchivedDownload& download, QString* error) {
    QString why;
    if (!writable()) {
        why = writeRefusal();
        if (error) *error = why;
        return std::nullopt;
    }
    std::optional<WriteResult> r = db_->write(download, &why);
    if (!r && error) *error = why;
    return r;
}

std::optional<Listing> ArchiveStore::list(QString* error) {
    if (!db_) return std::nullopt;
    try {
        Listing l;
        l.series = db_->series();
        l.downloads = db_->downloads();
        return l;
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

std::optional<std::vector<SeriesInfo>> ArchiveStore::listSeries(QString* error) {
    if (!db_) return std::nullopt;
    try {
        return db_->series();
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

std::optional<DataFileOrigin> ArchiveStore::originOf(const QString& dataFile, QString* error) {
    if (error) error->clear();
    if (!db_) return std::nullopt;
    try {
        return db_->originOf(dataFile);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

std::optional<SeriesData> ArchiveStore::readSeries(std::int64_t id, QString* error) {
    if (!db_) return std::nullopt;
    try {
        std::optional<SeriesData> d = db_->readSeries(id);
        if (!d && error)
            *error = archiveError(location_, QStringLiteral("holds no series %1").arg(id), QStringLiteral("see archive list"));
        return d;
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

bool ArchiveStore::deleteSeries(std::int64_t id, QString* error) {
    QString why;
    if (!writable()) {
        why = writeRefusal();
    } else {
        try {
            if (db_->deleteSeries(id)) return true;
            why = archiveError(location_, QStringLiteral("holds no series %1").arg(id), QStringLiteral("see archive list"));
        } catch (const Failed& f) {
            why = archiveError(location_, QStringLiteral("could not be written"), f.reason);
        }
    }
    if (error) *error = why;
    return false;

}

std::optional<std::vector<StoredDownload>> ArchiveStore::readDownloads(std::int64_t seriesId, QString* error) {
    if (!db_) return std::nullopt;
    try {
        return db_->storedDownloads(seriesId);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

std::optional<std::vector<StoredRow>> ArchiveStore::readRows(std::int64_t seriesId, bool events, QString* error) {
    if (!db_) return std::nullopt;
    try {
        return db_->storedRows(seriesId, events);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, QStringLiteral("could not be read"), f.reason);
        return std::nullopt;
    }
}

}  // namespace archive
