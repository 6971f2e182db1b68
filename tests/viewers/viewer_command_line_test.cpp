// SPDX-License-Identifier: GPL-3.0-or-later
// The viewers' command line as a script or a package check meets it: no display, no
// platform chosen. Help, version, wrong options and the exports run and end there.
#include "cfileovs/ovs_file.h"
#include "cfileugd/cfileugd.h"
#include "support/door_event_file.h"
#include "support/lab_archive.h"
#include "support/scoped_config.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/archive_store.h"
#include "engine/platform/registry_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <ctime>
#include <vector>

namespace {

// Reads the literal as UTF-8. It keeps the argument tables below short, where program arguments
// and expected texts are QStrings.
QString S(const char* text) { return QString::fromUtf8(text); }

// What one finished child process left behind. The status of -1 lies outside the 0, 1 and 2 the
// tests expect, so a run that did not end normally cannot pass for one of them.
struct ViewerRun {
    int status = -1;
    QString out, err;
};

// Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM: a window system connection would fail.
ViewerRun run(const char* program, const QStringList& args) {
    // The child gets a copy of this process's environment less the three names; the test process
    // keeps its own variables.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(S(name));
    p.setProcessEnvironment(env);
    p.start(S(program), args);
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. A failed
    // start or a timeout therefore marks the test as failed and the function still returns a
    // result.
    EXPECT_TRUE(p.waitForStarted(10000));
    EXPECT_TRUE(p.waitForFinished(60000)) << program;
    ViewerRun r;
    // After a crash the exit code means nothing, so it is replaced by -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Files for the programs are written into a temporary folder. gtest builds a new fixture for each
// test, so names such as good.ovs can be used again without one test seeing another's files.
class ViewerCommandLineTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(S(name)); }
    // Writes 500 readings as a straight ramp that reaches both ends exactly: with 13 and 225, k =
    // 0 gives 13 and k = 499 gives 13 + 212 * 499 / 499 = 225. The product is taken before the
    // division, in int, since (to - from) / 499 alone would cut 212 / 499 to 0 and flatten the
    // ramp.
    QString ovs(const char* name, std::int16_t from, std::int16_t to) {
        cfileovs::OvsFile f;
        f.channelNo = 1;
        f.channelName = "FIELD / PUMP  ";
        f.interval = 60;
        f.unitText = "Pulse";
        f.pulseState = 2;
        f.startTime = {2026, 3, 4, 10, 0, 0, -1, 0};
        for (int k = 0; k < 500; ++k) f.values.push_back(std::int16_t(from + (to - from) * k / 499));
        const auto bytes = cfileovs::encode(f);
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The QFile is a local, so it is flushed and closed on return, before a caller starts a
        // program that reads it.
        out.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return out.fileName();
    }
    // Writes one event per time, all of the same kind, handing the times over in the order given,
    // sorted or not. They should fall on the date passed below: 1709280000 is 2024-03-01 08:00
    // UTC.
    QString ugd(const char* name, std::vector<std::int32_t> times) {
        std::vector<std::uint8_t> kinds(times.size(), cfileugd::kKindFirst);
        const QString p = path(name);
        EXPECT_TRUE(writeDoorEventFile(p, times, kinds, 2024, 3, 1));
        return p;
    }

    // Built before dir_ and destroyed after it, as members go in reverse order.
    ScopedConfig config_;
    QTemporaryDir dir_;
};

TEST_F(ViewerCommandLineTest, HelpVersionAndWrongOptionsAnswerWithoutADisplay) {
    // Status 0 goes with a text on standard output, 2 with a complaint on standard error. The test
    // creates none of the files named here; a.ovs and a.ugd just fill the place of an input, so
    // these rows rest on the options alone.
    const struct {
        const char* program;
        QStringList args;
        int status;
        QString inOut, inErr;
    } cases[] = {
        {CHARTDESK_PROGRAM, {S("--help")}, 0, S("--export-png <OUT.png>"), {}},
        {CHARTDESK_PROGRAM, {S("-h")}, 0, S("--size <WxH>"), {}},
        {CHARTDESK_PROGRAM, {S("--version")}, 0, S("ChartDesk "), {}},
        {CHARTDESK_PROGRAM, {S("--no-such-option")}, 2, {}, S("no-such-option")},
        {CHARTDESK_PROGRAM, {S("--export-png"), S("x.png"), S("--size"), S("big"), S("a.ovs")}, 2, {}, S("--size")},
        {CHARTDESK_PROGRAM, {S("--export-png"), S("x.png")}, 2, {}, S("no voltage/pulse file")},
        {CHARTDESK_PROGRAM, {S("--series"), S("3")}, 2, {}, S("--series goes with")},
        {CHARTDESK_PROGRAM, {S("--export-png"), S("x.png"), S("--series"), S("3x")}, 2, {}, S("series number")},
        {CHARTDESK_PROGRAM, {S("--export-png"), S("x.png"), S("--series"), S("3"), S("a.ovs")}, 2, {}, S("not both")},
        {EVENTLENS_PROGRAM, {S("--help")}, 0, S("--export-csv <OUT.csv>"), {}},
        {EVENTLENS_PROGRAM, {S("--version")}, 0, S("EventLens "), {}},
        {EVENTLENS_PROGRAM, {S("--bogus"), S("a.ugd")}, 2, {}, S("bogus")},
    };
    for (const auto& c : cases) {
        const ViewerRun r = run(c.program, c.args);
        const std::string what = QFileInfo(S(c.program)).fileName().toStdString() + " " + c.args.join(u' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        // An empty expectation leaves that stream unchecked; it does not demand silence.
        if (!c.inOut.isEmpty()) {
            EXPECT_TRUE(r.out.contains(c.inOut)) << what << "\n" << r.out.toStdString();
        }
        if (!c.inErr.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.inErr)) << what << "\n" << r.err.toStdString();
        }
    }
}

