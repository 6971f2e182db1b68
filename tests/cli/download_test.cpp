// SPDX-License-Identifier: GPL-3.0-or-later
// download and export run as the built tool against emulated loggers, each test with the
// tool in a program directory of its own where its automatic files go.
#include "cli/cli_app.h"
#include "cli/terminal_messages.h"
#include "cli/terminal_progress.h"
#include "cli_runner.h"
#include "engine/device/comm_state.h"
#include "engine/download/data_files.h"
#include "engine/download/data_folder_notice.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <cfileovs/ovs_file.h>
#include <cfileugd/ugd_file.h>
#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <csignal>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The defaults give voltage readings one minute apart, so n readings cover n minutes. The kind 'E'
// makes the logger hold an event log instead.
emulator::Prefill readings(std::uint32_t n, std::uint16_t interval = 60, char kind = 'V') {
    emulator::Prefill p;
    p.readings = n;
    p.interval = interval;
    p.dataKind = kind;
    return p;
}

// A file that cannot be opened gives an empty array, the same as an empty file. A test that
// compares two files this way must also check that there is content, as the CSV test does with its
// line count.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so the emulated loggers go first, while the output
// folder, the tool's directory and the configuration still exist. A new member that the loggers
// depend on belongs above them.
class CliDownloadTest : public ::testing::Test {
protected:
    // The returned reference lets a test fill the logger, inject faults or watch its requests
    // after attaching it.
    emulator::PtyEmulator& attach(bool usb, emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        return usb ? loggers.usb(cfg) : loggers.serial(cfg);
    }
    QString out(const char* name) const { return outDir.filePath(S(name)); }

    ScopedConfig config;
    CliCopy tool;
    QTemporaryDir outDir;
    EmulatedLoggers loggers;
};

// One link per test: a thread sanitizer run allows no emulator started after the first
// run of the tool.
class CliDownloadLinkTest : public CliDownloadTest, public ::testing::WithParamInterface<bool> {};
// The parameter is handed to attach as its usb argument: true is USB, false is serial. The lambda
// turns it into the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Links, CliDownloadLinkTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Usb" : "Serial"); });

