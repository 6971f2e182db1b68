// SPDX-License-Identifier: GPL-3.0-or-later
// The archive as other tools see it, on SQLite and on a throw-away PostgreSQL server:
// the views give what archive export gives; archive verify finds a reading changed with
// the database's own client and a download's bytes changed; the read-only role and the
// example dashboard's queries work on a real server.
#include "cli_runner.h"
#include "support/emulated_loggers.h"
#include "support/shared_pg_cluster.h"
#include "support/scoped_config.h"

#include "engine/archive/archive_store.h"
#include "viewers/core/csv_writer.h"
#include "viewers/core/event_kinds.h"

#include <emulator/logger_clock.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <memory>

namespace {

// Literals go through fromUtf8, so text outside ASCII in a test arrives as written and not in the
// system's local encoding.
QString S(const char* text) { return QString::fromUtf8(text); }
// HXL_SOURCE_DIR is joined to the path by literal concatenation, so the build must define it as a
// quoted string. The documents are read from the source tree, not from an installed copy.
QString docs(const QString& name) { return S(HXL_SOURCE_DIR "/docs/") + name; }

// The parameter of the fixture below: it decides in SetUp what location_ is, in sql() which client
// is started, and in view() how columns are written.
enum class Backend { SQLite, PostgreSQL };

// PostgreSQL tests share one server and keep apart by database name. The result can be null, so
// callers assert on it before use.
PgCluster* cluster() { return sharedPgCluster(); }

// A program's output, or the failure with what it said.
struct Ran {
    // Starts false, so a result that was not filled in counts as a failure.
    bool ok = false;
    QString out;
};
// Blocks until the program ends or 60 seconds pass. Standard output is kept in either case;
// standard error and Qt's own message are added only on failure, so the output of a successful
// query holds nothing but rows for rowsOf to split.
Ran run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    Ran r;
    // The order matters: the exit status and code mean something only once the process has
    // finished. A program that could not be started also ends up here with ok false, and
    // errorString() then says why.
    r.ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    if (!r.ok) r.out += QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return r;
}

// -X ignores the user's psqlrc and -At prints bare rows with fields parted by '|', the form rowsOf
// expects. ON_ERROR_STOP makes a script given with -f end at its first failing statement with a
// non-zero exit code; without it psql would carry on and report success. The host is a directory,
// so the connection is a Unix socket.
Ran psqlAs(const QString& role, const QString& db, const QStringList& args) {
    return run(PgCluster::binDir() + S("/psql"), QStringList{S("-h"), cluster()->socketDir(), S("-U"), role, S("-d"), db,
                                                             S("-X"), S("-At"), S("-v"), S("ON_ERROR_STOP=1")} +
                                                     args);
}

// Works for both clients, as sqlite3's default list mode also parts fields with '|'. Nothing is
// unescaped, so queried values must hold no '|' or line break. An empty field within a row is
// kept, but a row that is one empty field disappears with the blank lines.
std::vector<QStringList> rowsOf(const Ran& r) {
    std::vector<QStringList> rows;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) rows.push_back(line.split(u'|'));
    return rows;
}

// The 60 second interval is what the tests count with: advancing the clock by 600 yields 600 / 60
// = 10 further readings. Events are filled with an interval of 1 instead.
emulator::Prefill prefill(char kind, std::uint32_t n) {
    emulator::Prefill p;
    p.dataKind = kind;
    p.readings = n;
    p.interval = kind == 'E' ? 1 : 60;
    return p;
}