// Started through the installed names (links to the programs): the help and the errors
// name the command the user typed, the version line the program.
TEST_F(ViewerCommandLineTest, HelpAndErrorsNameTheCommandAsStarted) {
    // The second name becomes a link in the temporary folder. The program is started by the link's
    // full path, yet the expected texts hold the bare command name, so the folder must not show up
    // in them.
    const std::pair<const char*, const char*> programs[] = {{CHARTDESK_PROGRAM, "hxl30-chartdesk"},
                                                            {EVENTLENS_PROGRAM, "hxl30-eventlens"}};
    for (auto [program, installed] : programs) {
        const QString link = path(installed);
        ASSERT_TRUE(QFile::link(S(program), link));
        const ViewerRun help = run(link.toLocal8Bit().constData(), {S("--help")});
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: %1 ").arg(S(installed)))) << help.out.toStdString();
        const ViewerRun version = run(link.toLocal8Bit().constData(), {S("--version")});
        // The link's own name would fail here: the version line has to begin with the file name of
        // the link's target, followed by a space.
        EXPECT_TRUE(version.out.startsWith(QFileInfo(S(program)).fileName() + u' ')) << version.out.toStdString();
        const ViewerRun wrong = run(link.toLocal8Bit().constData(), {S("--bogus")});
        EXPECT_TRUE(wrong.err.startsWith(S(installed) + QStringLiteral(": "))) << wrong.err.toStdString();
    }
}