TEST_P(CliDownloadLinkTest, AutomaticNamesCountOnAsThePageDoes) {
    EmulatedLoggers::prefill(attach(GetParam()), readings(100));
    // The first file stays in place, so the second run has to move on from Untitled0 to Untitled1.
    // It must again deliver all 100 readings, which shows that a download does not clear the
    // logger.
    for (int n = 0; n < 2; ++n) {
        const CliResult r = runCli(tool, {S("download")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString path = tool.filePath(QStringLiteral("HXL30-Untitled%1.ovs").arg(n));
        EXPECT_EQ(r.outText(), path + u'\n');
        EXPECT_EQ(r.errText(), S("Communication was completed correctly.\n"));
        const cfileovs::ReadResult file = cfileovs::readOvsFile(path.toStdString());
        ASSERT_TRUE(file) << file.error;
        EXPECT_EQ(file.file->values.size(), 100u);
        EXPECT_EQ(file.file->interval, 60u);
    }
    EXPECT_EQ(tool.dataFiles(), (QStringList{S("HXL30-Untitled0.ovs"), S("HXL30-Untitled1.ovs")}));
}

TEST_F(CliDownloadTest, LastHoursAndDaysOverThePortOfTheCommandLine) {
    EmulatedLoggers::prefill(attach(false), readings(3000));
    settings::write(settings::kComKind, device::kKindUsb);  // the stored link is not the logger's
    struct Case {
        const char* last;
        std::size_t values;
    };
    // With one reading a minute, 2h is 2 x 60 = 120 values and 1d is 24 x 60 = 1440. Zero means no
    // limit, and a span longer than the recording gives all 3000 values instead of an error.
    const Case cases[] = {{"2h", 120}, {"1d", 1440}, {"0h", 3000}, {"99999d", 3000}};
    for (const Case& c : cases) {
        // Each pass writes to the same path, so from the second one on an existing -o file has to
        // be replaced. The differing counts would expose a file left over from the pass before.
        const QString path = out("last.ovs");
        const CliResult r =
            runCli(tool, {S("download"), S("--port"), S("COM1"), S("--last"), S(c.last), S("-o"), path});
        ASSERT_EQ(r.exitCode, 0) << c.last << r.err.toStdString();
        const cfileovs::ReadResult file = cfileovs::readOvsFile(path.toStdString());
        ASSERT_TRUE(file) << file.error;
        EXPECT_EQ(file.file->values.size(), c.values) << c.last;
    }
    // The port option holds for the one run only; the stored link stays as it was.
    EXPECT_EQ(settings::read(settings::kComKind), device::kKindUsb);
    EXPECT_TRUE(tool.dataFiles().isEmpty());
}

TEST_F(CliDownloadTest, CsvOfADownloadIsTheExportOfItsFileAndLeavesNoDataFile) {
    emulator::PtyEmulator& emu = attach(true);
    EmulatedLoggers::prefill(emu, readings(500));
    const CliResult viaFile = runCli(tool, {S("download"), S("-o"), out("data.ovs")});
    ASSERT_EQ(viaFile.exitCode, 0) << viaFile.err.toStdString();
    const CliResult exported = runCli(tool, {S("export"), out("data.ovs"), S("--csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.outText(), out("data.csv") + u'\n');
    const CliResult direct = runCli(tool, {S("download"), S("-o"), out("direct.csv")});
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    EXPECT_EQ(direct.outText(), out("direct.csv") + u'\n');

    const QByteArray csv = fileBytes(out("direct.csv"));
    EXPECT_EQ(csv, fileBytes(out("data.csv")));
    const CliResult piped = runCli(tool, {S("export"), out("data.ovs"), S("--csv"), S("-o"), S("-")});
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, csv);
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_EQ(lines.size(), 502);  // heading, 500 rows, nothing after the last CRLF
    // The viewers' heading: the zone of the local times, the names without their padding.
    const QByteArray zone = "Local time (UTC" + lines[1].mid(19, 6) + ") [MM/dd/yyyy HH:mm:ss]";
    EXPECT_EQ(lines[0], "Time [ISO 8601]," + zone + ",PLANT-A / UNIT-01 [V]\r");
    EXPECT_TRUE(tool.dataFiles().isEmpty());
    EXPECT_EQ(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // The same table as a workbook, from the download and from the file.
    const CliResult book = runCli(tool, {S("download"), S("-o"), out("direct.xlsx")});
    ASSERT_EQ(book.exitCode, 0) << book.err.toStdString();
    EXPECT_TRUE(fileBytes(out("direct.xlsx")).startsWith("PK\x03\x04"));
    const CliResult fromFile = runCli(tool, {S("export"), out("data.ovs"), S("--xlsx")});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.outText(), out("data.xlsx") + u'\n');
    EXPECT_TRUE(fileBytes(out("data.xlsx")).startsWith("PK\x03\x04"));
    // A name that says one format while the option says the other is refused.
    EXPECT_EQ(runCli(tool, {S("export"), out("data.ovs"), S("--csv"), S("-o"), out("x.xlsx")}).exitCode, 2);
    EXPECT_EQ(runCli(tool, {S("export"), out("data.ovs")}).exitCode, 2);
    for (const char* name : {"direct.xlsx", "data.xlsx"}) QFile::remove(out(name));

    // An event log: the viewer's columns, the File column empty, as no file held the events.
    EmulatedLoggers::prefill(emu, readings(20, 1, 'E'));
    const CliResult events = runCli(tool, {S("download"), S("-o"), out("events.csv")});
    ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
    const QList<QByteArray> rows = fileBytes(out("events.csv")).split('\n');
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[0], "Time [ISO 8601],Local time (UTC" + rows[1].mid(19, 6) + ") [MM/dd/yyyy HH:mm:ss],Kind,Kind code,File\r");
    EXPECT_TRUE(rows[1].endsWith(",\r")) << rows[1].toStdString();
    EXPECT_TRUE(tool.dataFiles().isEmpty());
}

TEST_F(CliDownloadTest, AFileNameOfTheOtherKindIsRefusedAndTheDataKept) {
    emulator::PtyEmulator& emu = attach(true);
    EmulatedLoggers::prefill(emu, readings(20, 1, 'E'));
    // The kind of the data is the logger's, not the file name's. An event log asked for as .ovs
    // ends with status 5 but is still saved, in the tool's own directory as HXL30.ugd.
    const CliResult events = runCli(tool, {S("download"), S("-o"), out("x.ovs")});
    EXPECT_EQ(events.exitCode, 5);
    const QString ugd = tool.filePath(S("HXL30.ugd"));
    EXPECT_TRUE(events.errText().contains(S("%1 is no name for an event log: the data are saved as %2.")
                                              .arg(out("x.ovs"), ugd)))
        << events.err.toStdString();
    // Standard output names the file really written even when the status reports an error, so a
    // caller can still find the data.
    EXPECT_EQ(events.outText(), ugd + u'\n');
    const cfileugd::ReadResult log = cfileugd::readUgdFile(ugd.toStdString());
    ASSERT_TRUE(log) << log.error;
    EXPECT_EQ(log.file->events.size(), 20u);

    // The same mismatch the other way round: sampled data under a .ugd name go to the first
    // automatic .ovs name.
    EmulatedLoggers::prefill(emu, readings(10));
    const CliResult sampled = runCli(tool, {S("download"), S("-o"), out("y.ugd")});
    EXPECT_EQ(sampled.exitCode, 5);
    EXPECT_TRUE(QFileInfo::exists(tool.filePath(S("HXL30-Untitled0.ovs"))));
    // Neither refused name may leave a file behind, not even an empty one.
    EXPECT_TRUE(QDir(outDir.path()).isEmpty());
}

// A folder nobody may write into: read-only for a user, a read-only mount for root (for
// whom permissions do not count). Empty when neither can be had.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        if (::geteuid() != 0) {
            // path_ is set only once the folder really is read-only, so a failure here leaves it
            // empty for the test to notice.
            if (QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner)) path_ = dir_.path();
            return;
        }
        // The read-only file system is mounted over the temporary directory itself, so path() is
        // the same directory in both cases. mounted_ records that the destructor has something to
        // undo.
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_RDONLY, "size=16k") == 0) {
            mounted_ = true;
            path_ = dir_.path();
        }
    }
    // This body runs before the member dir_ is destroyed. The mount has to be gone and the owner's
    // write permission restored by then, because QTemporaryDir removes the directory next.
    ~ReadOnlyFolder() {
        if (mounted_) {
            EXPECT_EQ(::umount(QFile::encodeName(dir_.path()).constData()), 0);
        }
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

// Whatever the reason the -o place fails, the data go under the next automatic name, both
// paths are told on stderr, and the one written, alone, on stdout.
TEST_F(CliDownloadTest, AnUnwritableOutputFallsBackToTheAutomaticName) {
    EmulatedLoggers::prefill(attach(true), readings(10));
    const ReadOnlyFolder readOnly;
    ASSERT_FALSE(readOnly.path().isEmpty()) << "no read-only folder";
    // Two different failures: a parent folder that does not exist, and one that exists but refuses
    // new files.
    const QString places[] = {out("no/such/folder"), readOnly.path()};
    int n = 0;
    for (const QString& place : places) {
        for (const char* name : {"x.ovs", "x.csv"}) {
            const QString target = place + u'/' + S(name);
            SCOPED_TRACE(target.toStdString());
            const CliResult r = runCli(tool, {S("download"), S("-o"), target});
            EXPECT_EQ(r.exitCode, 1);
            // Every fallback file stays, so the four runs use up Untitled0 to Untitled3 in turn.
            // The kept file is an .ovs even where a .csv was asked for.
            const QString kept = tool.filePath(S("HXL30-Untitled%1.ovs").arg(n++));
            EXPECT_TRUE(r.errText().contains(target)) << r.err.toStdString();
            EXPECT_TRUE(r.errText().contains(S("The data are saved as %1 instead.").arg(kept))) << r.err.toStdString();
            EXPECT_EQ(r.outText(), kept + u'\n');
            const cfileovs::ReadResult file = cfileovs::readOvsFile(kept.toStdString());
            ASSERT_TRUE(file) << file.error;
            EXPECT_EQ(file.file->values.size(), 10u);
        }
    }
}

TEST_F(CliDownloadTest, ExitStatuses) {
    settings::write(settings::kComKind, device::kKindUsb);
    const CliResult none = runCli(tool, {S("download")});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.errText(), S("hxl30-cli: HXL-30M is not connected.\n") + S(cli::kDoctorHint) + u'\n');
    QFile damaged(out("damaged.ovs"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a voltage/pulse file");
    damaged.close();
    struct Case {
        QStringList args;
        int status;
    };
    const Case usage[] = {
        {{S("download"), S("--last"), S("2w")}, 2},
        {{S("download"), S("--last"), S("123456h")}, 2},
        {{S("download"), S("--last"), S("-1h")}, 2},
        {{S("download"), S("-o"), out("x.txt")}, 2},
        {{S("download"), S("--help")}, 0},
        {{S("export"), S("--help")}, 0},
        {{S("export"), out("damaged.ovs")}, 2},       // --csv is required
        {{S("export"), out("a.txt"), S("--csv")}, 2},
        {{S("export"), out("missing.ugd"), S("--csv")}, 1},
        {{S("export"), out("damaged.ovs"), S("--csv")}, 5},
    };
    for (const Case& c : usage) EXPECT_EQ(runCli(tool, c.args).exitCode, c.status) << c.args.join(u' ').toStdString();
    EXPECT_TRUE(runCli(tool, {S("download"), S("--help")}).outText().contains(S("--last")));

    // Nothing recorded; then every block reply lost.
    emulator::PtyEmulator& emu = attach(true);
    CliResult r = runCli(tool, {S("download")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), S("hxl30-cli: There is no saved data.\n"));
    EmulatedLoggers::prefill(emu, readings(100));
    emulator::FaultConfig lose;
    lose.dropFrame = 1.0;
    lose.only = {loggerlink::Cmd::DataBlock};
    emu.setFaults(lose);
    r = runCli(tool, {S("download")});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.errText(), S("hxl30-cli: Failure to Download Recorded Data.\n"));
    EXPECT_TRUE(tool.dataFiles().isEmpty());
}

// Ctrl+C once the logger has answered a few blocks of a paced transfer: the cancel's
// text, status 130, no file anywhere (over serial with -o FILE.csv, whose download goes
// through a scratch data file), and the logger answers the next run.
TEST_P(CliDownloadLinkTest, CtrlCCancelsMidwayAndLeavesTheLoggerUsable) {
    const bool usb = GetParam();
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    cfg.usbPacingBitRate = 9600;  // 32000 bytes take half a minute; serial paces at 19200
    emulator::PtyEmulator& emu = attach(usb, cfg);
    EmulatedLoggers::prefill(emu, readings(16000));
    // The observer adds to this count while the loop below reads it, hence the atomic.
    std::atomic<int> blocks{0};
    emu.setRequestObserver([&blocks](const emulator::RequestRecord& rec) {
        if (rec.request.cmd == static_cast<std::uint8_t>(loggerlink::Cmd::DataBlock)) ++blocks;
    });
    QStringList args{S("download")};
    if (!usb) args << S("-o") << out("cancelled.csv");
    QProcess p;
    // The tool is started without waiting for it to end, because the signal has to reach it during
    // the transfer.
    startCli(p, args, {}, tool.path());
    QElapsedTimer timer;
    timer.start();
    while (blocks < 3 && timer.elapsed() < 30000 && p.state() == QProcess::Running) QThread::msleep(10);
    // The loop above also ends after 30 seconds or when the tool exits. This check makes sure that
    // the signal is sent to a transfer that is under way, not to a process that failed early.
    ASSERT_GE(blocks.load(), 3);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const CliResult r = finishCli(p);
    EXPECT_EQ(r.exitCode, 130) << r.err.toStdString();  // 128 + SIGINT
    EXPECT_EQ(r.errText(), S("hxl30-cli: Downloading of Data Cancelled.\n"));
    EXPECT_LT(blocks.load(), 32);
    EXPECT_TRUE(tool.dataFiles().isEmpty()) << tool.dataFiles().join(u' ').toStdString();
    EXPECT_TRUE(QDir(outDir.path()).isEmpty());

    // The automatic name is Untitled0 again, so the cancelled run has used up no number.
    const CliResult again = runCli(tool, {S("download"), S("--last"), S("1h")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(tool.dataFiles(), QStringList{S("HXL30-Untitled0.ovs")});
}

// A voltage/pulse file of n values whose CSV is about 50 bytes a row.
QString bigOvs(const QTemporaryDir& dir, std::size_t n) {
    const QString path = dir.filePath(S("big.ovs"));
    std::vector<std::int16_t> values(n);
    // The stored values are thousandths of a volt: 1 is exported as 0.001. The ramp restarts after
    // 2999, which keeps each value within 16 bits whatever n is.
    for (std::size_t i = 0; i < n; ++i) values[i] = std::int16_t(i % 3000);
    download::OvsChannel c;
    c.channelName = "PLANT / UNIT";
    c.interval = 60;
    c.startTime = 1700000000;
    c.unitText = "V";
    c.values = values;
    EXPECT_TRUE(download::WriteOvsFileAt(path, c));
    return path;
}

TEST(CliExport, ACsvThatCannotBeWrittenWholeFailsAndKeepsTheEarlierFile) {
    ScopedConfig config;
    QTemporaryDir dir;
    const QString ovs = bigOvs(dir, 20000);  // about 1 MB of CSV

    // Standard output on a full disk.
    QProcess p;
    // On Linux every write to /dev/full fails with "No space left on device", so this half of the
    // test needs no special rights.
    p.setStandardOutputFile(S("/dev/full"));
    startCli(p, {S("export"), ovs, S("--csv"), S("-o"), S("-")});
    const CliResult piped = finishCli(p);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.errText(), S("hxl30-cli: The CSV could not be written to standard output: No space left on device\n"));

    // A file on a small disk that fills up part-way (needs root for the mount).
    QTemporaryDir mountPoint;
    const QByteArray target = QFile::encodeName(mountPoint.path());
    // The skip comes after the checks on standard output, so those still count for an ordinary
    // user. The 48 KB of the mount are far less than the CSV needs, so the write has to fail after
    // it has begun.
    if (::geteuid() != 0 || ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "no small tmpfs here (needs root)";
    // The destructor unmounts on every way out of the test, a failed ASSERT included. unmount is
    // declared after mountPoint and target, so it runs before the directory is removed and while
    // the name it refers to still exists.
    struct Unmount {
        const QByteArray& target;
        ~Unmount() { EXPECT_EQ(::umount(target.constData()), 0); }
    } unmount{target};
    const QString csv = mountPoint.filePath(S("d.csv"));
    {
        // The inner block closes the file, so its content is written out before the tool starts.
        QFile earlier(csv);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    const CliResult full = runCli({S("export"), ovs, S("--csv"), S("-o"), csv});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.errText(), S("hxl30-cli: The file %1 could not be written: No space left on device.\n").arg(csv));
    EXPECT_TRUE(full.out.isEmpty());
    // The earlier content must survive a failed export, so the new CSV may not be written straight
    // over the old file. The listing below, hidden files included, shows that no partial copy
    // stays either.
    EXPECT_EQ(fileBytes(csv), QByteArray("earlier\r\n"));
    EXPECT_EQ(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("d.csv")});
}

// The tool run in a German locale, where a spreadsheet reads "4.232" as 4232.
CliResult runCliInGerman(const QString& program, const QStringList& args) {
    QProcess p;
    // The child gets this process's environment with only the locale changed, and the locale of
    // the test process itself is untouched. LC_ALL overrides LANG and the single LC_ variables, so
    // one set on the machine cannot interfere.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("LC_ALL"), S("de_DE.UTF-8"));
    env.insert(S("LANG"), S("de_DE.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(10000));
    // Closing the write channel gives the tool an end of file on its standard input, so it cannot
    // wait there for data.
    p.closeWriteChannel();
    return finishCli(p);
}

// --locale-separators: a decimal comma and ";" between fields under de_DE, for export and
// for download -o x.csv alike; without it the plain form, whatever the locale.
TEST_F(CliDownloadTest, LocaleSeparatorsWriteTheGermanDecimalCommaAndSemicolons) {
    // The logger starts before the first run of the tool, as in every test here: the tool's
    // start leaves ThreadSanitizer unable to follow threads started after it.
    emulator::PtyEmulator& emu = attach(true);
    EmulatedLoggers::prefill(emu, readings(20));
    QTemporaryDir dir;
    const QString ovs = bigOvs(dir, 3);  // 0.000, 0.001, 0.002 V
    const CliResult plain = runCliInGerman(tool.path(), {S("export"), ovs, S("--csv"), S("-o"), S("-")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const QList<QByteArray> plainRows = plain.out.split('\n');
    ASSERT_GE(plainRows.size(), 3);
    EXPECT_TRUE(plainRows[2].endsWith(",0.001\r")) << plainRows[2].toStdString();

    const CliResult german =
        runCliInGerman(tool.path(), {S("export"), ovs, S("--csv"), S("--locale-separators"), S("-o"), S("-")});
    ASSERT_EQ(german.exitCode, 0) << german.err.toStdString();
    const QList<QByteArray> rows = german.out.split('\n');
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].startsWith("Time [ISO 8601];Local time (UTC")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(";PLANT / UNIT [V]\r")) << rows[0].toStdString();
    EXPECT_EQ(rows[2].count(';'), 2);
    EXPECT_TRUE(rows[2].endsWith(";0,001\r")) << rows[2].toStdString();
    // The local time in the German form, which a German spreadsheet reads as a date.
    EXPECT_TRUE(rows[0].contains(") [dd.MM.yyyy HH:mm:ss];")) << rows[0].toStdString();
    EXPECT_TRUE(QRegularExpression(S("^[^;]+;\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d;"))
                    .match(QString::fromUtf8(rows[2]))
                    .hasMatch())
        << rows[2].toStdString();

    const CliResult downloaded =
        runCliInGerman(tool.path(), {S("download"), S("-o"), out("data.csv"), S("--locale-separators")});
    ASSERT_EQ(downloaded.exitCode, 0) << downloaded.err.toStdString();
    const QList<QByteArray> lines = fileBytes(out("data.csv")).split('\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[1].count(';'), 2) << lines[1].toStdString();
    EXPECT_EQ(lines[1].count(','), 1) << lines[1].toStdString();  // the value's decimal comma
    EXPECT_TRUE(QRegularExpression(S(";-?\\d+,\\d{3}\r$")).match(QString::fromUtf8(lines[1])).hasMatch())
        << lines[1].toStdString();
}

TEST(CliProgress, BarText) {
    using cli::TerminalProgress;
    EXPECT_EQ(TerminalProgress::barText(0, 0, 1000, {}, 10), "[          ]   0%");
    // The arguments are the position, the two ends of the range, a text and the width of the bar.
    // 500 of 0 to 1000 is one half, so 5 of 10 cells are filled. The percentage is padded to three
    // digits, which keeps what follows in the same column.
    EXPECT_EQ(TerminalProgress::barText(500, 0, 1000, "8000 / 16000 Data", 10), "[#####     ]  50%  8000 / 16000 Data");
    EXPECT_EQ(TerminalProgress::barText(1000, 0, 1000, {}, 10), "[##########] 100%");
    // A position past the end is held at 100%, so the bar does not outgrow its width.
    EXPECT_EQ(TerminalProgress::barText(2000, 0, 1000, {}, 4), "[####] 100%");
    // A range of no length would mean a division by zero; it has to show as 0% instead.
    EXPECT_EQ(TerminalProgress::barText(5, 5, 5, {}, 4), "[    ]   0%");
}

// In this process, where the program directory can be one that is no writable folder:
// automatic files go to the user's data folder, and the first download says so.
TEST(CliDataFolder, TheFirstAutomaticFileThereIsToldOnStderr) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    EmulatedLoggers::prefill(loggers.usb(), readings(10));
    const QTemporaryDir programDir;
    // This folder is not created, so the tool cannot write its automatic files there and has to
    // turn to the user's data folder.
    const QString gone = programDir.filePath(S("gone"));
    const QString previous = platform::setModuleDirectoryOverride(gone);
    const QString folder = config.dataDir() + S("/HXL-30");
    const auto run = [] {
        // argv takes pointers to writable characters, so the words are arrays and not string
        // literals. The list ends with a null pointer that the count of 2 leaves out.
        char name[] = "hxl30-cli", command[] = "download";
        char* argv[] = {name, command, nullptr};
        testing::internal::CaptureStderr();
        const int status = cli::RunCommandLine(2, argv);
        return std::make_pair(status, QString::fromStdString(testing::internal::GetCapturedStderr()));
    };
    const auto [first, firstErr] = run();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(firstErr, S("Communication was completed correctly.\n") +
                            download::DataFolderNoticeText(gone, folder) + u'\n');
    // That the notice was given is kept in the settings, not in memory alone. This is what
    // silences the second run, whose standard error holds just the completion line.
    EXPECT_EQ(settings::read(download::kDataFolderNoticeGiven), 1);
    const auto [second, secondErr] = run();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(secondErr, S("Communication was completed correctly.\n"));
    EXPECT_TRUE(QFileInfo::exists(folder + S("/HXL30-Untitled0.ovs")));
    EXPECT_TRUE(QFileInfo::exists(folder + S("/HXL30-Untitled1.ovs")));
    // The override is state of the whole process, so it is put back for the tests that follow.
    platform::setModuleDirectoryOverride(previous);
}

}  // namespace
