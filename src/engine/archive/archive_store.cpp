/*
 * Keeps logger downloads in a SQL database, SQLite or PostgreSQL, through Qt SQL. The inner
 * connection class does the SQL and throws Failed; the outer class turns that into a message text
 * and a failure kind. A write is one transaction: it locks the logger's row, finds or makes the
 * series, adds the download's row, then its readings or events, and last brings the series'
 * counters up to date. Full reads hold the rows they got against those counters. open() must
 * succeed first, since it finds the schema version that decides whether writing is allowed.
 */
#include "engine/archive/archive_store.h"

#include "engine/archive/archive_interrupt.h"
#include "engine/archive/archive_schema.h"
#include "engine/archive/download_hash.h"
#include "engine/archive/postgres_copy.h"
#include "engine/archive/series_grid.h"
#include "engine/archive/server_watchdog.h"
#include "engine/platform/composed_message.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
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
// A server's statement may run this long, and wait this long for another session's lock;
// a connection whose server stops answering is given up after the keepalives or the TCP
// time-out.
constexpr int kStatementTimeoutMs = 120000;
// The same 15 s as kBusyTimeoutMs, the wait for another writer of a SQLite file.
constexpr int kLockTimeoutMs = 15000;
// A statement still waiting for its server this long after the server should have ended
// it: the server does not answer, and the connection is given up.
constexpr std::chrono::milliseconds kServerSilence{kStatementTimeoutMs + 30000};
// An idle connection whose server vanished is noticed after about 10 + 3 * 5 = 25 s.
// tcp_user_timeout counts in milliseconds and covers data sent but not acknowledged: 30 s.
constexpr char kServerLimits[] = "keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=3 "
                                 "tcp_user_timeout=30000";
// Readings per statement (SQLite) or COPY (PostgreSQL): memory and each statement's time
// stay bounded whatever the file's size.
constexpr std::size_t kReadingsPerChunk = 200000;
// A SQLite file up to this size is checked with quick_check at every read.
constexpr qint64 kQuickCheckBytes = 64 * 1024 * 1024;

// Qt keeps connections in one registry for the whole process, and adding a name twice replaces the
// earlier connection. The counter gives each Db its own name (hxl-archive-0, hxl-archive-1, ...),
// and being atomic it does so across threads too.
QString nextConnectionName() {
    static std::atomic<int> n{0};
    return QStringLiteral("hxl-archive-%1").arg(n.fetch_add(1));
}

// A fixed part of an archive's message: kept in English, translated where it is shown.
QString phrase(const char* text) { return QString::fromUtf8(text); }

constexpr char kInterrupted[] = QT_TRANSLATE_NOOP("hxl", "interrupted (Ctrl+C); the transaction was rolled back");
constexpr char kCannotOpen[] = QT_TRANSLATE_NOOP("hxl", "cannot be opened");
constexpr char kCannotWrite[] = QT_TRANSLATE_NOOP("hxl", "could not be written");
constexpr char kCannotRead[] = QT_TRANSLATE_NOOP("hxl", "could not be read");
constexpr char kNothingWritten[] = QT_TRANSLATE_NOOP("hxl", "nothing is written");
constexpr char kNotRegular[] = QT_TRANSLATE_NOOP("hxl", "it is not a regular file");
constexpr char kSemicolon[] = QT_TRANSLATE_NOOP("hxl", "the value of %1 holds a \";\", which the Qt SQL driver cannot pass on "
                                                      "(put it in a service file and name the service)");
constexpr char kDoNotAddUp[] = QT_TRANSLATE_NOOP("hxl", "the series' readings do not add up");

// The database's own text comes first as the most exact; the driver's text and then Qt's combined
// text stand in when it is empty. The result is empty only when all three are.
QString reasonOf(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

// A statement that failed, with its reason, as an exception inside one transaction.
struct Failed {
    QString reason;
    // Lets a caller tell damage and interruption from other failures; open(), write() and
    // guarded() copy it to their failure_.
    ArchiveStore::Failure failure = ArchiveStore::Failure::Other;
    bool busy = false;  // SQLite: another connection holds the file
};

// For contents that contradict themselves. busy stays false, so the loop in open() does not try
// again.
Failed damaged(const QString& why) {
    return {platform::composed(QT_TRANSLATE_NOOP("hxl", "it is damaged: %1"), why), ArchiveStore::Failure::Damaged};
}

// Turns a Qt error into a Failed. The interrupt is asked first: a statement that was cancelled
// reports an error of its own, which would otherwise be shown as the reason.
Failed failedOf(const QSqlError& e) {
    if (archiveWorkInterrupted())
        return {phrase(kInterrupted), ArchiveStore::Failure::Interrupted};
    // SQLite's extended codes keep the primary code in their low byte, hence the mask: 261
    // (SQLITE_BUSY_RECOVERY) & 0xff = 5, still a busy file.
    const int code = e.nativeErrorCode().toInt();
    Failed f{reasonOf(e)};
    f.busy = (code & 0xff) == 5 || (code & 0xff) == 6;  // SQLITE_BUSY, SQLITE_LOCKED
    if ((code & 0xff) == 11) f.failure = ArchiveStore::Failure::Damaged;  // SQLITE_CORRUPT
    return f;
}

// Called before statements and before each chunk of readings, so that an interrupt arriving
// between two statements ends the work as well. The exception leads to the rollback in whoever
// began the transaction.
void checkInterrupt() {
    if (archiveWorkInterrupted())
        throw Failed{phrase(kInterrupted),
                     ArchiveStore::Failure::Interrupted};
}

// Treated as one data kind: moisture arrives as "W" or "w" in a header, and a file's pulse
// state gives "W" for both.
QStringList kindsOf(char kind) {
    if (kind == 'W' || kind == 'w') return {QStringLiteral("W"), QStringLiteral("w")};
    // A kind of 0 gives one empty text and not an empty list, so the IN (...) built from it in
    // candidates() has at least one placeholder. codeText() stores such a kind as the same empty
    // text.
    return {kind ? QString(QChar::fromLatin1(kind)) : QStringLiteral("")};
}

// Walks a comma-separated list, as group_concat makes it, without cutting it into pieces. Empty
// text calls take() not once. After a number only a comma is stepped over, so other characters
// meet from_chars on the next turn and throw: "12,-3" gives 12 and -3, "12;3" gives 12 and then
// fails. A number too large for long long fails the same way.
template <class Take>
void parseIntegers(const QByteArray& text, Take take) {
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        long long v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) throw damaged(phrase(QT_TRANSLATE_NOOP("hxl", "a reading that is no number")));
        take(v);
        p = next < end && *next == ',' ? next + 1 : next;
    }
}

// Only the fields that the conversion needs are filled in, so values read from the archive go
// through the same library function as those of a data file. The columns come back as int and are
// narrowed here to the widths of the file's fields. The result has one value for each raw one, in
// the same order.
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

// A query's columns by name, its record taken once: the driver makes the record anew at
// every lookup by name.
class Columns {
public:
    // The query must have been executed already, since its record is taken here, and it must
    // outlive this object, which keeps a reference to it.
    explicit Columns(const QSqlQuery& q) : q_(q), record_(q.record()) {}
    // -1 for a name the query does not select; the value is then an invalid QVariant, which
    // converts to 0 or an empty text without an error. The names must therefore match the SELECT
    // exactly.
    int index(const char* name) const { return record_.indexOf(QLatin1String(name)); }
    QVariant operator()(const char* name) const { return q_.value(index(name)); }

private:
    const QSqlQuery& q_;
    QSqlRecord record_;
};

// Where std::int64_t is long, QVariant(v) would be ambiguous, as QVariant has constructors for int
// and qlonglong but none for long. Naming qlonglong binds the full 64 bits.
QVariant v64(std::int64_t v) { return QVariant::fromValue<qlonglong>(v); }
// Text columns are NOT NULL: an empty text is bound as one, never as NULL.
QVariant str(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

}  // namespace

QString noSuchSeries(const Location& location, std::int64_t id) {
    return archiveError(location, platform::composed(QT_TRANSLATE_NOOP("hxl", "holds no series %1"), id),
                        phrase(QT_TRANSLATE_NOOP("hxl", "see archive list")));
}

