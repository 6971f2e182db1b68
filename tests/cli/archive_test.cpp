// SPDX-License-Identifier: GPL-3.0-or-later
// The archive through the tool: downloads from an emulated logger kept as one series,
// listed, exported and imported again; a download whose archive is out of reach.
#include "cli_runner.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <cfileovs/ovs_file.h>
#include <emulator/logger_clock.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

TEST_F(CliArchiveTest, ADownloadWhoseArchiveIsOutOfReachIsStillSaved) {
    EmulatedLoggers::prefill(loggers.usb(), readings(30, 60));
    // The socket directory is meant not to exist, so no connection can be made. The address
    // carries a password in order to check that messages leave it out.
    const QString server = S("postgresql://lab:Pa55word@/archive?host=/nonexistent-hxl-socket");
    CliResult r = runCli(tool, {S("download"), S("--archive"), server});
    // Losing the archive is not a failed download: the file is written, the status is 0 and the
    // user is told how to import it.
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
    // Covers both runs: the one with an unreachable archive must not have fallen back to the
    // default file either.
    EXPECT_FALSE(QFile::exists(archiveFile()));
    // Added later as the message says.
    r = runCli(tool, {S("archive"), S("import"), saved});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(list()[S("series")].toArray()[0].toObject()[S("samples")].toInt(), 30);
}

}  // namespace