// Each test runs once per backend, against its own archive and two emulated loggers. Data is
// written through the command line tool and then checked from outside it, by the database's client
// or a freshly opened ArchiveStore. A failed assertion in SetUp keeps the test body from running.
class CliArchiveOpenTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Both links' loggers first: ThreadSanitizer cannot follow threads started after the
        // first process (a server, the tool) was.
        com_ = &loggers_.serial();
        usb_ = &loggers_.usb();  // the stored connection, the last one attached
        if (GetParam() == Backend::SQLite) {
            // Just a path in the temporary directory: the tool makes the archive there on its
            // first download.
            location_ = out_.filePath(S("lab.sqlite"));
            return;
        }
        PgCluster* pg = cluster();
        ASSERT_NE(pg, nullptr);
        // Counts across the tests of one process, giving databases open1, open2 and so on, so that
        // a test does not meet the series of the one before it on the shared server.
        static int n = 0;
        db_ = S("open%1").arg(++n);
        QString error;
        ASSERT_TRUE(pg->createDatabase(db_, &error)) << error.toStdString();
        location_ = pg->uri(db_);
    }

    // Puts "--archive location" right after the command: "download" becomes "download --archive
    // L", and "archive export 3" becomes "archive export --archive L 3". The list must not be
    // empty, and "archive" must be followed by its subcommand, or the insert positions would lie
    // past the end.
    CliResult cli(QStringList args) {
        args.insert(args.front() == S("archive") ? 2 : 1, S("--archive"));
        args.insert(args.front() == S("archive") ? 3 : 2, location_);
        return runCli(tool_, args);
    }
    // A new recording of n readings (events), downloaded.
    void download(char kind, std::uint32_t n) {
        // Fills the USB logger, the one the stored connection points to. A test of the serial link
        // has to prefill com_ itself and then call downloadAgain().
        EmulatedLoggers::prefill(*usb_, prefill(kind, n));
        downloadAgain();
    }
    // What the logger holds now, downloaded.
    void downloadAgain() {
        const CliResult r = cli({S("download")});
        // An ASSERT leaves just the function it stands in, so a failed download is recorded here
        // while the calling test goes on to its next line.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Opens the archive anew on each call, so it sees what the tool's separate process has
    // written, and closes it on return, before the next tool run.
    std::vector<archive::SeriesInfo> series() {
        archive::ArchiveStore store(archive::parseLocation(location_));
        QString error;
        EXPECT_TRUE(store.open(&error)) << error.toStdString();
        auto s = store.listSeries(&error);
        EXPECT_TRUE(s) << error.toStdString();
        // ASSERT macros need a void function, so this helper uses EXPECT and falls back to an
        // empty list, which the callers' size checks then catch.
        return s.value_or(std::vector<archive::SeriesInfo>{});
    }
    // The series as the viewers' library reads it, values already converted, to hold against what
    // the SQL views give. Fails like series(), with an empty result.
    archive::SeriesData read(std::int64_t id) {
        archive::ArchiveStore store(archive::parseLocation(location_));
        QString error;
        EXPECT_TRUE(store.open(&error)) << error.toStdString();
        auto d = store.readSeries(id, &error);
        EXPECT_TRUE(d) << error.toStdString();
        return d.value_or(archive::SeriesData{});
    }
    // The database's own client: sqlite3, or psql as the server's user.
    Ran sql(const QString& statement) {
        // A statement may hold several commands parted by semicolons, as some tests use. -bail
        // makes sqlite3 stop at the first error instead of running the rest.
        if (GetParam() == Backend::SQLite) return run(S("sqlite3"), {S("-batch"), S("-bail"), location_, statement});
        return psqlAs(PgCluster::user(), db_, {S("-c"), statement});
    }
    // The rows of a query with the time as ISO 8601 UTC text and the value in full.
    std::vector<QStringList> view(const QString& columns, const QString& from) {
        // Columns are written once with {value} and {time} as placeholders and filled in per
        // database, so a test compares the same text for both.
        QString c = columns;
        if (GetParam() == Backend::SQLite) {
            // 17 significant digits are enough for a double to read back unchanged; the '!' flag
            // lets SQLite print more than its usual 16. Without it the exact comparison of values
            // would fail on the last bits. The time column needs no conversion here.
            c.replace(S("{value}"), S("printf('%!.17g', value)")).replace(S("{time}"), S("time"));
        } else {
            // AT TIME ZONE 'UTC' makes the text independent of the session's time zone, and the
            // quoted T and Z are copied literally, which gives the same form as utc().
            c.replace(S("{value}"), S("value"))
                .replace(S("{time}"), S("to_char(time AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')"));
        }
        const Ran r = sql(S("SELECT ") + c + S(" FROM ") + from);
        EXPECT_TRUE(r.ok) << r.out.toStdString();
        return rowsOf(r);
    }
    // archive export's CSV rows (time, then the value or the kind).
    std::vector<QStringList> exported(std::int64_t id) {
        // Named by series, so several series exported in one test do not overwrite each other.
        const QString csv = out_.filePath(S("series%1.csv").arg(id));
        const CliResult r = cli({S("archive"), S("export"), QString::number(id), S("-o"), csv});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        std::vector<QStringList> rows;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(S("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u',');
            // Keeps a line only if its first field is an ISO time, which drops headings without
            // counting them. The split knows no quoting; the tests use field 0 for the time and
            // field 2 for the value or the kind's name.
            if (QDateTime::fromString(fields.front(), Qt::ISODate).isValid()) rows.push_back(fields);
        }
        return rows;
    }
    // Checks the whole archive unless more narrows it, as {"--series", id} does.
    CliResult verify(QStringList more = {}) { return cli(QStringList{S("archive"), S("verify")} + more); }

    QTemporaryDir out_;
    QString location_;
    QString db_;
    ScopedConfig config_;
    CliCopy tool_;
    // Must stay declared before loggers_, whose initializer takes it: members are built in order
    // of declaration. Starts at the present second, and tests move it with advance() to let a
    // recording grow.
    std::shared_ptr<emulator::ManualClock> clock_ =
        std::make_shared<emulator::ManualClock>(QDateTime::currentSecsSinceEpoch());
    EmulatedLoggers loggers_{clock_};
    // Neither pointer owns anything: both are set in SetUp from references loggers_ hands out.
    emulator::PtyEmulator* usb_ = nullptr;
    emulator::PtyEmulator* com_ = nullptr;
};

// Qt writes a UTC time with a trailing Z, so 0 becomes 1970-01-01T00:00:00Z, the form the views'
// time column is compared with.
QString utc(std::int64_t t) { return QDateTime::fromSecsSinceEpoch(t).toUTC().toString(Qt::ISODate); }

TEST_P(CliArchiveOpenTest, TheViewsGiveWhatArchiveExportGives) {
    // Volts, moisture (a calibration line) and an event log: each its own series.
    download('V', 150);
    download('w', 90);
    download('E', 25);
    const std::vector<archive::SeriesInfo> all = series();
    ASSERT_EQ(all.size(), 3u);
    for (const archive::SeriesInfo& s : all) {
        SCOPED_TRACE(std::string(1, s.kind));
        const std::vector<QStringList> csv = exported(s.id);
        // Rows are compared with the CSV by position, so the order has to be fixed; SQL promises
        // none without ORDER BY.
        const QString where = S(" WHERE series_id = %1 ORDER BY unix_time").arg(s.id);
        if (s.isEventSeries()) {
            // Time alone would leave the order of events within one second open, so kind_code
            // breaks the tie.
            const auto rows = view(S("unix_time, {time}, kind, kind_code, group_name, unit_name"), S("events_v1") + where +
                                                                                                   S(", kind_code"));
            ASSERT_EQ(rows.size(), csv.size());
            ASSERT_EQ(rows.size(), std::size_t(s.samples));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const std::int64_t t = rows[i][0].toLongLong();
                // Compared as points in time, not as text: the CSV need not write its times in UTC
                // as the view does.
                ASSERT_EQ(QDateTime::fromString(csv[i][0], Qt::ISODate).toSecsSinceEpoch(), t) << i;
                ASSERT_EQ(rows[i][1], utc(t));
                ASSERT_EQ(rows[i][2], csv[i][2]);
                // The name the view gives for a code must be the one the program's own table
                // gives, so the two lists of kinds cannot drift apart unnoticed.
                ASSERT_EQ(rows[i][2], eventlens::kindName(std::uint8_t(rows[i][3].toInt())));
                ASSERT_EQ(rows[i][4], s.group);
                ASSERT_EQ(rows[i][5], s.unit);
            }
            continue;
        }
        const archive::SeriesData data = read(s.id);
        const auto rows = view(S("unix_time, {time}, {value}, unit, raw, kind"), S("readings_v1") + where);
        ASSERT_EQ(rows.size(), csv.size());
        ASSERT_EQ(rows.size(), data.values.size());
        // Without this, two empty results would agree and the loop would prove nothing.
        ASSERT_FALSE(rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int64_t t = rows[i][0].toLongLong();
            ASSERT_EQ(QDateTime::fromString(csv[i][0], Qt::ISODate).toSecsSinceEpoch(), t) << i;
            ASSERT_EQ(rows[i][1], utc(t));
            // The very double the viewers compute, and so the text export writes.
            const double value = rows[i][2].toDouble();
            ASSERT_EQ(value, data.values[i]) << rows[i][2].toStdString() << " at " << i;
            const QString field = csv[i][2];
            const qsizetype point = field.indexOf(u'.');
            // Rounds the view's double to as many decimals as the CSV field shows. For "12.34" the
            // point is at 2 and the size is 5, so 5 - 2 - 1 = 2 decimals; "12" has no point and
            // gets 0.
            ASSERT_EQ(QString::number(value, 'f', point < 0 ? 0 : int(field.size() - point - 1)), field) << i;
            ASSERT_EQ(rows[i][3], s.unitText.trimmed());
            ASSERT_EQ(rows[i][5], QString(QChar::fromLatin1(s.kind)));
        }
    }
    // The series view says what archive list says.
    const auto listed = view(S("series_id, kind, samples, downloads"), S("series_v1 ORDER BY series_id"));
    ASSERT_EQ(listed.size(), 3u);
    for (const QStringList& row : listed) {
        // Looked up by id, so the order in which listSeries returns the series does not matter.
        const auto it = std::find_if(all.begin(), all.end(), [&](const archive::SeriesInfo& s) {
            return s.id == row[0].toLongLong();
        });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(row[1], QString(QChar::fromLatin1(it->kind)));
        EXPECT_EQ(row[2].toLongLong(), it->samples);
        EXPECT_EQ(row[3].toInt(), it->downloads);
    }
}

