// SPDX-License-Identifier: GPL-3.0-or-later
// The archive through the tool: downloads from an emulated logger kept as one series,
// listed, exported and imported again; a download whose archive is out of reach.
#include "cli/qt_messages.h"
#include "cli_runner.h"
#include "engine/archive/archive_location.h"
#include "engine/archive/archiver.h"
#include "engine/platform/settings.h"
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
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// Sets only what differs between these tests: the number of readings, their spacing in seconds and
// the kind letter. The rest of the prefill keeps its defaults.
emulator::Prefill readings(std::uint32_t n, std::uint16_t interval, char kind = 'V') {
    emulator::Prefill p;
    p.readings = n;
    p.interval = interval;
    p.dataKind = kind;
    return p;
}

// A voltage file of n readings, interval seconds apart.
cfileovs::OvsFile ovsFile(const std::string& channelName, std::uint32_t interval, int n) {
    cfileovs::OvsFile f;
    f.channelNo = 1;
    f.channelName = channelName;
    f.interval = interval;
    f.unitText = "V";
    f.startTime = {2026, 3, 4, 10, 0, 0, -1, 0};
    for (int k = 0; k < n; ++k) f.values.push_back(std::int16_t(k));
    return f;
}

QString written(const cfileovs::OvsFile& f, const QString& path) {
    const auto bytes = cfileovs::encode(f);
    QFile w(path);
    EXPECT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return path;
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

// Each test gets its own configuration, copy of the tool and output directory, so archives and
// numbered download files do not carry over. The tests judge the tool by exit status, output and
// files.
class CliArchiveTest : public ::testing::Test {
protected:
    // Has to use EXPECT because ASSERT needs a void function. After bad JSON it returns an empty
    // object, and the caller's own checks on the series then fail too.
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
    // Declared before loggers, which is built from it; members are initialised in declaration
    // order. Tests let readings accrue by advancing this clock.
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
        // Each step adds 50 readings at 60 s, so the three runs meet 100, 150 and 200 readings.
        // The step after the last run adds readings that are never fetched, and the series stays
        // at 200.
        clock->advance(50 * 60);
    }
    const QJsonObject top = list();
    const QJsonArray series = top[S("series")].toArray();
    ASSERT_EQ(series.size(), 1) << QJsonDocument(top).toJson().toStdString();
    const QJsonObject s = series[0].toObject();
    // The runs brought 100, then the last hour, then all 200; times already stored are counted
    // once, which leaves 200 and not the sum.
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
    // One header line and 200 readings; the header is dropped before the times are compared.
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
    // Both files hold only times the series already has: one is the whole series, the other was
    // saved by a download above.
    r = runCli(tool, {S("archive"), S("import"), ovs, tool.filePath(S("HXL30-Untitled1.ovs"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), ovs + S(": series ") + id + S(", 0 new, 0 disagreeing\n") +
                               tool.filePath(S("HXL30-Untitled1.ovs")) + S(": series ") + id +
                               S(", 0 new, 0 disagreeing\n"));
    // An import counts as a download even if it adds nothing: three downloads and two imports make
    // five.
    EXPECT_EQ(list()[S("series")].toArray()[0].toObject()[S("downloads")].toInt(), 5);
}

TEST_F(CliArchiveTest, EventLogsMergeIntoOneEventSeries) {
    EmulatedLoggers::prefill(loggers.usb(), readings(40, 60, 'E'));
    // The clock stands still between the two runs, so the second brings the same 40 events and
    // must add none.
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

// The command that adds a download later, as the tool gives it.
QString importAdvice(const QString& archive, const QString& file) {
    return S("hxl30-cli archive import ") + (archive.isEmpty() ? QString() : S("--archive '") + archive + S("' ")) +
           u'\'' + file + u'\'';
}

TEST_F(CliArchiveTest, ADownloadWhoseArchiveIsOutOfReachIsStillSaved) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    const QString server = S("postgresql://lab:Pa55word@/archive?host=/nonexistent-hxl-socket");
    CliResult r = runCli(tool, {S("download"), S("--archive"), server});
    EXPECT_EQ(r.exitCode, 10) << r.err.toStdString();
    const QString saved = tool.filePath(S("HXL30-Untitled0.ovs"));
    EXPECT_EQ(r.outText(), saved + u'\n');
    EXPECT_TRUE(cfileovs::readOvsFile(saved.toStdString()));
    EXPECT_EQ(r.errText().count(S("not archived")), 1) << r.err.toStdString();
    // The location repeated, without the password, so the command adds it there.
    EXPECT_TRUE(r.errText().contains(
        importAdvice(S("postgresql://lab@/archive?host=/nonexistent-hxl-socket"), saved)))
        << r.err.toStdString();
    EXPECT_FALSE(r.errText().contains(S("Pa55word"))) << r.err.toStdString();
    EXPECT_EQ(r.errText().count(S("visible to every user")), 1) << "the password on the command line is warned of";
    // Switched off for one run: nothing goes to the default archive.
    r = runCli(tool, {S("download"), S("--no-archive")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(archiveFile()));
    // Added later as the message says (the default archive needs no --archive).
    r = runCli(tool, {S("archive"), S("import"), saved});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(list()[S("series")].toArray()[0].toObject()[S("samples")].toInt(), 30);
}

// -o FILE.csv: the data file is scratch. The archive names the CSV; when the archive does
// not take the download, the data file is kept first and the advice names that file.
TEST_F(CliArchiveTest, ACsvDownloadNamesAFileThatExists) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    const QString csv = out.filePath(S("readings.csv"));
    CliResult r = runCli(tool, {S("download"), S("-o"), csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray downloads = list()[S("downloads")].toArray();
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_EQ(downloads[0].toObject()[S("file")].toString(), csv);
    EXPECT_TRUE(tool.dataFiles().isEmpty()) << "no data file beside the CSV";

    const QString server = S("postgresql:///archive?host=/nonexistent-hxl-socket");
    r = runCli(tool, {S("download"), S("-o"), csv, S("--archive"), server});
    EXPECT_EQ(r.exitCode, 10) << r.err.toStdString();
    EXPECT_EQ(r.outText(), csv + u'\n');
    const QString kept = tool.filePath(S("HXL30-Untitled0.ovs"));
    ASSERT_TRUE(cfileovs::readOvsFile(kept.toStdString())) << r.err.toStdString();
    EXPECT_TRUE(r.errText().contains(importAdvice(server, kept))) << r.err.toStdString();
    EXPECT_FALSE(r.errText().contains(S("/HXL30.ovs"))) << "the scratch data file is no advice";
}

// Put there by hand: a stored location with a password is not used, and the local file
// does not take its place. The download stays saved; the archive commands refuse.
TEST_F(CliArchiveTest, AStoredLocationWithAPasswordArchivesNothing) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    const QByteArray location = "postgresql://lab:S3cret@/archive?host=/nonexistent-hxl-socket";
    ASSERT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser, settings::profileKey() + S("\\Archive"), S("Location"),
                                 REG_SZ, reinterpret_cast<const std::uint8_t*>(location.constData()),
                                 std::uint32_t(location.size())),
              0);
    CliResult r = runCli(tool, {S("download")});
    EXPECT_EQ(r.exitCode, 10) << r.err.toStdString();
    EXPECT_TRUE(r.errText().contains(S("holds a password"))) << r.err.toStdString();
    EXPECT_FALSE(r.errText().contains(S("S3cret"))) << r.err.toStdString();
    EXPECT_TRUE(cfileovs::readOvsFile(tool.filePath(S("HXL30-Untitled0.ovs")).toStdString()));
    EXPECT_FALSE(QFile::exists(archiveFile()));
    for (const QStringList& args : {QStringList{S("archive"), S("list")},
                                    QStringList{S("archive"), S("import"), tool.filePath(S("HXL30-Untitled0.ovs"))}}) {
        r = runCli(tool, args);
        EXPECT_EQ(r.exitCode, 5) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.errText().contains(S("holds a password"))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(archiveFile()));
}

// The key paths of a JSON value: "a", "a.b", and "a[].b" for the objects of an array.
void keyPaths(const QJsonValue& v, const QString& prefix, QStringList& out) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString path = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
            out << path;
            keyPaths(it.value(), path, out);
        }
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray()) keyPaths(item, prefix + S("[]"), out);
    }
}

