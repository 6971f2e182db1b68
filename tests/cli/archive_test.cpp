// SPDX-License-Identifier: GPL-3.0-or-later
// The archive through the tool: downloads from an emulated logger kept as one series,
// listed, exported and imported again; a download whose archive is out of reach.
#include "cli_runner.h"
#include "support/emulated_loggers.h"
#include "support/pg_cluster.h"
#include "support/scoped_config.h"

#include "engine/download/data_files.h"

#include <cfileovs/ovs_file.h>
#include <emulator/logger_clock.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <memory>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

emulator::Prefill readings(std::uint32_t n, std::uint16_t interval, char kind = 'V') {
    emulator::Prefill p;
    p.readings = n;
    p.interval = interval;
    p.dataKind = kind;
    return p;
}

// A .ovs file of n readings, one a minute.
QString bigOvs(const QString& path, std::size_t n) {
    std::vector<std::int16_t> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = std::int16_t(k % 2000);
    download::OvsChannel c;
    c.channelName = "Big      / File    ";
    c.interval = 60;
    c.startTime = 1'600'000'000;
    c.unitText = "V";
    c.values = values;
    QString error;
    EXPECT_TRUE(download::WriteOvsFileAt(path, c, &error)) << error.toStdString();
    return path;
}

// A tool built with ThreadSanitizer takes a second more to end its process.
#if defined(__SANITIZE_THREAD__)
constexpr qint64 kEndsWithinMs = 3000;
#else
constexpr qint64 kEndsWithinMs = 1000;
#endif

// Ctrl+C once the tool is at work: it ends within a second, with status 130.
CliResult interrupted(QProcess& p, int afterMs) {
    QThread::msleep(afterMs);
    EXPECT_EQ(p.state(), QProcess::Running) << "the command ended before Ctrl+C";
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), SIGINT);
    CliResult r = finishCli(p, 10000);
    EXPECT_LT(t.elapsed(), kEndsWithinMs) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 130) << r.err.toStdString();
    return r;
}