TEST_P(CliArchiveOpenTest, VerifyFindsAChangedReadingAChangedEventAndChangedBytes) {
    // Overlapping downloads of one recording, and an event log downloaded twice.
    download('V', 120);
    clock_->advance(600);  // ten readings more
    downloadAgain();
    download('E', 30);
    downloadAgain();
    CliResult r = verify();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Rows are counted once however many downloads hold them: 120 + 10 readings and 30 events make
    // 160, although the four downloads overlap.
    EXPECT_TRUE(r.outText().endsWith(S("4 downloads, 160 rows rebuilt from their bytes: the archive matches its "
                                       "downloads.\n")))
        << r.out.toStdString();
    const std::vector<archive::SeriesInfo> all = series();
    ASSERT_EQ(all.size(), 2u);
    // Told apart by kind, not by position in the list.
    const archive::SeriesInfo& sampled = all[0].isEventSeries() ? all[1] : all[0];
    const archive::SeriesInfo& events = all[0].isEventSeries() ? all[0] : all[1];
    const archive::SeriesData before = read(sampled.id);
    ASSERT_EQ(before.raw.size(), 130u);
    // Time and raw value are kept to address this one row, to check the message, and to put the
    // value back later.
    const std::int64_t t = before.times[7];
    const int raw = before.raw[7];

    // One reading changed behind the program's back.
    Ran changed = sql(S("UPDATE readings SET raw = %1 WHERE series_id = %2 AND t = %3").arg(raw + 5).arg(sampled.id).arg(t));
    ASSERT_TRUE(changed.ok) << changed.out.toStdString();
    r = verify();
    EXPECT_EQ(r.exitCode, 9);
    // One changed reading must give one line, and the untouched event series none.
    EXPECT_EQ(r.outText().count(S("Series ")), 1) << r.out.toStdString();
    EXPECT_TRUE(r.outText().startsWith(S("Series %1, reading at %2: the archive holds raw %3, its downloads give raw %4\n")
                                           .arg(sampled.id)
                                           .arg(viewer::isoTime(QDateTime::fromSecsSinceEpoch(t)))
                                           .arg(raw + 5)
                                           .arg(raw)))
        << r.out.toStdString();
    EXPECT_TRUE(r.outText().contains(S(": 1 row differs, 0 downloads are damaged.\n"))) << r.out.toStdString();
    // Only the other series: nothing differs there.
    r = verify({S("--series"), QString::number(events.id)});
    // The changed reading is still in the archive at this point; exit code 0 shows that --series
    // really confines the check.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();

    // An event removed, and the reading put back.
    changed = sql(S("UPDATE readings SET raw = %1 WHERE series_id = %2 AND t = %3; "
                    "DELETE FROM events WHERE series_id = %4 AND t = (SELECT max(t) FROM events WHERE series_id = %4)")
                      .arg(raw)
                      .arg(sampled.id)
                      .arg(t)
                      .arg(events.id));
    ASSERT_TRUE(changed.ok) << changed.out.toStdString();
    r = verify();
    EXPECT_EQ(r.exitCode, 9);
    EXPECT_TRUE(r.outText().contains(S("Series %1, event at ").arg(events.id))) << r.out.toStdString();
    EXPECT_TRUE(r.outText().contains(S(" in its downloads, not in the archive\n"))) << r.out.toStdString();
    // Shows that putting the old raw value back cleared the earlier finding, leaving the missing
    // event alone.
    EXPECT_FALSE(r.outText().contains(S(", reading at "))) << r.out.toStdString();

    // A byte of the first download's data changed: its hash no longer matches.
    changed = sql(GetParam() == Backend::SQLite
                      ? S("UPDATE downloads SET raw_data = X'7F' || substr(raw_data, 2) WHERE id = "
                          "(SELECT min(id) FROM downloads WHERE series_id = %1)").arg(sampled.id)
                      : S("UPDATE downloads SET raw_data = set_byte(raw_data, 0, (get_byte(raw_data, 0) + 1) % 256) "
                          "WHERE id = (SELECT min(id) FROM downloads WHERE series_id = %1)").arg(sampled.id));
    ASSERT_TRUE(changed.ok) << changed.out.toStdString();
    // Confined to the sampled series because the deleted event is still missing and would be
    // reported as well.
    r = verify({S("--series"), QString::number(sampled.id)});
    EXPECT_EQ(r.exitCode, 9);
    // The pattern has no multiline option, so ^ ties the message to the very start of the output.
    EXPECT_TRUE(QRegularExpression(S("^Series %1, download \\d+: its bytes no longer match their SHA-256\n").arg(sampled.id))
                    .match(r.outText())
                    .hasMatch())
        << r.out.toStdString();
    // Its readings are taken as they stand, not reported as differences of their own.
    EXPECT_TRUE(r.outText().contains(S("(120 taken as they are): 0 rows differ, 1 download is damaged.\n")))
        << r.out.toStdString();

    r = verify({S("--series"), S("999")});
    // A series that does not exist is a failed command, with its message on standard error, and so
    // differs from code 9, which reports findings.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains(S("holds no series 999"))) << r.err.toStdString();
}