// The keys the "| key | value |" table under a section of docs/hxl30-cli.md names.
QStringList documentedKeys(const QString& heading) {
    QFile doc(S(HXL_SOURCE_DIR "/docs/hxl30-cli.md"));
    EXPECT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    qsizetype at = text.indexOf(heading);
    at = text.indexOf(S("| key | value |"), at);
    EXPECT_GE(at, 0) << heading.toStdString();
    QStringList keys;
    const QRegularExpression name(S("`([^`]+)`"));
    for (const QString& row : text.mid(at).split(u'\n').mid(2)) {
        if (!row.startsWith(S("| `"))) break;
        for (auto it = name.globalMatch(row.section(u'|', 1, 1)); it.hasNext();) keys << it.next().captured(1);
    }
    return keys;
}

// Every key a command's JSON has is documented (itself, or as part of a value the
// documentation describes whole), and every documented key is there; all camelCase.
void expectDocumented(const QByteArray& json, const QString& heading) {
    QStringList paths;
    keyPaths(QJsonDocument::fromJson(json).object(), {}, paths);
    paths.removeDuplicates();
    ASSERT_FALSE(paths.isEmpty()) << json.toStdString();
    const QStringList documented = documentedKeys(heading);
    for (const QString& path : paths) {
        bool covered = false;
        for (const QString& d : documented)
            covered = covered || path == d || path.startsWith(d + u'.') || d.startsWith(path + u'.') ||
                      d.startsWith(path + S("[]."));
        EXPECT_TRUE(covered) << heading.toStdString() << ": " << path.toStdString() << " is not documented";
        EXPECT_FALSE(path.contains(u'_')) << path.toStdString();
    }
    for (const QString& d : documented)
        EXPECT_TRUE(paths.contains(d)) << heading.toStdString() << ": " << d.toStdString() << " is documented, not output";
}