// Builds a message such as "The archive X could not be written: reason". The reason is filtered
// twice: redactPassword() looks for the forms a password is written in, and for a server the
// password's literal value is replaced too. A location that does not parse yields no parameters,
// so only the first filter applies. An empty password is passed over because replacing an empty
// text would put *** between all characters.
QString archiveError(const Location& location, const QString& what, const QString& reason) {
    QString why = redactPassword(reason);
    // A server's own message may quote a password's value or a piece of one.
    if (location.kind == Location::Kind::PostgreSQL)
        for (const ConnectionParameter& p : connectionParameters(location, nullptr).value_or(std::vector<ConnectionParameter>{}))
            if (p.key == QLatin1String("password") && !p.value.isEmpty()) why.replace(p.value, QStringLiteral("***"));
    return platform::composed(QT_TRANSLATE_NOOP("hxl", "The archive %1 %2: %3"), describeLocation(location), what, why);
}

// One named Qt connection from open() to the destructor. open() and write() catch Failed
// themselves and return a text; the other public methods let it pass to ArchiveStore, and
// deleteSeries() rolls back before it does.
class ArchiveStore::Db {
public:
    explicit Db(const Location& location) : location_(location), name_(nextConnectionName()) {
        dialect_ = location.kind == Location::Kind::SQLite ? Dialect::SQLite : Dialect::PostgreSQL;
    }
    ~Db() {
        // Both work on the driver's raw connection pointer, so they go before the connection is
        // closed.
        interrupt_.reset();
        watchdog_.reset();
        {
            // The block ends this handle's life before removeDatabase(); Qt counts a connection as
            // in use while a QSqlDatabase copy of it exists. The false keeps the lookup from
            // opening a closed connection.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    // Checks the driver, sets the options, connects, and then either checks the schema (Read) or
    // brings it up to date (Write). *error is written without a test, so the pointer must not be
    // null.
    bool open(QString* error, ArchiveStore::Access access) {
        access_ = access;
        const char* driver = dialect_ == Dialect::SQLite ? kSQLiteDriver : kPostgresDriver;
        if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver))) {
            *error = archiveError(location_, phrase(kCannotOpen),
                                  platform::composed(QT_TRANSLATE_NOOP("hxl", "the Qt SQL driver %1 is not installed (Debian package %2)"),
                                                     QLatin1String(driver),
                                                     dialect_ == Dialect::SQLite ? QStringLiteral("libqt6sql6-sqlite")
                                                                                 : QStringLiteral("libqt6sql6-psql")));
            return false;
        }
        // From here the connection is found by name through db(). When a later step fails, the
        // destructor still takes the name out of Qt's registry.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), name_);
        QString why;
        if (!(dialect_ == Dialect::SQLite ? setUpSQLite(db, &why) : setUpPostgres(db, &why))) {
            *error = archiveError(location_, phrase(kCannotOpen), why);
            return false;
        }
        if (!db.open()) {
            *error = archiveError(location_, phrase(kCannotOpen), reasonOf(db.lastError()));
            return false;
        }
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && handle.typeName()) {
            // The driver's handle is a QVariant around its native pointer (sqlite3* or PGconn*).
            // Reading the stored pointer as void* gets it without either library's header. Without
            // a valid handle neither the interrupt target nor the watchdog is set up.
            void* connection = *static_cast<void* const*>(handle.constData());
            interrupt_.emplace(dialect_ == Dialect::SQLite ? InterruptTarget::Kind::SQLite : InterruptTarget::Kind::PostgreSQL,
                               connection);
            // Only a server can fall silent; for SQLite the watchdog stays null.
            if (dialect_ == Dialect::PostgreSQL) watchdog_ = std::make_unique<ServerWatchdog>(connection, kServerSilence);
        }
        // Two programs making a new SQLite archive at once: the busy wait covers the switch
        // to WAL and the migration, which SQLite's own busy handler does not always wait for.
        QElapsedTimer waited;
        waited.start();
        while (true) {
            try {
                if (access == ArchiveStore::Access::Read) checkReadable();
                else prepareForWrites();
                return true;
            } catch (const Failed& f) {
                // The failed attempt may have left its transaction open, and the next BEGIN would
                // be refused inside it.
                rollback();
                // Only a busy file is tried again. The 15 s run from the first attempt and limit
                // when a new one may start; an attempt already begun can wait longer in SQLite's
                // own busy handler.
                if (f.busy && waited.elapsed() < kBusyTimeoutMs && !archiveWorkInterrupted()) {
                    QThread::msleep(20);
                    continue;
                }
                failure_ = f.failure;
                *error = archiveError(location_, phrase(kCannotOpen), f.reason);
                return false;
            }
        }
    }

    ArchiveStore::Failure failure() const { return failure_; }
    int version() const { return version_; }
    // False for an archive opened for reading, and for one whose version is above kSchemaVersion,
    // since its tables may have a layout this code does not know. The answer means something only
    // after open(), which sets both members.
    bool writable() const { return access_ == ArchiveStore::Access::Write && version_ <= kSchemaVersion; }

    // All or nothing: a new logger, a new series, the download, its rows and the counters are
    // committed together or not at all. *error must not be null.
    std::optional<WriteResult> write(const ArchivedDownload& d, QString* error) {
        try {
            begin();
            WriteResult r = writeIn(d);
            commit();
            return r;
        } catch (const Failed& f) {
            rollback();
            failure_ = f.failure;
            *error = archiveError(location_, phrase(kCannotWrite), f.reason);
            return std::nullopt;
        }
    }

    // The common start of the series queries; the caller adds its WHERE or ORDER BY. The aliases
    // matter: seriesOf() finds the columns by these names, and both tables have an id. The inner
    // join leaves out a series whose logger is missing.
    static QString seriesSelect() {
        return QStringLiteral(
            "SELECT s.id AS id, s.logger_id AS logger_id, l.model AS model, l.series_code AS series_code, "
            "l.group_name AS group_name, l.unit_name AS unit_name, s.kind AS kind, s.interval_s AS interval_s, "
            "s.recording_mode AS recording_mode, s.start_method AS start_method, s.anchor AS anchor, "
            "s.anchor_known AS anchor_known, s.channel_name AS channel_name, s.unit_text AS unit_text, "
            "s.factor AS factor, s.decimals AS decimals, s.value_offset AS value_offset, "
            "s.conversion_flag AS conversion_flag, s.pulse_state AS pulse_state, s.first_time AS first_time, "
            "s.last_time AS last_time, s.samples AS samples, s.downloads AS downloads, "
            "s.disagreements AS disagreements FROM series s JOIN loggers l ON l.id = s.logger_id");
    }

    std::vector<SeriesInfo> series() {
        // Keeps a logger's series together, in the order of their anchors.
        QSqlQuery q = prepare(seriesSelect() + QStringLiteral(" ORDER BY l.group_name, l.unit_name, l.id, s.anchor, s.id"));
        exec(q);
        std::vector<SeriesInfo> out;
        while (q.next()) out.push_back(seriesOf(q));
        return out;
    }

    // The series' stored counts against the rows they stand for.
    void checkCounts(const std::vector<SeriesInfo>& all) {
        // Both tables add to one sum per series, so the check need not know which of them a series
        // uses.
        std::map<std::int64_t, std::int64_t> rows;
        for (const QString& table : {QStringLiteral("readings"), QStringLiteral("events")}) {
            QSqlQuery q = prepare(QStringLiteral("SELECT series_id, COUNT(*) AS n FROM %1 GROUP BY series_id").arg(table));
            exec(q);
            const Columns c(q);
            while (q.next()) rows[c("series_id").toLongLong()] += c("n").toLongLong();
        }
        for (const SeriesInfo& s : all) {
            const auto it = rows.find(s.id);
            // GROUP BY gives no line for a series without rows, so a missing entry counts as 0 and
            // agrees only with a stored count of 0. For example, samples = 120 with 119 rows
            // throws, as does samples = 120 with none.
            const std::int64_t n = it == rows.end() ? 0 : it->second;
            if (n != s.samples)
                throw damaged(platform::composed(QT_TRANSLATE_NOOP("hxl", "series %1 counts %2 samples but holds %3"), s.id, s.samples, n));
        }
    }

    std::vector<DownloadInfo> downloads() {
        QSqlQuery q = prepare(QStringLiteral(
            "SELECT id, series_id, pc_time, data_file, imported, first_time, last_time, samples, new_samples, "
            "disagreements FROM downloads ORDER BY id"));
        exec(q);
        std::vector<DownloadInfo> out;
        const Columns v(q);
        while (q.next()) {
            DownloadInfo i;
            i.id = v("id").toLongLong();
            i.seriesId = v("series_id").toLongLong();
            i.pcTime = v("pc_time").toLongLong();
            i.dataFile = v("data_file").toString();
            i.imported = v("imported").toInt() != 0;
            i.first = v("first_time").toLongLong();
            i.last = v("last_time").toLongLong();
            // What the download brought; new_samples is what it added to the series. A download of
            // 1000 readings that overlaps the series by 900 has samples 1000 and new_samples 100.
            i.samples = v("samples").toInt();
            i.newSamples = v("new_samples").toInt();
            i.disagreements = v("disagreements").toInt();
            out.push_back(std::move(i));
        }
        return out;
    }

    // The newest download (highest id) that carries this file name and a header. insertDownload()
    // stores an empty header as NULL, so downloads without one are passed over here. nullopt means
    // that none was found.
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

    // Puts a series together from three queries: its description, a header, its rows. nullopt
    // means there is no such series, and ArchiveStore::readSeries() makes the message for it;
    // contradicting contents throw instead.
    std::optional<SeriesData> readSeries(std::int64_t id) {
        SeriesData data;
        {
            QSqlQuery q = prepare(seriesSelect() + QStringLiteral(" WHERE s.id = ?"));
            q.addBindValue(v64(id));
            exec(q);
            if (!q.next()) return std::nullopt;
            data.info = seriesOf(q);
        }
        {
            QSqlQuery h = prepare(QStringLiteral(
                "SELECT header FROM downloads WHERE series_id = ? AND header IS NOT NULL ORDER BY id DESC"));
            h.addBindValue(v64(id));
            exec(h);
            // Goes from the newest download backwards and stops at the first header that is not
            // empty. A series whose downloads have none keeps data.header empty.
            while (data.header.empty() && h.next()) {
                const QByteArray b = h.value(0).toByteArray();
                data.header.assign(b.begin(), b.end());
            }
        }
        // readRows() needs data.info filled in already: it decides the table, the space reserved
        // and the conversion of the values.
        data = readRows(id, std::move(data));
        checkRead(data);
        return data;
    }

    // What a read got against what the series says of itself.
    static void checkRead(const SeriesData& d) {
        // Only one of the two lists is filled, so one of the loops below does nothing.
        const SeriesInfo& s = d.info;
        const std::size_t n = s.isEventSeries() ? d.events.size() : d.times.size();
        if (std::int64_t(n) != s.samples)
            throw damaged(platform::composed(QT_TRANSLATE_NOOP("hxl", "series %1 counts %2 samples but %3 were read"), s.id, s.samples, n));
        const auto outside = [&](std::int64_t t) { return t < s.first || t > s.last; };
        for (const ArchivedEvent& e : d.events)
            if (outside(e.time)) throw damaged(platform::composed(QT_TRANSLATE_NOOP("hxl", "series %1 holds an event outside its time range"), s.id));
        // A reading must lie a whole number of intervals from the anchor. With anchor 1000 and
        // interval 60, t = 1120 leaves 0 and passes, while t = 1130 leaves 10 and throws. An
        // interval of 0 has no grid; the test before the % also keeps it from dividing by zero.
        for (const std::int64_t t : d.times) {
            if (outside(t) || (s.interval && (t - s.anchor) % std::int64_t(s.interval) != 0))
                throw damaged(platform::composed(QT_TRANSLATE_NOOP("hxl", "series %1 holds a reading off its time grid"), s.id));
        }
    }

    SeriesData readRows(std::int64_t id, SeriesData data) {
        if (data.info.isEventSeries()) {
            QSqlQuery q = prepare(QStringLiteral("SELECT t, kind FROM events WHERE series_id = ? ORDER BY t, kind, n"));
            q.addBindValue(v64(id));
            exec(q);
            data.events.reserve(std::size_t(data.info.samples));
            const Columns c(q);
            // The positions are looked up once, before the loop, and not by name for each row.
            const int t = c.index("t");
            const int kind = c.index("kind");
            while (q.next())
                data.events.push_back({q.value(t).toLongLong(), std::uint8_t(q.value(kind).toInt())});
            return data;
        }
        // Not a million rows: SQLite gives two lists of integers; PostgreSQL one byte string of
        // big-endian t * 65536 + raw + 32768 (as text far slower to make), in the table's order,
        // which costs the server half of sorting it and is mostly time order already. The
        // values follow from the raw ones by the series' conversion, exactly as they were made.
        QSqlQuery q = prepare(
            dialect_ == Dialect::SQLite
                ? QStringLiteral("SELECT group_concat(t) AS ts, group_concat(raw) AS raws FROM "
                                 "(SELECT t, raw FROM readings WHERE series_id = ? ORDER BY t)")
                : QStringLiteral("SELECT string_agg(int8send(t * 65536 + raw + 32768), ''::bytea) AS packed "
                                 "FROM readings WHERE series_id = ?"));
        q.addBindValue(v64(id));
        exec(q);
        // An aggregate without GROUP BY gives one row even for a series without readings; its
        // columns are then NULL, which become an empty text or byte string below and leave the
        // lists empty.
        if (!q.next()) return data;
        // A negative count from a damaged row would turn into an enormous size. Taken as 0 it
        // merely reserves nothing, and checkRead() reports the mismatch later.
        const auto n = std::size_t(std::max<std::int64_t>(data.info.samples, 0));
        data.times.reserve(n);
        data.raw.reserve(n);
        if (dialect_ == Dialect::SQLite) {
            const QByteArray ts = q.value(QStringLiteral("ts")).toString().toLatin1();
            const QByteArray raws = q.value(QStringLiteral("raws")).toString().toLatin1();
            // Both lists come from the same ordered subquery, so the number at a position in one
            // belongs to the number at that position in the other.
            parseIntegers(ts, [&](long long v) { data.times.push_back(v); });
            parseIntegers(raws, [&](long long v) { data.raw.push_back(std::int16_t(v)); });
        } else {
            const QByteArray packed = q.value(QStringLiteral("packed")).toByteArray();
            // Each reading is one int8 of exactly 8 bytes; another length means that a piece is
            // missing.
            if (packed.size() % 8) throw damaged(phrase(kDoNotAddUp));
            const auto* p = reinterpret_cast<const unsigned char*>(packed.constData());
            for (qsizetype at = 0; at < packed.size(); at += 8) {
                std::uint64_t u = 0;
                // Most significant byte first, as int8send writes it, whatever this machine's own
                // byte order.
                for (int b = 0; b < 8; ++b) u = u << 8 | p[at + b];
                const auto v = std::int64_t(u);
                data.times.push_back(v >> 16);  // arithmetic: times before 1970 stay negative
                // Adding 32768 moved the raw value into 0..65535, so it fills the low 16 bits
                // without touching the time. For t = 100 and raw = -5 the number is 6553600 +
                // 32763 = 6586363: shifted right by 16 it gives 100, and its low 16 bits, 32763,
                // less 32768 give -5.
                data.raw.push_back(std::int16_t(int(v & 0xffff) - 32768));
            }
        }
        // group_concat leaves out NULLs, so a missing raw value would shift those after it to
        // wrong times. Unequal lengths show that.
        if (data.raw.size() != data.times.size()) throw damaged(phrase(kDoNotAddUp));
        // SQLite keeps the sorted subquery's order in the aggregate; PostgreSQL's rows come in
        // the table's order, put in time order here when they are not.
        if (!std::is_sorted(data.times.begin(), data.times.end())) {
            // Sorts positions and not the lists themselves, so that each raw value moves along
            // with its time: times 30, 10, 20 give the order 1, 2, 0.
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
        // Comes last, after the sorting, so that values[i] belongs to times[i] and raw[i].
        data.values = physicalValues(data.info, data.raw);
        return data;
    }

    // false when there is no such series. A writer adding to it holds its logger's row
    // (SQLite: the file), so the series is taken away whole or after that download.
    bool deleteSeries(std::int64_t id) {
        // Everything happens in one transaction; the rows, the downloads and the series go
        // together or stay together.
        try {
            begin();
            QSqlQuery find = prepare(QStringLiteral("SELECT logger_id FROM series WHERE id = ?"));
            find.addBindValue(v64(id));
            exec(find);
            if (!find.next()) {
                rollback();
                return false;
            }
            // The same row that lockLogger() locks for a write, so a download in progress is
            // finished before anything is deleted, and a later one waits. SQLite holds the whole
            // file since BEGIN IMMEDIATE.
            if (dialect_ == Dialect::PostgreSQL) {
                QSqlQuery lock = prepare(QStringLiteral("SELECT id FROM loggers WHERE id = ? FOR UPDATE"));
                lock.addBindValue(find.value(0));
                exec(lock);
            }
            // Ends the open SELECT before the deletes, but only after its logger_id has been used
            // for the lock.
            find.finish();
            // What refers to others goes first: readings and events name their download, and all
            // three tables name the series, whose own row is deleted last. No step leaves a row
            // that points to a deleted one. The logger's row is not deleted here.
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
            // Closes the transaction, then hands the failure on: ArchiveStore::deleteSeries()
            // makes the text.
            rollback();
            throw;
        }

    }

    std::vector<StoredDownload> storedDownloads(std::int64_t series) {
        QSqlQuery q = prepare(QStringLiteral("SELECT id, first_time, imported, data_file, samples, header, raw_data, "
                                             "bytes_sha256 FROM downloads WHERE series_id = ? ORDER BY id"));
        q.addBindValue(v64(series));
        exec(q);
        // NULL, which insertDownload() stores for missing bytes, comes back as an empty vector.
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
        // The event's kind and the reading's raw value are both selected as the second of three
        // columns, so one loop can fill StoredRow for either table by position.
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
    // A file that must exist for a read, opened read-only (immutable when nobody may write
    // it: then SQLite needs no -shm or -wal beside it); for a write, a regular file we may
    // write, or a new one in a folder made for it.
    bool setUpSQLite(QSqlDatabase& db, QString* why) {
        // A relative path is resolved against the current folder here, so that the folder tests
        // below and the name given to SQLite mean the same file.
        const QFileInfo file(location_.target);
        const QString path = file.absoluteFilePath();
        if (access_ == ArchiveStore::Access::Read) {
            if (!file.exists()) {
                *why = phrase(QT_TRANSLATE_NOOP("hxl", "there is no such file (only a download or an import creates an archive)"));
                return false;
            }
            if (!file.isFile()) {
                *why = phrase(kNotRegular);
                return false;
            }
            const bool nobodyWrites = !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
            // mode=ro and immutable exist only as URI parameters, hence the URL and
            // QSQLITE_OPEN_URI below; a plain file name could not carry them.
            QUrl url = QUrl::fromLocalFile(path);
            url.setQuery(nobodyWrites ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
            // Encoded, so that characters with a meaning in a URI stay part of the path: a folder
            // named a?b must arrive as a%3Fb, or SQLite would read the rest as parameters.
            db.setDatabaseName(url.toString(QUrl::FullyEncoded));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
            // Set for reads only; an opening for writing leaves it false. The limit keeps the
            // check from slowing down each read of a large archive.
            quickCheck_ = file.size() <= kQuickCheckBytes;
            return true;
        }
        if (file.exists() && !file.isFile()) {
            *why = phrase(kNotRegular);
            return false;
        }
        if (file.exists() && !file.isWritable()) {
            *why = phrase(QT_TRANSLATE_NOOP("hxl", "the file is read-only for this user (no write permission): nothing is written"));
            return false;
        }
        // A folder that does not exist yet passes this test and is made by mkpath() below, which
        // also returns true when the folder is already there.
        if (QFileInfo(file.absolutePath()).exists() && !QFileInfo(file.absolutePath()).isWritable()) {
            *why = platform::composed(QT_TRANSLATE_NOOP("hxl", "its folder %1 is read-only for this user (SQLite writes its "
                                                         "journal there): nothing is written"),
                                      file.absolutePath());
            return false;
        }
        if (!QDir().mkpath(file.absolutePath())) {
            *why = phrase(QT_TRANSLATE_NOOP("hxl", "its folder cannot be made"));
            return false;
        }
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        return true;
    }

    // The location's parts go to the driver as they are: host, port, database, user and
    // password through its own setters (which quote them), the other keywords as options,
    // where the driver turns every ";" into a space.
    bool setUpPostgres(QSqlDatabase& db, QString* why) {
        const std::optional<std::vector<ConnectionParameter>> params = connectionParameters(location_, why);
        if (!params) return false;
        // The program's limits stand at the start of the list, and the location's own keywords are
        // appended after them.
        QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds), QLatin1String(kServerLimits)};
        // Ours first: a -c of the location's own options comes later and wins.
        QString serverOptions = QStringLiteral("-c statement_timeout=%1 -c lock_timeout=%2")
                                    .arg(kStatementTimeoutMs)
                                    .arg(kLockTimeoutMs);
        // Quotes a value by libpq's rules. Backslashes must be doubled first: done after the
        // quotes, the step would double the backslash just put before a quote and so end the value
        // early. it's becomes 'it\'s'.
        const auto quoted = [](QString v) {
            v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            v.replace(QLatin1Char('\''), QLatin1String("\\'"));
            return QLatin1Char('\'') + v + QLatin1Char('\'');
        };
        for (const ConnectionParameter& p : *params) {
            bool portNumber = false;
            // setPort() takes one number only. A port that is not one, such as libpq's list
            // 5432,5433 for several hosts, leaves portNumber false and goes on as an ordinary
            // option.
            const int port = p.key == QLatin1String("port") ? p.value.toInt(&portNumber) : 0;
            if (p.key == QLatin1String("host")) db.setHostName(p.value);
            else if (p.key == QLatin1String("dbname")) db.setDatabaseName(p.value);
            else if (p.key == QLatin1String("user")) db.setUserName(p.value);
            else if (p.key == QLatin1String("password")) db.setPassword(p.value);
            else if (portNumber) db.setPort(port);
            else if (p.key == QLatin1String("options")) serverOptions += QLatin1Char(' ') + p.value;
            else if (p.value.contains(QLatin1Char(';'))) {
                *why = platform::composed(kSemicolon, p.key);
                return false;
            } else options << p.key + QLatin1Char('=') + quoted(p.value);
        }
        // Checked apart from the loop, because the options keyword is collected there without the
        // test for a semicolon.
        if (serverOptions.contains(QLatin1Char(';'))) {
            *why = platform::composed(kSemicolon, QStringLiteral("options"));
            return false;
        }
        // Sent as one options keyword, since libpq keeps a single value for a keyword: a second
        // one would replace the time-outs and not add to them.
        options << QStringLiteral("options=") + quoted(serverOptions);
        db.setConnectOptions(options.join(QLatin1Char(' ')));
        return true;
    }

    // The journal mode is kept in the file, but synchronous belongs to the connection and must be
    // set at each opening. Both come before migrate(), because the journal mode cannot be changed
    // inside a transaction.
    void prepareForWrites() {
        if (dialect_ == Dialect::SQLite) {
            run(QStringLiteral("PRAGMA journal_mode=WAL"));
            // In WAL mode a crash of the program loses nothing committed; only a power
            // loss may lose the last transactions, never the file's consistency.
            run(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        migrate();
    }

    // A read changes nothing: the archive must hold the schema already.
    void checkReadable() {
        // Asked directly and not through prepare() and exec(), so that a missing table can get a
        // message of its own.
        QSqlQuery q(db());
        q.setForwardOnly(true);
        const WatchedStatement watched(watchdog_.get());
        if (!q.exec(QStringLiteral("SELECT version FROM archive_schema"))) {
            const Failed f = statementFailure(q.lastError());
            // A busy file must keep its flag, as open() tries again on it, and damage or an
            // interrupt must keep its kind. The remaining errors, such as a missing table, are
            // told as a database without an archive, with the reason in brackets.
            if (f.busy || f.failure != ArchiveStore::Failure::Other) throw f;
            throw Failed{platform::composed(QT_TRANSLATE_NOOP("hxl", "it holds no archive of this program (%1)"), f.reason)};
        }
        if (!q.next()) throw Failed{phrase(QT_TRANSLATE_NOOP("hxl", "it holds no archive of this program (no schema version)"))};
        // A version above kSchemaVersion is not turned away here; it only makes writable() false.
        version_ = q.value(QStringLiteral("version")).toInt();
        q.finish();
        if (quickCheck_) {
            // quick_check(1) stops at the first problem and gives one row, "ok" or the problem's
            // text, which becomes the reason. It leaves out the comparison of indexes with their
            // tables, which makes it quicker than integrity_check.
            QSqlQuery check(db());
            check.setForwardOnly(true);
            if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next()) throw failedOf(check.lastError());
            const QString result = check.value(0).toString();
            if (result != QLatin1String("ok")) throw damaged(result);
        }
    }

    // Looked up by name at each use and not kept as a member, because a copy that lives on would
    // still hold the connection when the destructor removes it.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    // Gives back a prepared query ready for addBindValue() in the order of its question marks. It
    // is forward-only: its rows can be read once, from first to last, and Qt need not keep them
    // all.
    QSqlQuery prepare(const QString& sql) {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        const WatchedStatement watched(watchdog_.get());  // the driver prepares on the server
        if (!q.prepare(sql)) throw statementFailure(q.lastError());
        return q;
    }
    // An interrupt that came before the statement throws at once. One that comes while it runs
    // shows up as the statement's error, which failedOf() then reports as an interruption.
    void exec(QSqlQuery& q) {
        checkInterrupt();
        const WatchedStatement watched(watchdog_.get());
        if (!q.exec()) throw statementFailure(q.lastError());
    }
    // For statements without bound values or a result to read.
    void run(const QString& sql) {
        checkInterrupt();
        const WatchedStatement watched(watchdog_.get());
        QSqlQuery q(db());
        if (!q.exec(sql)) throw statementFailure(q.lastError());
    }
    // The watchdog is asked first: after it gave the connection up, the driver could only report a
    // lost connection, not the silence that led to it. kServerSilence is 120000 + 30000 ms, so the
    // message says 150 s.
    Failed statementFailure(const QSqlError& e) const {
        if (watchdog_ && watchdog_->gaveUp())
            return {platform::composed(QT_TRANSLATE_NOOP("hxl", "the server did not answer for %1 s; the connection was given up"),
                                       kServerSilence.count() / 1000)};
        return failedOf(e);
    }

    // SQLite takes the file's write lock at once, so two writers never deadlock on an
    // upgrade; PostgreSQL locks the logger's row below.
    void begin() { run(dialect_ == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); }
    // Goes through run(), so an interrupt noticed just before the COMMIT throws, and the
    // transaction is rolled back and not committed.
    void commit() { run(QStringLiteral("COMMIT")); }
    // Does not go through run(), whose interrupt check would throw: after an interrupt the
    // rollback must still be sent. Its result is not looked at, because it may be called with no
    // transaction open, as when BEGIN itself failed, and then the statement simply fails.
    void rollback() {
        // A connection given up is gone, and the server rolls back its transaction itself.
        if ((watchdog_ && watchdog_->gaveUp()) || !db().isOpen()) return;
        QSqlQuery q(db());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    // SQLite does not know FOR UPDATE and needs none here: BEGIN IMMEDIATE has the file's write
    // lock already.
    QString forUpdate() const { return dialect_ == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString(); }

    // The version the archive holds, when it has one.
    std::optional<int> storedVersion() {
        // Errors count as "no version": a database without the table and a table without a row
        // both lead to the full path in migrate(), where a lasting error shows again. It must be
        // asked outside a transaction, since PostgreSQL refuses further statements in one after an
        // error.
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT version FROM archive_schema")) || !q.next()) return std::nullopt;
        return q.value(QStringLiteral("version")).toInt();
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
        // One transaction covers the table, the version row and the migrations. If a step fails,
        // the archive is back at its old version with its old tables.
        begin();
        // Two programs opening a new archive at once: one makes the tables, the other waits.
        if (dialect_ == Dialect::PostgreSQL) run(QStringLiteral("SELECT pg_advisory_xact_lock(7230301)"));
        // After the lock, so that of two programs the second finds the table made by the first.
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL)"));
        // Read again under the lock: another program may have raised the version since
        // storedVersion() looked.
        QSqlQuery q = prepare(QStringLiteral("SELECT version FROM archive_schema"));
        exec(q);
        if (q.next()) {
            version_ = q.value(QStringLiteral("version")).toInt();
        } else {
            version_ = 0;
            // The UPDATE after each migration changes an existing row and would do nothing in an
            // empty table, so the row for version 0 must be there first.
            run(QStringLiteral("INSERT INTO archive_schema (version) VALUES (0)"));
        }
        q.finish();
        // Another program did the work while this one waited; the commit ends the transaction and
        // with it the lock.
        if (version_ >= kSchemaVersion) {
            commit();
            return;
        }
        for (const Migration& m : migrations(dialect_)) {
            // Skips what the archive already has. At version 1, the step to 1 is passed over and
            // the step to 2 is run.
            if (m.toVersion <= version_) continue;
            for (const QString& s : m.statements) run(s);
            QSqlQuery up = prepare(QStringLiteral("UPDATE archive_schema SET version = ?"));
            // Raised after each step, in the same transaction as the step's statements, so the
            // stored version and the tables cannot come apart.
            up.addBindValue(m.toVersion);
            exec(up);
            version_ = m.toVersion;
        }
        commit();
    }

    // Takes its columns by the aliases of seriesSelect(). A name changed in only one of the two
    // would be read as 0 or empty without an error, so they must be changed together.
    static SeriesInfo seriesOf(const QSqlQuery& q) {
        const Columns v(q);
        SeriesInfo s;
        s.id = v("id").toLongLong();
        s.loggerId = v("logger_id").toLongLong();
        s.model = v("model").toInt();
        s.seriesCode = v("series_code").toString();
        s.group = v("group_name").toString();
        s.unit = v("unit_name").toString();
        const QString kind = v("kind").toString();
        // A kind stored as an empty text, which codeText() makes of 0, is given out as '?'.
        s.kind = kind.isEmpty() ? '?' : char(kind.at(0).toLatin1());
        s.interval = v("interval_s").toUInt();
        s.recordingMode = v("recording_mode").toInt();
        s.startMethod = v("start_method").toInt();
        s.anchor = v("anchor").toLongLong();
        s.anchorKnown = v("anchor_known").toInt() != 0;
        s.channelName = v("channel_name").toString();
        s.unitText = v("unit_text").toString();
        s.factor = v("factor").toInt();
        s.decimals = v("decimals").toInt();
        s.offset = v("value_offset").toInt();
        s.conversionFlag = v("conversion_flag").toInt();
        s.pulseState = v("pulse_state").toInt();
        s.first = v("first_time").toLongLong();
        s.last = v("last_time").toLongLong();
        s.samples = v("samples").toLongLong();
        s.downloads = v("downloads").toInt();
        s.disagreements = v("disagreements").toLongLong();
        return s;
    }

    // A code of 0 becomes an empty text that is not null, since the text columns are NOT NULL.
    static QString codeText(char c) { return c ? QString(QChar::fromLatin1(c)) : QStringLiteral(""); }

    // The logger's row, locked for this transaction. An imported file knows no model: it
    // joins the logger of its names that the archive knows, when there is one. A download
    // of a logger known only from imports gives that logger its model, so that its series
    // are the download's too, whatever came first.
    std::int64_t lockLogger(const ArchivedDownload& d) {
        const QString names = QStringLiteral("group_name = ? AND unit_name = ?");
        // Binds group before unit, as the names text has them. Binding goes by position, so where
        // a statement has a model and series code before the names, those must be bound first.
        const auto bindNames = [&](QSqlQuery& q) {
            q.addBindValue(str(d.group));
            q.addBindValue(str(d.unit));
        };
        const auto idOf = [](QSqlQuery& q) { return q.value(QStringLiteral("id")).toLongLong(); };
        // Model 0 stands for an imported file. The highest model comes first, so a logger known
        // from a download is preferred to one known from imports, and the lowest id decides among
        // equals. With no row found, control goes on to the insert, which makes a logger of model
        // 0.
        if (d.model == 0) {
            QSqlQuery q = prepare(QStringLiteral("SELECT id FROM loggers WHERE ") + names +
                                  QStringLiteral(" ORDER BY model DESC, id LIMIT 1") + forUpdate());
            bindNames(q);
            exec(q);
            if (q.next()) return idOf(q);
        } else {
            // The exact logger is looked for first; a row known only from imports is taken over
            // only when there is none.
            QSqlQuery known = prepare(QStringLiteral("SELECT id FROM loggers WHERE model = ? AND series_code = ? AND ") +
                                      names + forUpdate());
            known.addBindValue(int(d.model));
            known.addBindValue(codeText(d.seriesCode));
            bindNames(known);
            exec(known);
            if (known.next()) return idOf(known);
            QSqlQuery imported = prepare(QStringLiteral("SELECT id FROM loggers WHERE model = 0 AND ") + names +
                                         QStringLiteral(" ORDER BY id LIMIT 1") + forUpdate());
            bindNames(imported);
            exec(imported);
            if (imported.next()) {
                const std::int64_t id = idOf(imported);
                imported.finish();
                // The row keeps its id, so the series of the earlier imports stay with this logger
                // and can be matched by the download.
                QSqlQuery up = prepare(QStringLiteral("UPDATE loggers SET model = ?, series_code = ? WHERE id = ?"));
                up.addBindValue(int(d.model));
                up.addBindValue(codeText(d.seriesCode));
                up.addBindValue(v64(id));
                exec(up);
                return id;
            }
        }
        // Another transaction may have added the same logger after the searches above found
        // nothing. The insert then does nothing instead of failing, and the SELECT below finds and
        // locks the row, whoever made it. RETURNING would not do here, as it gives no row after a
        // conflict.
        QSqlQuery ins = prepare(QStringLiteral("INSERT INTO loggers (model, series_code, group_name, unit_name) "
                                               "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"));
        ins.addBindValue(int(d.model));
        ins.addBindValue(codeText(d.seriesCode));
        bindNames(ins);
        exec(ins);
        QSqlQuery q = prepare(QStringLiteral("SELECT id FROM loggers WHERE model = ? AND series_code = ? AND ") + names +
                              forUpdate());
        q.addBindValue(int(d.model));
        q.addBindValue(codeText(d.seriesCode));
        bindNames(q);
        exec(q);
        if (!q.next()) throw Failed{phrase(QT_TRANSLATE_NOOP("hxl", "the logger's row was not found after it was added"))};
        return idOf(q);
    }

    std::vector<SeriesCandidate> candidates(std::int64_t logger, const ArchivedDownload& d) {
        const QStringList kinds = kindsOf(d.kind);
        // The series a download could continue: same logger, interval and recording mode, and one
        // of its kinds. The placeholders follow the number of kinds: moisture has two and gives IN
        // (?, ?), another kind gives IN (?). matchSeries() makes the choice among them.
        QSqlQuery q = prepare(QStringLiteral("SELECT id, anchor, anchor_known, first_time, last_time FROM series "
                                             "WHERE logger_id = ? AND kind IN (?%1) AND interval_s = ? AND "
                                             "recording_mode = ?")
                                  .arg(QStringLiteral(", ?").repeated(kinds.size() - 1)));
        q.addBindValue(v64(logger));
        // Bound between the logger and the interval, where IN (...) stands in the statement.
        for (const QString& k : kinds) q.addBindValue(k);
        q.addBindValue(qlonglong(d.interval));
        q.addBindValue(int(d.recordingMode));
        exec(q);
        std::vector<SeriesCandidate> out;
        const Columns v(q);
        while (q.next())
            out.push_back({v("id").toLongLong(), v("anchor").toLongLong(), v("anchor_known").toInt() != 0,
                           v("first_time").toLongLong(), v("last_time").toLongLong()});
        return out;
    }

    // The counters start at 0, because the UPDATE at the end of writeIn() adds this download's
    // numbers to them; counting here as well would count it twice. The same UPDATE writes the
    // first and last time again.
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
        // Without a known recording start the anchor is only a point on the grid; a later download
        // that knows the start can correct this in writeIn().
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
        if (!q.next()) throw Failed{phrase(QT_TRANSLATE_NOOP("hxl", "the new series got no id"))};
        return q.value(QStringLiteral("id")).toLongLong();
    }

    // Returns the id that each new reading or event carries. For events the counts in r are final
    // already; for readings they are still 0, and writeIn() fills them in afterwards.
    std::int64_t insertDownload(std::int64_t series, const ArchivedDownload& d, std::size_t samples,
                                const WriteResult& r) {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO downloads (series_id, pc_time, data_file, imported, model, header, raw_data, first_time, "
            "last_time, samples, new_samples, disagreements, bytes_sha256) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "RETURNING id"));
        const auto bytes = [](const std::vector<std::uint8_t>& b) {
            // Missing bytes are stored as a typed NULL and not as an empty byte string, because
            // originOf() and readSeries() pick their downloads by header IS NOT NULL.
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
        // An event log begins with its first event; readings, and a log without events, begin at
        // firstTime.
        q.addBindValue(v64(d.isEventLog() && !d.events.empty() ? d.events.front().time : d.firstTime));
        q.addBindValue(v64(d.lastTime()));
        q.addBindValue(qlonglong(samples));
        q.addBindValue(qlonglong(r.newSamples));
        q.addBindValue(qlonglong(r.disagreements));
        // An import keeps the hash it came with; for a download the hash is worked out from the
        // same header and data that are stored above.
        q.addBindValue(d.imported ? str(d.bytesSha256) : str(downloadBytesHash(d.header, d.rawData)));
        exec(q);
        if (!q.next()) throw Failed{phrase(QT_TRANSLATE_NOOP("hxl", "the new download got no id"))};
        return q.value(QStringLiteral("id")).toLongLong();
    }

    // Rows in statements of kRowsPerInsert, each row `columns` values from fill(row, query).
    template <class Fill>
    void insertRows(const QString& head, int columns, std::size_t count, Fill fill) {
        // The text for one row, repeated by statement() for as many rows as it takes: three
        // columns give (?, ?, ?).
        QString row = QStringLiteral("(?");
        for (int c = 1; c < columns; ++c) row += QStringLiteral(", ?");
        row += QLatin1Char(')');
        const auto statement = [&](std::size_t rows) {
            QString sql = head;
            for (std::size_t r = 0; r < rows; ++r) sql += (r ? QStringLiteral(", ") : QString()) + row;
            return prepare(sql + QStringLiteral(" ON CONFLICT DO NOTHING"));
        };
        // The statement for a full batch is prepared once and used again; only the last, shorter
        // batch needs one of its own. For 900 rows the full one runs twice (400 and 400) and the
        // short one once (100). A count of 0 prepares nothing.
        std::optional<QSqlQuery> full;
        for (std::size_t at = 0; at < count; at += kRowsPerInsert) {
            const std::size_t rows = std::min(kRowsPerInsert, count - at);
            std::optional<QSqlQuery> part;
            if (rows == kRowsPerInsert && !full) full.emplace(statement(rows));
            if (rows != kRowsPerInsert) part.emplace(statement(rows));
            QSqlQuery& q = rows == kRowsPerInsert ? *full : *part;
            // fill() must bind exactly `columns` values, in the order of the column list, as
            // values are assigned by position alone. Executing the query starts the positions
            // afresh for the next batch.
            for (std::size_t r = 0; r < rows; ++r) fill(at + r, q);
            exec(q);
        }
    }

    // A reading the series does not hold yet: its grid point and raw value.
    using Reading = std::pair<std::int64_t, std::int16_t>;

    // The download's readings on the series' grid, a chunk at a time: a grid point held
    // keeps its value, and another value for it is a disagreement. A series made in this
    // transaction holds nothing yet.
    void writeReadings(std::int64_t series, std::int64_t download, std::int64_t anchor, bool newSeries,
                       const ArchivedDownload& d, WriteResult& r, std::int64_t& first, std::int64_t& last) {
        // previous and any live across chunks, so a grid point shared by the end of one chunk and
        // the start of the next is noticed too. any tells the very first reading apart, since 0 is
        // a possible time.
        std::int64_t previous = 0;
        bool any = false;
        for (std::size_t from = 0; from < d.raw.size(); from += kReadingsPerChunk) {
            checkInterrupt();
            const std::size_t to = std::min(d.raw.size(), from + kReadingsPerChunk);
            // from is below d.raw.size() here, so the chunk has at least one reading and front()
            // and back() exist.
            std::vector<std::int64_t> grid(to - from);
            // k counts from the download's start, not the chunk's. The product is made in 64 bits:
            // at an interval of 86400 s, k = 50000 is already 4320000000 s from the first reading,
            // more than 32 bits hold.
            for (std::size_t k = from; k < to; ++k)
                grid[k - from] = gridTime(anchor, d.interval, d.firstTime + std::int64_t(k) * std::int64_t(d.interval));
            std::map<std::int64_t, int> held;
            if (!newSeries) {
                // Only the stretch of time this chunk covers is fetched, so the map is bounded by
                // the chunk and not by the length of the series.
                QSqlQuery q = prepare(QStringLiteral("SELECT t, raw FROM readings WHERE series_id = ? AND t >= ? AND t <= ?"));
                q.addBindValue(v64(series));
                q.addBindValue(v64(grid.front()));
                q.addBindValue(v64(grid.back()));
                exec(q);
                const Columns c(q);
                const int t = c.index("t");
                const int raw = c.index("raw");
                while (q.next()) held.emplace(q.value(t).toLongLong(), q.value(raw).toInt());
            }
            std::vector<Reading> fresh;
            fresh.reserve(grid.size());
            for (std::size_t k = from; k < to; ++k) {
                const std::int64_t t = grid[k - from];
                if (any && t == previous) continue;  // never two values for one point
                previous = t;
                any = true;
                const auto it = held.find(t);
                // A point not held is new. One that is held with the same value counts as nothing;
                // with another value it counts as a disagreement, and the stored value stays.
                if (it == held.end()) fresh.emplace_back(t, d.raw[k]);
                else if (it->second != d.raw[k]) ++r.disagreements;
            }
            r.newSamples += fresh.size();
            // Held points count as well: the range covers all that was downloaded, and a download
            // inside the known range leaves it as it was.
            first = std::min(first, grid.front());
            last = std::max(last, grid.back());
            insertReadings(series, download, fresh);
        }
    }

    void insertReadings(std::int64_t series, std::int64_t download, const std::vector<Reading>& fresh) {
        // A repeated download can bring nothing new; no statement is sent then.
        if (fresh.empty()) return;
        // No other writer adds to this series while the logger's row is locked, so the rows
        // are known to be new: they go in plainly, and the key still refuses a duplicate.
        if (dialect_ == Dialect::PostgreSQL) {
            // Four columns a row, and the calls below must follow the column list of the COPY. Its
            // binary format converts nothing, so the width of each value (int8 or int4) must be
            // that of its column.
            CopyRows rows(4, fresh.size());
            for (const auto& [t, raw] : fresh) {
                rows.startRow();
                rows.int8(series);
                rows.int8(t);
                rows.int4(raw);
                rows.int8(download);
            }
            QString why;
            // copyIn() does not go through exec(), so the watch is set here. When it fails, its
            // own text is the reason, unless an interrupt or a server given up explains it better.
            const WatchedStatement watched(watchdog_.get());
            if (!copyIn(db(), QStringLiteral("COPY readings (series_id, t, raw, download_id) FROM STDIN (FORMAT binary)"),
                        rows, &why))
                throw archiveWorkInterrupted() || (watchdog_ && watchdog_->gaveUp()) ? statementFailure(QSqlError()) : Failed{why};
            return;
        }
        // SQLite: one statement for the chunk, one JSON array of plain numbers,
        // t * 65536 + raw + 32768 each, which json_each hands over as integers without
        // parsing a row: far quicker than thousands of bound values.
        QString packed;
        // Room for 20 characters a number saves growing the text: a present-day time such as
        // 1700000000 gives 15 digits and a comma.
        packed.reserve(qsizetype(fresh.size()) * 20);
        packed += QLatin1Char('[');
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (i) packed += QLatin1Char(',');
            // The same packing that readRows() takes apart; 32768 makes the lower part 0..65535,
            // so it never borrows from the time.
            packed += QString::number(fresh[i].first * 65536 + (std::int64_t(fresh[i].second) + 32768));
        }
        packed += QLatin1Char(']');
        // The lower part is taken off before the division, because SQLite's division rounds
        // towards zero. For t = -1 and raw = 0 the value is -32768: its low 16 bits are 32768, and
        // (-32768 - 32768) / 65536 = -1, while -32768 / 65536 alone would give 0. WHERE true is
        // needed by SQLite's parser, which would otherwise take ON CONFLICT after a SELECT for the
        // ON of a join.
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
        // Positions in the list of events, not the events themselves; insertEvents() must be given
        // the same list.
        std::vector<std::size_t> fresh;
        // ns[i] is the n of the event at fresh[i].
        std::vector<int> ns;
    };

    // Works out which events are new and their numbers, but writes nothing: the download's row
    // must come first, and it wants the count. The events must be in time order, as the first and
    // last of them give the range.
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
            // Reads kSameEventSeconds beyond both ends, so that held events just outside the
            // download's range take part in the matching too.
            q.addBindValue(v64(events.front().time - kSameEventSeconds));
            q.addBindValue(v64(events.back().time + kSameEventSeconds));
            exec(q);
            const Columns c(q);
            const int t = c.index("t");
            const int kind = c.index("kind");
            const int n = c.index("n");
            while (q.next()) {
                const ArchivedEvent e{q.value(t).toLongLong(), std::uint8_t(q.value(kind).toInt())};
                held.push_back(e);
                // A reference into the map: an entry not there yet starts at 0 and is raised to
                // one above the highest n held.
                int& next = nextN[{e.time, e.kind}];
                next = std::max(next, q.value(n).toInt() + 1);
            }
        }
        n.fresh = unmatchedEvents(held, events);
        n.ns.resize(n.fresh.size());
        // Numbers continue after the held ones. If the series has n = 0 and 1 for a kind in one
        // second, two more such events get 2 and 3; an unseen pair starts at 0. Without this,
        // events of one kind in one second could not be told apart.
        for (std::size_t i = 0; i < n.fresh.size(); ++i)
            n.ns[i] = nextN[{events[n.fresh[i]].time, events[n.fresh[i]].kind}]++;
        r.newSamples = n.fresh.size();
        first = std::min(first, events.front().time);
        last = std::max(last, events.back().time);
        return n;
    }

    void insertEvents(std::int64_t series, std::int64_t download, const std::vector<ArchivedEvent>& events,
                      const NewEvents& n) {
        // Five columns, matched by the five values bound for each row below.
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
            throw Failed{platform::composed(
                QT_TRANSLATE_NOOP("hxl", "its schema version %1 is newer than this program's %2; nothing is written"), version_,
                kSchemaVersion)};
        WriteResult r;
        // The lock comes before the search for a series, so no other writer can add one for this
        // logger between the search and the insert.
        const std::int64_t logger = lockLogger(d);
        const std::vector<SeriesCandidate> known = candidates(logger, d);
        std::int64_t anchor = 0;
        bool anchorKnown = false;
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (const std::optional<std::int64_t> id = matchSeries(known, d)) {
            r.seriesId = *id;
            // matchSeries() gives only an id; the anchor and range belonging to it are taken from
            // the list already read, without another query.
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
        // All that the download brought, including what the series already holds; r.newSamples
        // counts the additions.
        const std::size_t samples = d.isEventLog() ? d.events.size() : d.raw.size();
        // The download's id goes with each new row.
        if (d.isEventLog()) {
            // A log's events are the logger's own seconds after its base. The base each
            // download works out from the PC's clock moves by a second or two between
            // downloads (more on a slow machine), so they are put on the series' base first.
            std::vector<ArchivedEvent> events = d.events;
            // Shifts by the difference of the two bases: with the series' anchor at 1000 and this
            // download's start at 1002, an event at 1062 becomes 1060. When either is unknown, the
            // times stay as they came.
            if (anchorKnown && d.recordingStart)
                for (ArchivedEvent& e : events) e.time += anchor - *d.recordingStart;
            const NewEvents fresh = newEvents(r.seriesId, r.newSeries, events, r, first, last);
            r.downloadId = insertDownload(r.seriesId, d, samples, r);
            insertEvents(r.seriesId, r.downloadId, events, fresh);
        } else {
            // Its counts are known once every chunk is in.
            r.downloadId = insertDownload(r.seriesId, d, samples, r);
            writeReadings(r.seriesId, r.downloadId, anchor, r.newSeries, d, r, first, last);
            QSqlQuery counts = prepare(QStringLiteral("UPDATE downloads SET new_samples = ?, disagreements = ? WHERE id = ?"));
            counts.addBindValue(qlonglong(r.newSamples));
            counts.addBindValue(qlonglong(r.disagreements));
            counts.addBindValue(v64(r.downloadId));
            exec(counts);
        }
        // A series first known from its samples learns the recording's start on its grid.
        const bool learnsStart = !anchorKnown && d.recordingStart;
        // samples, downloads and disagreements are raised in the database by this download's
        // share, while the times are written as worked out above. checkCounts() and checkRead()
        // depend on samples growing by exactly the rows inserted.
        QSqlQuery up = prepare(QStringLiteral(
            "UPDATE series SET first_time = ?, last_time = ?, samples = samples + ?, downloads = downloads + 1, "
            "disagreements = disagreements + ?, anchor_known = ?, anchor = ? WHERE id = ?"));
        up.addBindValue(v64(first));
        up.addBindValue(v64(last));
        up.addBindValue(qlonglong(r.newSamples));
        up.addBindValue(qlonglong(r.disagreements));
        // Once set, the flag stays set, whatever a later download knows.
        up.addBindValue(anchorKnown || learnsStart ? 1 : 0);
        // For readings the new anchor is a point on the present grid, so the stored times still
        // pass the grid test in checkRead(). An event log keeps its anchor unchanged.
        up.addBindValue(v64(learnsStart && !d.isEventLog() ? gridTime(anchor, d.interval, *d.recordingStart) : anchor));
        up.addBindValue(v64(r.seriesId));
        exec(up);
        return r;
    }

    Location location_;
    // The connection's key in Qt's registry, used by db() and the destructor.
    QString name_;
    Dialect dialect_;
    ArchiveStore::Access access_ = ArchiveStore::Access::Write;
    // Tells why open() or write() failed. It stays None when open() stops before a statement was
    // tried, as with a missing driver.
    ArchiveStore::Failure failure_ = ArchiveStore::Failure::None;
    bool quickCheck_ = false;
    // Like watchdog_ below, tied to the open connection, and therefore released first in the
    // destructor.
    std::optional<InterruptTarget> interrupt_;
    std::unique_ptr<ServerWatchdog> watchdog_;
    // The schema version found by checkReadable() or reached by migrate(); 0 until then.
    int version_ = 0;
};