class CliArchiveTest : public ::testing::Test {
protected:
    QJsonObject list() {
        const CliResult r = runCli(tool, {S("archive"), S("list"), S("--json")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << r.out.toStdString();
        return doc.object();
    }
    QString archiveFile() const { return config.dataDir() + S("/HXL-30/archive.sqlite"); }

    ScopedConfig config;
    CliCopy tool;
    QTemporaryDir out;
    std::shared_ptr<emulator::ManualClock> clock =
        std::make_shared<emulator::ManualClock>(QDateTime::currentSecsSinceEpoch());
    EmulatedLoggers loggers{clock};
};

TEST_F(CliArchiveTest, OverlappingDownloadsAreOneSeriesWithEveryTimeOnce) {
    EmulatedLoggers::prefill(loggers.usb(), readings(100, 60));
    // All data, then the last hour 50 readings later, then all data 50 readings later.
    for (const QStringList& args : {QStringList{S("download")}, QStringList{S("download"), S("--last"), S("1h")},
                                    QStringList{S("download")}}) {
        const CliResult r = runCli(tool, args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.errText(), S("Communication was completed correctly.\n"));
        clock->advance(50 * 60);
    }
    const QJsonObject top = list();
    const QJsonArray series = top[S("series")].toArray();
    ASSERT_EQ(series.size(), 1) << QJsonDocument(top).toJson().toStdString();
    const QJsonObject s = series[0].toObject();
    EXPECT_EQ(s[S("samples")].toInt(), 200);
    EXPECT_EQ(s[S("downloads")].toInt(), 3);
    EXPECT_EQ(s[S("disagreements")].toInt(), 0);
    EXPECT_EQ(s[S("kind")].toString(), S("V"));
    EXPECT_EQ(s[S("interval")].toInt(), 60);
    const QDateTime first = QDateTime::fromString(s[S("first")].toString(), Qt::ISODate);
    const QDateTime last = QDateTime::fromString(s[S("last")].toString(), Qt::ISODate);
    ASSERT_TRUE(first.isValid() && last.isValid());
    EXPECT_EQ(first.secsTo(last), 199 * 60);
    EXPECT_EQ(top[S("downloads")].toArray().size(), 3);

    // The CSV: one row per grid point, 60 s apart, none repeated and none missing.
    const QString csv = out.filePath(S("series.csv"));
    const QString id = QString::number(s[S("id")].toInteger());
    CliResult r = runCli(tool, {S("archive"), S("export"), id, S("-o"), csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split(S("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 201);
    lines.removeFirst();
    QDateTime previous;
    for (const QString& line : lines) {
        const QDateTime t = QDateTime::fromString(line.section(u',', 0, 0), Qt::ISODate);
        ASSERT_TRUE(t.isValid()) << line.toStdString();
        if (previous.isValid()) {
            ASSERT_EQ(previous.secsTo(t), 60) << line.toStdString();
        }
        previous = t;
    }

    // The whole series as a data file, and that file imported again adds nothing.
    const QString ovs = out.filePath(S("series.ovs"));
    r = runCli(tool, {S("archive"), S("export"), id, S("-o"), ovs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const cfileovs::ReadResult file = cfileovs::readOvsFile(ovs.toStdString());
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(file.file->values.size(), 200u);
    r = runCli(tool, {S("archive"), S("import"), ovs, tool.filePath(S("HXL30-Untitled1.ovs"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), ovs + S(": series ") + id + S(", 0 new, 0 disagreeing\n") +
                               tool.filePath(S("HXL30-Untitled1.ovs")) + S(": series ") + id +
                               S(", 0 new, 0 disagreeing\n"));
    EXPECT_EQ(list()[S("series")].toArray()[0].toObject()[S("downloads")].toInt(), 5);
}

TEST_F(CliArchiveTest, EventLogsMergeIntoOneEventSeries) {
    EmulatedLoggers::prefill(loggers.usb(), readings(40, 60, 'E'));
    for (int n = 0; n < 2; ++n) {
        const CliResult r = runCli(tool, {S("download")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QJsonArray series = list()[S("series")].toArray();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].toObject()[S("kind")].toString(), S("E"));
    EXPECT_EQ(series[0].toObject()[S("samples")].toInt(), 40);
    EXPECT_EQ(series[0].toObject()[S("downloads")].toInt(), 2);
}

TEST_F(CliArchiveTest, ADownloadWhoseArchiveIsOutOfReachIsStillSaved) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    const QString server = S("postgresql://lab:Pa55word@/archive?host=/nonexistent-hxl-socket");
    CliResult r = runCli(tool, {S("download"), S("--archive"), server});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString saved = tool.filePath(S("HXL30-Untitled0.ovs"));
    EXPECT_EQ(r.outText(), saved + u'\n');
    EXPECT_TRUE(cfileovs::readOvsFile(saved.toStdString()));
    EXPECT_EQ(r.errText().count(S("not archived")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.errText().contains(S("hxl30-cli archive import \"%1\"").arg(saved))) << r.err.toStdString();
    EXPECT_FALSE(r.errText().contains(S("Pa55word"))) << r.err.toStdString();
    // Switched off for one run: nothing goes to the default archive.
    r = runCli(tool, {S("download"), S("--no-archive")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(archiveFile()));
    // Added later as the message says.
    r = runCli(tool, {S("archive"), S("import"), saved});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(list()[S("series")].toArray()[0].toObject()[S("samples")].toInt(), 30);
}

// One decoding of the logger's names everywhere; a moisture file imported before the
// download of its recording is the same series (its pulse state says "W", the header "w").
TEST_F(CliArchiveTest, NamesBeyondAsciiAndAMoistureFileImportedBeforeItsDownloadAreOneSeries) {
    emulator::Prefill p = readings(100, 60, 'w');
    p.group = "Läb";
    p.unit = "Mü/1";
    EmulatedLoggers::prefill(loggers.usb(), p);
    CliResult r = runCli(tool, {S("download"), S("--no-archive")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = runCli(tool, {S("archive"), S("import"), tool.filePath(S("HXL30-Untitled0.ovs"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    clock->advance(50 * 60);
    r = runCli(tool, {S("download")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray series = list()[S("series")].toArray();
    ASSERT_EQ(series.size(), 1);
    const QJsonObject s = series[0].toObject();
    EXPECT_EQ(s[S("group")].toString(), S("Läb"));
    EXPECT_EQ(s[S("unit")].toString(), S("Mü/1"));
    EXPECT_NE(s[S("model")].toInt(), 0);
    EXPECT_EQ(s[S("samples")].toInt(), 150);
    EXPECT_EQ(s[S("downloads")].toInt(), 2);
    r = runCli(tool, {S("archive"), S("list")});
    EXPECT_TRUE(r.outText().contains(S("Logger Läb / Mü/1 ("))) << r.out.toStdString();
}

// list and export open an archive that exists, read-only; nothing is made for them.
TEST_F(CliArchiveTest, ReadingCommandsNeedAnArchiveThatExistsAndMakeNothing) {
    ASSERT_TRUE(QFile::link(S("/dev/null"), out.filePath(S("null.sqlite"))));
    const QStringList names{out.filePath(S("new.sqlite")), out.filePath(S("no/such/dir/a.sqlite")),
                            S("sqlite://") + out.filePath(S("x")), out.filePath(S("null.sqlite")), S("/dev/zero")};
    for (const QString& name : names) {
        for (const QStringList& command : {QStringList{S("list")}, QStringList{S("export"), S("1"), S("-o"), out.filePath(S("a.csv"))}}) {
            const CliResult r = runCli(tool, QStringList{S("archive"), S("--archive"), name} + command);
            EXPECT_EQ(r.exitCode, 1) << name.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.errText().contains(QString(name).remove(S("sqlite:")))) << r.err.toStdString();
        }
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{S("null.sqlite")});
    EXPECT_FALSE(QFile::exists(S("/dev/null-journal")) || QFile::exists(S("/dev/zero-journal")));
    EXPECT_FALSE(QFile::exists(archiveFile()));
}

TEST_F(CliArchiveTest, ADamagedArchiveEndsListAndExportWithStatus9) {
    EmulatedLoggers::prefill(loggers.usb(), readings(100, 60));
    ASSERT_EQ(runCli(tool, {S("download")}).exitCode, 0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), S("raw"));
        db.setDatabaseName(archiveFile());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(S("DELETE FROM readings WHERE t = (SELECT MAX(t) FROM readings)")));
    }
    QSqlDatabase::removeDatabase(S("raw"));
    CliResult r = runCli(tool, {S("archive"), S("list")});
    EXPECT_EQ(r.exitCode, 9) << r.err.toStdString();
    EXPECT_TRUE(r.errText().contains(S("damaged"))) << r.err.toStdString();
    r = runCli(tool, {S("archive"), S("export"), S("1"), S("-o"), out.filePath(S("a.csv"))});
    EXPECT_EQ(r.exitCode, 9) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(S("a.csv"))));
}

// Ctrl+C in a long import, and while another connection holds the file: status 130 within a
// second, and nothing of the unfinished import in the archive.
TEST_F(CliArchiveTest, CtrlCEndsAnImportAtOnceAndKeepsNothingOfIt) {
    const QString big = bigOvs(out.filePath(S("big.ovs")), 5'000'000);
    const QString archive = out.filePath(S("a.sqlite"));
    QProcess p;
    startCli(p, {S("archive"), S("--archive"), archive, S("import"), big}, {}, tool.path());
    interrupted(p, 1500);
    // Held by another connection: the import waits for it until Ctrl+C.
    QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), S("holder"));
    {
        db.setDatabaseName(archive);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(S("SELECT COUNT(*) FROM series")) && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt(), 0);
        q.finish();
        ASSERT_TRUE(q.exec(S("BEGIN IMMEDIATE")));
        QProcess waiting;
        startCli(waiting, {S("archive"), S("--archive"), archive, S("import"), tool.filePath(S("none.ovs")), big}, {},
                 tool.path());
        interrupted(waiting, 1500);
        q.exec(S("ROLLBACK"));
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(S("holder"));
}

// The same against a server: a backend stopped with SIGSTOP, a lock held by another session.
TEST_F(CliArchiveTest, CtrlCEndsArchiveCommandsOnAServerThatDoesNotAnswer) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    PgCluster pg;
    QString error;
    ASSERT_TRUE(pg.start(&error)) << error.toStdString();
    const QString uri = pg.uri() + S("&application_name=hxlcli");
    const QString big = bigOvs(out.filePath(S("big.ovs")), 2'000'000);
    const QString small = bigOvs(out.filePath(S("small.ovs")), 10);
    ASSERT_EQ(runCli(tool, {S("archive"), S("--archive"), uri, S("import"), small}).exitCode, 0);
    QSqlDatabase db = QSqlDatabase::addDatabase(S("QPSQL"), S("watcher"));
    {
        db.setHostName(pg.socketDir());
        db.setUserName(PgCluster::user());
        db.setDatabaseName(PgCluster::database());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        QProcess p;
        startCli(p, {S("archive"), S("--archive"), uri, S("import"), big}, {}, tool.path());
        qint64 backend = 0;
        for (int i = 0; i < 500 && !backend; ++i) {
            if (q.exec(S("SELECT pid FROM pg_stat_activity WHERE application_name = 'hxlcli' AND state = 'active'")) && q.next())
                backend = q.value(0).toLongLong();
            else QThread::msleep(10);
        }
        ASSERT_NE(backend, 0);
        ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
        interrupted(p, 300);
        ::kill(pid_t(backend), SIGCONT);

        ASSERT_TRUE(q.exec(S("BEGIN")));
        ASSERT_TRUE(q.exec(S("LOCK TABLE series IN ACCESS EXCLUSIVE MODE")));
        QProcess lister;
        startCli(lister, {S("archive"), S("--archive"), uri, S("list")}, {}, tool.path());
        interrupted(lister, 1500);
        ASSERT_TRUE(q.exec(S("ROLLBACK")));
        // The stopped import left nothing: only the small file's series.
        for (int i = 0; i < 200; ++i) {
            if (q.exec(S("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = 'hxlcli'")) && q.next() &&
                q.value(0).toInt() == 0)
                break;
            QThread::msleep(20);
        }
        ASSERT_TRUE(q.exec(S("SELECT COUNT(*), SUM(samples) FROM series")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 10);

        // A download whose archive step waits for a lock, its backend then stopped: the
        // file is saved, and Ctrl+C still ends the tool within a second.
        ASSERT_TRUE(q.exec(S("BEGIN")));
        ASSERT_TRUE(q.exec(S("LOCK TABLE loggers IN ACCESS EXCLUSIVE MODE")));
        QProcess download;
        startCli(download, {S("download"), S("--archive"), uri}, {}, tool.path());
        backend = 0;
        for (int i = 0; i < 1000 && !backend; ++i) {
            q.exec(S("SELECT pg_stat_clear_snapshot()"));  // a transaction's view of the activity is fixed
            if (q.exec(S("SELECT pid FROM pg_stat_activity WHERE application_name = 'hxlcli' AND wait_event_type = 'Lock'")) &&
                q.next())
                backend = q.value(0).toLongLong();
            else QThread::msleep(10);
        }
        ASSERT_NE(backend, 0);
        ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
        interrupted(download, 300);
        ::kill(pid_t(backend), SIGCONT);
        ASSERT_TRUE(q.exec(S("ROLLBACK")));
        EXPECT_TRUE(cfileovs::readOvsFile(tool.filePath(S("HXL30-Untitled0.ovs")).toStdString()));
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(S("watcher"));
}

// A file and folder this user may not write: listed and exported, and an import says why
// it cannot write. (Under root, which may write anything, the tool runs as nobody.)
TEST_F(CliArchiveTest, AReadOnlyArchiveIsListedAndExportedAndAWriteSaysWhy) {
    EmulatedLoggers::prefill(loggers.usb(), readings(100, 60));
    ASSERT_EQ(runCli(tool, {S("download")}).exitCode, 0);
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions browse = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(out.path(), all));
    ASSERT_TRUE(QDir(out.path()).mkpath(S("ro")) && QDir(out.path()).mkpath(S("home")));
    ASSERT_TRUE(QFile::setPermissions(out.filePath(S("home")), all));
    const QString archive = out.filePath(S("ro/a.sqlite"));
    ASSERT_TRUE(QFile::copy(archiveFile(), archive));
    ASSERT_TRUE(QFile::setPermissions(archive, readOnly));
    ASSERT_TRUE(QFile::setPermissions(out.filePath(S("ro")), browse));
    const QString data = tool.filePath(S("HXL30-Untitled0.ovs"));
    ASSERT_TRUE(QFile::copy(data, out.filePath(S("home/x.ovs"))));
    const auto run = [&](const QStringList& args) {
        QStringList argv{S("env"), S("HOME=") + out.filePath(S("home")), S("XDG_CONFIG_HOME=") + out.filePath(S("home")),
                         S("XDG_DATA_HOME=") + out.filePath(S("home")), cliPath()};
        argv += args;
        if (::geteuid() == 0)
            argv = QStringList{S("setpriv"), S("--reuid=nobody"), S("--regid=nogroup"), S("--clear-groups"), S("--")} + argv;
        QProcess p;
        p.start(argv.front(), argv.mid(1));
        EXPECT_TRUE(p.waitForFinished(60000));
        return CliResult{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    };
    CliResult r = run({S("archive"), S("--archive"), archive, S("list"), S("--json")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.outText().contains(S("\"samples\": 100"))) << r.out.toStdString();
    r = run({S("archive"), S("--archive"), archive, S("export"), S("1"), S("-o"), out.filePath(S("home/a.csv"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath(S("home/a.csv"))));
    r = run({S("archive"), S("--archive"), archive, S("import"), out.filePath(S("home/x.ovs"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains(S("read-only"))) << r.err.toStdString();
    EXPECT_EQ(QDir(out.filePath(S("ro"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{S("a.sqlite")});
    QFile::setPermissions(out.filePath(S("ro")), all);
}

}  // namespace