TEST_F(CliArchiveTest, EveryJsonKeyIsDocumented) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    const CliResult download = runCli(tool, {S("download")});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    const CliResult info = runCli(tool, {S("info"), S("--json")});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    expectDocumented(info.out, S("## Reading the settings: `info`"));
    const CliResult listed = runCli(tool, {S("archive"), S("list"), S("--json")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    expectDocumented(listed.out, S("## The recording archive: `archive`"));
}

TEST_F(CliArchiveTest, ExportToStandardOutputIsTheCsvAndTabCompletesSeriesIds) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    ASSERT_EQ(runCli(tool, {S("download")}).exitCode, 0);
    const QString id = QString::number(list()[S("series")].toArray()[0].toObject()[S("id")].toInteger());
    const QString csv = out.filePath(S("series.csv"));
    ASSERT_EQ(runCli(tool, {S("archive"), S("export"), id, S("-o"), csv}).exitCode, 0);
    const CliResult piped = runCli(tool, {S("archive"), S("export"), id, S("-o"), S("-")});
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(piped.out, f.readAll());
    EXPECT_FALSE(QFile::exists(S("-")));

    // archive export <TAB>: the ids, with their titles while more than one matches.
    const QString other = written(ovsFile("FIELD / PUMP", 10, 20), out.filePath(S("pump.ovs")));
    ASSERT_EQ(runCli(tool, {S("archive"), S("import"), other}).exitCode, 0);
    auto complete = [&](const QStringList& words) {
        QStringList quoted;
        for (const QString& w : words) quoted << u'\'' + w + u'\'';
        QProcess bash;
        bash.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        bash.start(S("bash"), {S("-c"), S("source '%1'\nCOMP_WORDS=(%2)\nCOMP_CWORD=%3\n_hxl30_cli\n"
                                        "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                         .arg(S(HXL_CLI_COMPLETION), quoted.join(u' '))
                                         .arg(words.size() - 1)});
        EXPECT_TRUE(bash.waitForFinished(20000));
        return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    QStringList both = complete({tool.path(), S("archive"), S("export"), S("")});
    both.sort();
    ASSERT_EQ(both.size(), 2) << both.join(u'|').toStdString();
    EXPECT_TRUE(both[0].startsWith(id + S("  (PLANT-A / UNIT-01, ")) && both[0].contains(S(" every 60 s"))) << both[0].toStdString();
    EXPECT_TRUE(both[1].contains(S("(FIELD / PUMP, ")) && both[1].contains(S(" every 10 s, from "))) << both[1].toStdString();
    EXPECT_EQ(complete({tool.path(), S("archive"), S("export"), id}), QStringList{id});
    // --archive on the line is the archive asked.
    EXPECT_TRUE(complete({tool.path(), S("archive"), S("export"), S("--archive"), out.filePath(S("none.sqlite")), S("")})
                    .isEmpty());
}

// A data file the reader refuses is status 5 from every command; one that cannot be read
// at all, 1. A name that is not UTF-8 cannot be opened through Qt, and is refused by name.
TEST_F(CliArchiveTest, OneStatusPerCauseForEveryCommandThatReadsAFile) {
    QFile damaged(out.filePath(S("damaged.ovs")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(200, 'x'));
    damaged.close();
    const QString missing = out.filePath(S("missing.ovs"));
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{S("archive"), S("import"), damaged.fileName()}, 5},
        {{S("export"), damaged.fileName(), S("--csv")}, 5},
        {{S("archive"), S("import"), missing}, 1},
        {{S("export"), missing, S("--csv")}, 1},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(tool, c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // QProcess passes arguments as UTF-8: the Latin-1 name goes through a shell variable.
    p.setProgram(S("/bin/sh"));
    p.setArguments({S("-c"), S("exec \"$0\" archive import \"$(printf 'caf\\351.ovs')\""), tool.path()});
    p.start();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("'caf\\xE9.ovs' is not UTF-8"));
}

// A channel name the archive took from a file in another encoding can be longer than a
// .ovs file holds once in UTF-8: the series is exported all the same, under the name cut
// to fit, and that file imports again.
TEST_F(CliArchiveTest, AChannelNameTooLongForAnOvsFileIsExportedCutToFit) {
    // 32 bytes, half of them Latin-1
    const cfileovs::OvsFile f = ovsFile(std::string(16, 'a') + std::string(16, '\xe4'), 60, 50);
    const QString file = written(f, out.filePath(S("latin1.ovs")));
    ASSERT_EQ(runCli(tool, {S("archive"), S("import"), file}).exitCode, 0);
    const QString id = QString::number(list()[S("series")].toArray()[0].toObject()[S("id")].toInteger());
    const QString exported = out.filePath(S("again.ovs"));
    const CliResult r = runCli(tool, {S("archive"), S("export"), id, S("-o"), exported});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.errText().contains(S("the file names it"))) << r.err.toStdString();
    const cfileovs::ReadResult again = cfileovs::readOvsFile(exported.toStdString());
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(again.file->values, f.values);
    EXPECT_LE(again.file->channelName.size(), 32u);
    EXPECT_EQ(again.file->channelName.substr(0, 16), std::string(16, 'a'));
}

// The advice's location: every password form libpq takes comes out, the rest stays.
TEST(CliArchiveAdvice, TheLocationIsRepeatedWithoutItsPassword) {
    struct Case {
        const char* given;
        const char* repeated;
    };
    const Case cases[] = {
        {"postgresql://lab:Pa55@db.lab/archive", "postgresql://lab@db.lab/archive"},
        {"postgresql://lab:Pass@Word89@/db", "postgresql://lab@/db"},
        {"postgres://:secret@host/db?sslmode=require", "postgres://host/db?sslmode=require"},
        {"postgresql://lab@host/db?password=x1&sslmode=require", "postgresql://lab@host/db?sslmode=require"},
        {"postgresql://host/db", "postgresql://host/db"},
        {"host=db dbname=archive password=secret user=lab", "host=db dbname=archive user=lab"},
        {"password='Lab;Pw\\'x#1' service=lab", "service=lab"},
        {"service=lab password = 'a b'", "service=lab"},
        {"/data/archive.sqlite", "/data/archive.sqlite"},
    };
    for (const Case& c : cases) {
        const QString repeated = archive::withoutPassword(S(c.given));
        EXPECT_EQ(repeated, S(c.repeated)) << c.given;
        EXPECT_FALSE(archive::hasPassword(repeated)) << c.given;
    }
    EXPECT_EQ(archive::shellQuoted(S("it's $HOME")), S("'it'\\''s $HOME'"));
}

// Qt SQL's own warnings once the server is gone: one line in the tool's words, not Qt's.
TEST(CliQtMessages, QtSqlWarningsBecomeOneLine) {
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    cli::RouteQtMessages(err);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), S("never-opened"));
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec(S("SELECT 1")));
        EXPECT_FALSE(q.exec(S("SELECT 2")));
    }
    QSqlDatabase::removeDatabase(S("never-opened"));
    qInstallMessageHandler(nullptr);
    std::rewind(err);
    QByteArray text;
    for (int c; (c = std::fgetc(err)) != EOF;) text += char(c);
    std::fclose(err);
    EXPECT_EQ(text, QByteArray("hxl30-cli: ") + cli::kDatabaseLost + '\n');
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
    // The tool where nobody may run it: the build tree may lie in a folder of root's alone.
    const QString cli = out.filePath(S("hxl30-cli"));
    ASSERT_TRUE(QFile::copy(cliPath(), cli));
    ASSERT_TRUE(QFile::setPermissions(cli, browse));
    const auto run = [&](const QStringList& args) {
        QStringList argv{S("env"), S("HOME=") + out.filePath(S("home")), S("XDG_CONFIG_HOME=") + out.filePath(S("home")),
                         S("XDG_DATA_HOME=") + out.filePath(S("home")), cli};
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