ArchiveStore::ArchiveStore(Location location) : location_(std::move(location)) {}
ArchiveStore::~ArchiveStore() = default;

// Makes a new connection each time, and an earlier one is dropped. error may be null here, unlike
// in Db::open().
bool ArchiveStore::open(QString* error, Access access) {
    failure_ = Failure::None;
    db_ = std::make_unique<Db>(location_);
    QString why;
    if (db_->open(&why, access)) return true;
    // Failures found before any statement ran leave no kind behind; they are reported as Other, so
    // that None can mean success.
    failure_ = db_->failure() == Failure::None ? Failure::Other : db_->failure();
    // A db_ that is not null thus stands for an opened archive, and the other methods test just
    // that.
    db_.reset();
    if (error) *error = why;
    return false;
}

bool ArchiveStore::writable() const { return db_ && db_->writable(); }

int ArchiveStore::schemaVersion() const { return db_ ? db_->version() : 0; }

// Empty when writing is possible. An archive of a known version that is not writable can only have
// been opened for reading; what remains after that is one with a newer version, and that is said
// even when it was opened for reading.
QString ArchiveStore::writeRefusal() const {
    if (!db_) return archiveError(location_, phrase(QT_TRANSLATE_NOOP("hxl", "is not open")), phrase(kNothingWritten));
    if (db_->writable()) return {};
    if (db_->version() <= kSchemaVersion)
        return archiveError(location_, phrase(QT_TRANSLATE_NOOP("hxl", "is open for reading only")), phrase(kNothingWritten));
    return platform::composed(QT_TRANSLATE_NOOP("hxl", "The archive %1 has schema version %2, newer than this program knows "
                                                     "(%3): it is not written to. Use a newer version of the program."),
                              describeLocation(location_), db_->version(), kSchemaVersion);
}