// The whole range of every file, each curve on its own fitted axis in its colour, at the
// size asked for; nothing goes into the user's recent files.
TEST_F(ViewerCommandLineTest, ChartDeskExportsPngAndPdfWithoutADisplay) {
    // In raw counts a spans 212 and b 16000, so on one common axis a would take up little more
    // than 1% of the height.
    const QString a = ovs("a.ovs", 13, 225), b = ovs("b.ovs", -8000, 8000);
    const ViewerRun png = run(CHARTDESK_PROGRAM, {S("--export-png"), path("graph.png"), S("--size"), S("640x400"), a, b});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    EXPECT_TRUE(png.err.isEmpty()) << png.err.toStdString();
    const QImage img(path("graph.png"));
    // An image that could not be loaded has size 0x0, so this also catches a missing or broken
    // PNG, and stops before the pixels are counted.
    ASSERT_EQ(img.size(), QSize(640, 400));
    int first = 0, second = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Adds 1 for an exact match. Pixels blended with the background at a line's edge do
            // not count, so the limits below are lower bounds and not line lengths.
            first += img.pixelColor(x, y) == QColor(0, 0, 200);
            second += img.pixelColor(x, y) == QColor(200, 0, 0);
        }
    // Both rising lines across most of the plot, not a sliver at an edge.
    EXPECT_GT(first, 300);
    EXPECT_GT(second, 300);

    const ViewerRun pdf = run(CHARTDESK_PROGRAM, {S("--export-pdf"), path("graph.pdf"), a});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    QFile made(path("graph.pdf"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // The signature a PDF starts with; the page's content is not examined.
    EXPECT_EQ(made.read(5), QByteArray("%PDF-"));
    // Stricter than looking for an entry: neither export may have created the settings store at
    // all.
    EXPECT_FALSE(QFile::exists(platform::userRegistryPath()));
}

// --series: a recording of the program's archive drawn as a file would be; an event log
// or a series the archive lacks is refused with the reason.
TEST_F(ViewerCommandLineTest, ChartDeskDrawsAnArchivedSeries) {
    const archive::Location location{archive::Location::Kind::SQLite, path("a.sqlite")};
    std::vector<std::int16_t> raw;
    for (int k = 0; k < 300; ++k) raw.push_back(std::int16_t(k * 10));
    const LabArchive lab = writeLabArchive(location.target, raw);
    ASSERT_TRUE(lab.error.isEmpty()) << lab.error.toStdString();
    const std::int64_t recording = lab.recording, log = lab.log;
    // The command line gives the series number but not the path of a.sqlite, so the program has to
    // learn the archive's place from elsewhere.
    const ViewerRun png =
        run(CHARTDESK_PROGRAM, {S("--export-png"), path("s.png"), S("--size"), S("500x300"), S("--series"),
                                QString::number(recording)});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    const QImage img(path("s.png"));
    ASSERT_EQ(img.size(), QSize(500, 300));
    int curve = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) curve += img.pixelColor(x, y) == QColor(0, 0, 200);
    EXPECT_GT(curve, 200);

    // This series exists but is of the wrong sort, and 999 below must stay a number the lab
    // archive does not hand out. Both end with 1, a failed export, unlike the 2 of a wrong option.
    const ViewerRun events = run(CHARTDESK_PROGRAM, {S("--export-png"), path("e.png"), S("--series"), QString::number(log)});
    EXPECT_EQ(events.status, 1);
    EXPECT_TRUE(events.err.contains(S("event log"))) << events.err.toStdString();
    const ViewerRun missing = run(CHARTDESK_PROGRAM, {S("--export-png"), path("m.png"), S("--series"), S("999")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(S("no series 999"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("e.png")) || QFile::exists(path("m.png")));
}

TEST_F(ViewerCommandLineTest, ABadFileOrAnUnwritableOutputFailsWithTheReason) {
    const QString good = ovs("good.ovs", 1, 2);
    QFile bad(path("bad.ovs"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Date,Value\n");
    // Closed here so that the text is on disk before a program reads it.
    bad.close();

    // The readable file comes first, so one bad input among good ones must fail the whole export
    // and leave no picture.
    const ViewerRun unreadable = run(CHARTDESK_PROGRAM, {S("--export-png"), path("x.png"), good, bad.fileName()});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(unreadable.err.contains(bad.fileName())) << unreadable.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.png")));
    const ViewerRun missing = run(CHARTDESK_PROGRAM, {S("--export-pdf"), path("x.pdf"), path("missing.ovs")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(path("missing.ovs"))) << missing.err.toStdString();
    // The input is fine here; the output's parent folder does not exist, and the message has to
    // carry the full output path.
    const ViewerRun unwritable = run(CHARTDESK_PROGRAM, {S("--export-png"), path("no/such/folder/x.png"), good});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.contains(path("no/such/folder/x.png"))) << unwritable.err.toStdString();

    const ViewerRun events = run(EVENTLENS_PROGRAM, {S("--export-csv"), path("x.csv"), bad.fileName()});
    EXPECT_EQ(events.status, 1);
    EXPECT_TRUE(events.err.contains(bad.fileName())) << events.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.csv")));
}

// A save renames over its target: a FIFO, a device node (also behind a link) or a folder
// named as the output is refused and stays what it was, also for root.
TEST_F(ViewerCommandLineTest, AnOutputThatIsNotARegularFileIsRefusedAndKept) {
    const QString good = ovs("good.ovs", 1, 2);
    // Both inputs are well formed, so the refusals below can come from the target alone.
    const QString events = ugd("door.ugd", {1709280000, 1709280060});
    // Opening a FIFO for writing blocks while nobody reads it. A program that tried would hang
    // until the wait in run() gives up.
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link to an existing device needs no root rights, which making a device node would.
    const QString device = path("null-link");
    ASSERT_TRUE(QFile::link(S("/dev/null"), device));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    for (const QString& target : {fifo, device, path("folder")}) {
        const struct {
            const char* program;
            QStringList args;
        } cases[] = {
            {CHARTDESK_PROGRAM, {S("--export-png"), target, good}},
            {CHARTDESK_PROGRAM, {S("--export-pdf"), target, good}},
            {EVENTLENS_PROGRAM, {S("--export-csv"), target, events}},
        };
        for (const auto& c : cases) {
            const ViewerRun r = run(c.program, c.args);
            EXPECT_EQ(r.status, 1) << c.args.join(u' ').toStdString();
            EXPECT_TRUE(r.err.contains(S("not a regular file"))) << r.err.toStdString();
        }
    }
    // lstat looks at the name itself without following links or opening the FIFO.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A rename onto the link's name would have put a regular file in its place.
    EXPECT_TRUE(QFileInfo(device).isSymLink());
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), S("/dev/null"));
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

// Every event of all the files by time, each row naming its file.
TEST_F(ViewerCommandLineTest, EventLensExportsTheEventsOfItsFilesAsCsv) {
    constexpr std::int32_t t0 = 1709280000;
    // The times are out of order within a.ugd and interleaved between the files: t0 from a, t0 +
    // 60 from b, t0 + 120 from a. Rows in the order a, b, a therefore need a sort over all events,
    // not files written one after another.
    const QString a = ugd("a.ugd", {t0 + 120, t0}), b = ugd("b.ugd", {t0 + 60});
    const ViewerRun r = run(EVENTLENS_PROGRAM, {S("--export-csv"), path("events.csv"), a, b});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile csv(path("events.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each row, hence the "\r" below, and
    // an empty fifth piece after the last row.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);  // heading, three events, nothing after the last CRLF
    EXPECT_TRUE(lines[1].endsWith(QFile::encodeName(a) + "\r")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QFile::encodeName(b) + "\r")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QFile::encodeName(a) + "\r")) << lines[3].toStdString();
    EXPECT_FALSE(QFile::exists(platform::userRegistryPath()));
}

}  // namespace