// The serial link's reply record holds the bytes elsewhere than the USB one's.
TEST_P(CliArchiveOpenTest, VerifyRebuildsWhatTheSerialLinkDelivered) {
    emulator::PtyEmulator& com = *com_;
    // The download command names no link, so the stored settings choose it. SetUp leaves them at
    // the USB logger; both have to be changed before the first download.
    settings::write(settings::kComKind, device::kKindRs232c);
    settings::write(settings::kComportNumber, 1);
    EmulatedLoggers::prefill(com, prefill('V', 50));
    downloadAgain();
    EmulatedLoggers::prefill(com, prefill('E', 20));
    downloadAgain();
    const CliResult r = verify();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The whole output is compared, so an extra remark on either download would fail too. 50
    // readings and 20 events make the 70 rows.
    EXPECT_EQ(r.outText(), S("2 series, 2 downloads, 70 rows rebuilt from their bytes: the archive matches its downloads.\n"));
}

TEST_P(CliArchiveOpenTest, AnImportedFileIsRebuiltWhileItLastsAndIsNoDamageWhenGone) {
    download('V', 60);
    const std::int64_t id = series().front().id;
    const QString ovs = out_.filePath(S("kept.ovs"));
    CliResult r = cli({S("archive"), S("export"), QString::number(id), S("-o"), ovs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = cli({S("archive"), S("import"), ovs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = verify();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The import counts as a second download but brings the same 60 readings, so the number of
    // rows stays at 60.
    EXPECT_TRUE(r.outText().endsWith(S("2 downloads, 60 rows rebuilt from their bytes: the archive matches its downloads.\n")))
        << r.out.toStdString();

    // The file changed since: said, its rows taken as they stand, and no damage of the archive.
    {
        // The inner block closes the file, and so flushes the added byte, before the tool's
        // process reads it.
        QFile f(ovs);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    }
    r = verify();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.outText().contains(S("the imported file %1 no longer matches its SHA-256").arg(ovs))) << r.out.toStdString();
    ASSERT_TRUE(QFile::remove(ovs));
    r = verify();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.outText().contains(S("the imported file %1 cannot be read").arg(ovs))) << r.out.toStdString();
}

// An archive made by the program's first schema gets the views and hashes on its next
// write, and keeps its rows: a download archived before has no hash to check.
TEST_P(CliArchiveOpenTest, AnArchiveOfTheFirstSchemaGetsTheViews) {
    download('V', 40);
    // Takes the archive back to version 1. The views go first, since a database refuses to drop a
    // column that a view still uses.
    const Ran down = sql(S("DROP VIEW readings_v1; DROP VIEW events_v1; DROP VIEW series_v1; "
                           "ALTER TABLE downloads DROP COLUMN bytes_sha256; UPDATE archive_schema SET version = 1"));
    ASSERT_TRUE(down.ok) << down.out.toStdString();
    clock_->advance(600);
    downloadAgain();
    const std::vector<QStringList> rows = view(S("count(*), min(raw)"), S("readings_v1"));
    ASSERT_EQ(rows.size(), 1u);
    // The 40 readings kept from before plus 600 / 60 = 10 new ones. The query itself succeeds only
    // if the download has made the view again.
    EXPECT_EQ(rows[0][0], S("50"));
    const CliResult r = verify();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.outText().startsWith(S("Series %1, download 1: archived without a SHA-256; rebuilt, but its bytes are "
                                         "not checked\n")
                                           .arg(series().front().id)))
        << r.out.toStdString();
    EXPECT_TRUE(r.outText().endsWith(S("50 rows rebuilt from their bytes: the archive matches its downloads.\n")))
        << r.out.toStdString();
}

// The names become part of the test's name, as in
// Databases/CliArchiveOpenTest.VerifyRebuildsWhatTheSerialLinkDelivered/SQLite, which lets a
// filter pick one database.
INSTANTIATE_TEST_SUITE_P(Databases, CliArchiveOpenTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL"; });

// Grafana's macros of the example's queries, as Grafana expands them for PostgreSQL, over
// a range that holds the series; whatever else is left is no SQL.
QString expanded(QString q, std::int64_t from, std::int64_t to, std::int64_t series) {
    // \1 is the column named in the macro: with 100 and 200, $__unixEpochFilter(unix_time) becomes
    // unix_time >= 100 AND unix_time <= 200. Column names of lower-case letters and underscores
    // are matched; another form stays as it is and is caught by the caller's check for '$'.
    q.replace(QRegularExpression(S("\\$__unixEpochFilter\\(([a-z_]+)\\)")), S("\\1 >= %1 AND \\1 <= %2").arg(from).arg(to));
    q.replace(S("$__unixEpochFrom()"), QString::number(from)).replace(S("$__unixEpochTo()"), QString::number(to));
    q.replace(S("$series"), QString::number(series));
    return q;
}

// Follows the documented setup from end to end: downloads into a new database, the role script,
// then the queries taken from the dashboard file itself, run as the user the data source file
// names. A change to the views, the role or either example file that breaks the others shows here.
TEST(CliArchiveGrafanaTest, TheExampleRunsAsTheReadOnlyRole) {
    ScopedConfig config;
    // The logger before any process starts (ThreadSanitizer, as above).
    auto clock = std::make_shared<emulator::ManualClock>(QDateTime::currentSecsSinceEpoch());
    EmulatedLoggers loggers{clock};
    emulator::PtyEmulator& usb = loggers.usb();
    PgCluster* pg = cluster();
    ASSERT_NE(pg, nullptr);
    QString error;
    ASSERT_TRUE(pg->createDatabase(S("grafana"), &error)) << error.toStdString();
    CliCopy tool;
    for (const char kind : {'V', 'E'}) {
        EmulatedLoggers::prefill(usb, prefill(kind, 40));
        const CliResult r = runCli(tool, {S("download"), S("--archive"), pg->uri(S("grafana"))});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Run as the server's user, who may create roles, and after the downloads, so that the
    // archive's views are there already.
    Ran ran = psqlAs(PgCluster::user(), S("grafana"), {S("-f"), docs(S("archive-reader-role.sql"))});
    ASSERT_TRUE(ran.ok) << ran.out.toStdString();

    // The data source: valid YAML, through the role, of Grafana's PostgreSQL kind.
    ran = run(S("python3"), {S("-c"), S("import json, sys, yaml; print(json.dumps(yaml.safe_load(open(sys.argv[1]))))"),
                             docs(S("grafana/archive-datasource.yaml"))});
    ASSERT_TRUE(ran.ok) << ran.out.toStdString();
    const QJsonObject source = QJsonDocument::fromJson(ran.out.toUtf8()).object()[S("datasources")].toArray()[0].toObject();
    EXPECT_EQ(source[S("type")].toString(), S("postgres"));
    const QString role = source[S("user")].toString();
    EXPECT_EQ(role, S("archive_reader"));

    QFile file(docs(S("grafana/archive-dashboard.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError parse;
    const QJsonObject dashboard = QJsonDocument::fromJson(file.readAll(), &parse).object();
    ASSERT_EQ(parse.error, QJsonParseError::NoError) << parse.errorString().toStdString();
    QStringList queries;
    for (const QJsonValue v : dashboard[S("templating")].toObject()[S("list")].toArray()) {
        // Variables and panels refer to the data source by uid, so a uid changed in one of the two
        // files must be changed in the other.
        EXPECT_EQ(v[S("datasource")][S("uid")].toString(), source[S("uid")].toString());
        queries << v[S("query")].toString();
    }
    for (const QJsonValue panel : dashboard[S("panels")].toArray())
        for (const QJsonValue target : panel[S("targets")].toArray()) {
            EXPECT_EQ(target[S("datasource")][S("uid")].toString(), source[S("uid")].toString());
            queries << target[S("rawSql")].toString();
        }
    // Guards against loops that found nothing, as a missing key in Qt's JSON reads as an empty
    // array. Adding a panel or variable query to the dashboard means changing this number.
    ASSERT_EQ(queries.size(), 4);

    ran = psqlAs(role, S("grafana"), {S("-c"), S("SELECT series_id, kind, first_unix_time, last_unix_time FROM series_v1")});
    ASSERT_TRUE(ran.ok) << ran.out.toStdString();
    const std::vector<QStringList> all = rowsOf(ran);
    ASSERT_EQ(all.size(), 2u);
    // The query has no ORDER BY, so the sampled series is picked by its kind.
    const QStringList sampled = all[0][1] == S("E") ? all[1] : all[0];
    // An hour is added at both ends, so the first and last readings lie well inside the range.
    const std::int64_t from = sampled[2].toLongLong() - 3600;
    const std::int64_t to = sampled[3].toLongLong() + 3600;
    for (const QString& q : queries) {
        const QString sql = expanded(q, from, to, sampled[0].toLongLong());
        ASSERT_FALSE(sql.contains(u'$')) << sql.toStdString();
        ran = psqlAs(role, S("grafana"), {S("-c"), sql});
        ASSERT_TRUE(ran.ok) << sql.toStdString() << "\n" << ran.out.toStdString();
        EXPECT_FALSE(rowsOf(ran).empty()) << sql.toStdString();
    }
    // Nothing but the views: no table read, nothing written.
    for (const char* denied : {"SELECT count(*) FROM readings", "SELECT count(*) FROM downloads",
                               "CREATE TABLE notes (x int)"}) {
        // Run as the role from the data source file, whose reading of the views has just
        // succeeded, so a refusal here comes from its rights and not from a failed login.
        ran = psqlAs(role, S("grafana"), {S("-c"), S(denied)});
        EXPECT_FALSE(ran.ok) << denied;
        // Either refusal will do, as which one PostgreSQL reports depends on what it checks first.
        // The text comes from standard error, which run() adds to out on failure.
        EXPECT_TRUE(ran.out.contains(S("permission denied")) || ran.out.contains(S("read-only transaction")))
            << ran.out.toStdString();
    }
}

}  // namespace