std::optional<WriteResult> ArchiveStore::write(const ArchivedDownload& download, QString* error) {
    QString why;
    failure_ = Failure::None;
    // Refused before a transaction is begun, so that nothing in the archive is locked for it.
    if (!writable()) {
        failure_ = Failure::Other;
        why = writeRefusal();
        if (error) *error = why;
        return std::nullopt;
    }
    std::optional<WriteResult> r = db_->write(download, &why);
    if (!r) {
        failure_ = db_->failure() == Failure::None ? Failure::Other : db_->failure();
        if (error) *error = why;
    }
    return r;
}

// The common frame of the reading methods: it clears failure_, answers when the archive is not
// open, and turns a Failed into a text with `what` as its middle part. work() must return an
// optional, since nullopt is the answer to each failure. A nullopt from work() itself passes
// through with failure_ still None, which readSeries() makes use of.
template <class Work>
auto ArchiveStore::guarded(const QString& what, QString* error, Work work) -> decltype(work()) {
    failure_ = Failure::None;
    if (!db_) {
        failure_ = Failure::Other;
        if (error) *error = writeRefusal();
        return std::nullopt;
    }
    try {
        return work();
    } catch (const Failed& f) {
        failure_ = f.failure;
        if (error) *error = archiveError(location_, what, f.reason);
        return std::nullopt;
    }
}

std::optional<Listing> ArchiveStore::list(QString* error) {
    return guarded(phrase(kCannotRead), error, [this]() -> std::optional<Listing> {
        Listing l;
        l.series = db_->series();
        // Counts that do not fit throw, so a listing is given out only when its numbers agree with
        // the rows.
        db_->checkCounts(l.series);
        l.downloads = db_->downloads();
        return l;
    });
}

// Leaves out the count check of list(), which has to go through the readings and events of the
// whole archive.
std::optional<std::vector<SeriesInfo>> ArchiveStore::listSeries(QString* error) {
    return guarded(phrase(kCannotRead), error,
                   [this]() -> std::optional<std::vector<SeriesInfo>> { return db_->series(); });
}

std::optional<DataFileOrigin> ArchiveStore::originOf(const QString& dataFile, QString* error) {
    // Emptied first, so that nullopt with a text means a failed read, and nullopt with an empty
    // one means that no such download was found or the archive is not open.
    if (error) error->clear();
    if (!db_) return std::nullopt;
    try {
        return db_->originOf(dataFile);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, phrase(kCannotRead), f.reason);
        return std::nullopt;
    }
}

std::optional<SeriesData> ArchiveStore::readSeries(std::int64_t id, QString* error) {
    std::optional<SeriesData> d = guarded(phrase(kCannotRead), error,
                                          [&]() -> std::optional<SeriesData> { return db_->readSeries(id); });
    // nullopt without a failure means that the query worked and found no such series, which gets a
    // message of its own.
    if (!d && failure_ == Failure::None) {
        failure_ = Failure::Other;
        if (error)
            *error = noSuchSeries(location_, id);
    }
    return d;
}

// True only after the commit. For an unknown id nothing is changed, and *error says that there is
// no such series.
bool ArchiveStore::deleteSeries(std::int64_t id, QString* error) {
    QString why;
    if (!writable()) {
        why = writeRefusal();
    } else {
        try {
            if (db_->deleteSeries(id)) return true;
            why = noSuchSeries(location_, id);
        } catch (const Failed& f) {
            why = archiveError(location_, phrase(kCannotWrite), f.reason);
        }
    }
    if (error) *error = why;
    return false;

}

// An id without downloads gives an empty list, not nullopt, since the series itself is not looked
// up.
std::optional<std::vector<StoredDownload>> ArchiveStore::readDownloads(std::int64_t seriesId, QString* error) {
    if (!db_) return std::nullopt;
    try {
        return db_->storedDownloads(seriesId);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, phrase(kCannotRead), f.reason);
        return std::nullopt;
    }
}

// The caller chooses the table with `events`; nothing here compares that choice with the series.
// With no rows for the id in that table, the list is empty.
std::optional<std::vector<StoredRow>> ArchiveStore::readRows(std::int64_t seriesId, bool events, QString* error) {
    if (!db_) return std::nullopt;
    try {
        return db_->storedRows(seriesId, events);
    } catch (const Failed& f) {
        if (error) *error = archiveError(location_, phrase(kCannotRead), f.reason);
        return std::nullopt;
    }
}

}  // namespace archive
