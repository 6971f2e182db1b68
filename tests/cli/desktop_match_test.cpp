// SPDX-License-Identifier: GPL-3.0-or-later
// The tool beside the desktop program on one logger state: the Download page saves a
// file, the tool downloads the same memory, and both files hold the same fields. The
// tool's CSV export is compared with the viewers' own export of the same file.
#include "cli_runner.h"
#include "engine/platform/messages.h"
#include "engine/platform/shell_open.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/pages/getdata_page.h"
#include "support/wait_for.h"
#include "support/emulated_loggers.h"
#include "support/fake_companions.h"
#include "support/scoped_config.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/eventlens/event_window.h"
#include "../engine/download/scripted_chooser.h"

#include <cfileovs/ovs_file.h>
#include <emulator/logger_clock.h>
#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdlib>
#include <ctime>
#include <functional>

using namespace res::getdata;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// A file that can't be opened gives the same empty array as an empty one, so two missing files
// would compare equal. The tests therefore first establish that both files were written, or check
// the line count as well.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


class CliBesideDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStarter = platform::setProgramStarter([](const platform::ProgramStart&) { return platform::kShellOk; });
    }
    void TearDown() override { platform::setProgramStarter(previousStarter); }

    // "Download" on the page with the range given as the tool's --last (empty: All Data).
    void pageDownload(const QString& last) {
        // The application is built on the first call, after the caller has filled the logger's
        // memory. A second download in the same test reuses the page, along with whatever its
        // controls were left at.
        if (!page) {
            ASSERT_TRUE(app.InitInstance());
            PageSheet* sheet = app.mainFrame()->view()->sheet();
            page = qobject_cast<DownloadPage*>(sheet->page(0));
            ASSERT_NE(page, nullptr);
            page->setFileChooser(&chooser);
            sheet->setCurrentIndex(0);
        }
        // "2h" is split into the count "2" and unit index 0, "3d" into "3" and index 1. An empty
        // range leaves the selection controls untouched.
        if (!last.isEmpty()) {
            qobject_cast<QAbstractButton*>(page->control(IDC_SELECT_DOWNLOAD))->click();
            qobject_cast<QLineEdit*>(page->control(IDC_COUNT))->setText(last.chopped(1));
            qobject_cast<QComboBox*>(page->control(IDC_UNIT))->setCurrentIndex(last.endsWith(u'h') ? 0 : 1);
        }
        qobject_cast<QAbstractButton*>(page->control(IDC_DOWNLOAD))->click();
        // The click only starts the transfer; the page is polled until it is idle, for at most 60
        // seconds.
        ASSERT_TRUE(waitFor([this] { return !page->downloading(); }, 60000));
        // value(0) yields an empty string when no message was shown, so that case fails the
        // comparison instead of indexing out of range. Clearing the list afterwards makes the next
        // download's message the first one again.
        ASSERT_EQ(messages.texts().value(0), S("Communication was completed correctly."));
        messages.clear();
    }

    // startFromNow: a filled Endless memory, whose start both work out from their own "now"
    // (the header texts), so the start times may differ by the seconds between the two.
    void expectSameFile(bool usb, const emulator::Prefill& prefill, const QString& last, bool startFromNow = false) {
        emulator::PtyEmulator& emu = usb ? loggers.usb() : loggers.serial();
        EmulatedLoggers::prefill(emu, prefill);
        // Taken before the page's download, so that together with the clock reading after the
        // tool's run it spans both moments at which a start time may be worked out.
        const std::time_t before = std::time(nullptr);
        pageDownload(last);
        // The program directory is new for each test and this is its first download, so the
        // automatic name carries the number 0.
        const QString desktop = programDir.filePath(S("HXL30-Untitled0.ovs"));
        const QString mine = outDir.filePath(S("tool.ovs"));
        QStringList args{S("download"), S("-o"), mine};
        if (!last.isEmpty()) args << S("--last") << last;
        const CliResult r = runCli(tool, args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

        const cfileovs::ReadResult a = cfileovs::readOvsFile(desktop.toStdString());
        const cfileovs::ReadResult b = cfileovs::readOvsFile(mine.toStdString());
        ASSERT_TRUE(a) << a.error;
        ASSERT_TRUE(b) << b.error;
        const cfileovs::OvsFile& d = *a.file;
        const cfileovs::OvsFile& t = *b.file;
        EXPECT_EQ(t.channelNo, d.channelNo);
        EXPECT_EQ(t.channelName, d.channelName);
        EXPECT_TRUE(t.version == d.version);
        EXPECT_EQ(t.status, d.status);
        EXPECT_EQ(t.interval, d.interval);
        EXPECT_EQ(t.intervalExtra, d.intervalExtra);
        EXPECT_EQ(t.unitText, d.unitText);
        EXPECT_EQ(t.factor, d.factor);
        EXPECT_EQ(t.decimals, d.decimals);
        EXPECT_EQ(t.offset, d.offset);
        EXPECT_EQ(t.conversionFlag, d.conversionFlag);
        if (startFromNow) {
            // The whole elapsed time is the tolerance: if both runs took 4 seconds together, the
            // two starts may differ by up to 4.
            const std::time_t apart = std::time(nullptr) - before;
            ASSERT_TRUE(t.baseTime && d.baseTime);
            const std::time_t start = cfileovs::toTime(t.startTime), base = cfileovs::toTime(*t.baseTime);
            EXPECT_LE(std::abs(start - cfileovs::toTime(d.startTime)), apart);
            EXPECT_LE(std::abs(base - cfileovs::toTime(*d.baseTime)), apart);
            // Two starts of -1 would also lie within the tolerance, so that value is excluded
            // separately.
            EXPECT_NE(start, -1);
        } else {
            EXPECT_TRUE(t.startTime == d.startTime);
            EXPECT_TRUE(t.baseTime == d.baseTime);
            // With a start that does not depend on "now", the files must agree in every byte, not
            // just in the fields compared here.
            EXPECT_EQ(fileBytes(mine), fileBytes(desktop));
        }
        EXPECT_EQ(t.timeOffset, d.timeOffset);
        EXPECT_EQ(t.timeOffsetExtra, d.timeOffsetExtra);
        EXPECT_EQ(t.firstIndex, d.firstIndex);
        EXPECT_EQ(t.values, d.values);
        EXPECT_EQ(t.vScrollOffset, d.vScrollOffset);
        EXPECT_EQ(t.pulseState, d.pulseState);
        // Two files without readings would pass the comparison of values, so at least one reading
        // is required.
        EXPECT_FALSE(d.values.empty());
    }

    ScopedConfig config;
    ScopedProgramDirectory programDir;
    ScriptedChooser chooser;
    // The loggers' clock stands still, so both downloads find the same memory.
    EmulatedLoggers loggers{std::make_shared<emulator::ManualClock>()};
    platform::ScopedScriptedMessages messages;
    platform::ProgramStarter previousStarter;
    // Declared after the configuration, directories, loggers and scripted messages, so it is
    // constructed once they are in place and destroyed before them.
    Application app;
    // Null until the first pageDownload, which takes it from the main sheet; the fixture does not
    // delete it.
    DownloadPage* page = nullptr;
    CliCopy tool;
    QTemporaryDir outDir;
};

TEST_F(CliBesideDesktopTest, AllOfAWrappedEndlessMemoryOverUsb) {
    emulator::Prefill p;
    p.readings = 20000;  // beyond the memory: the oldest are gone, the start is worked out
    p.interval = 30;
    expectSameFile(true, p, {}, true);
}

TEST_F(CliBesideDesktopTest, LastTwoHoursOverSerial) {
    emulator::Prefill p;
    p.readings = 1000;
    p.interval = 60;
    expectSameFile(false, p, S("2h"));
    // Two hours at one reading per 60 seconds are 120 of the 1000 recorded. The comparison alone
    // would also pass if both sides ignored the range.
    EXPECT_EQ(cfileovs::readOvsFile(outDir.filePath(S("tool.ovs")).toStdString()).file->values.size(), 120u);
}

TEST_F(CliBesideDesktopTest, LastDaysOfMoistureOverUsb) {
    emulator::Prefill p;
    p.dataKind = 'W';
    p.readings = 5000;
    p.interval = 60;
    // Three days at 60 seconds ask for 4320 readings, fewer than the 5000 recorded, so the range
    // does cut the memory.
    expectSameFile(true, p, S("3d"));
}

TEST_F(CliBesideDesktopTest, ExportIsTheViewersCsv) {
    emulator::PtyEmulator& emu = loggers.usb();
    emulator::Prefill p;
    p.readings = 300;
    EmulatedLoggers::prefill(emu, p);
    pageDownload({});
    // The logger is refilled as an event log for a second download, which leaves the .ugd file
    // beside the .ovs file of the first.
    p.dataKind = 'E';
    p.interval = 1;
    p.readings = 40;
    EmulatedLoggers::prefill(emu, p);
    pageDownload({});

    const QString ovs = programDir.filePath(S("HXL30-Untitled0.ovs"));
    chartdesk::ChartWindow chart;
    ASSERT_EQ(chart.openFiles({ovs}), 1);
    ASSERT_TRUE(chart.exportCsv(outDir.filePath(S("chart.csv"))));
    const CliResult curve = runCli(tool, {S("export"), ovs, S("--csv"), S("-o"), outDir.filePath(S("curve.csv"))});
    ASSERT_EQ(curve.exitCode, 0) << curve.err.toStdString();
    EXPECT_EQ(fileBytes(outDir.filePath(S("curve.csv"))), fileBytes(outDir.filePath(S("chart.csv"))));
    // One heading and 300 readings make 301 lines, which also rules out two empty exports passing
    // as equal.
    EXPECT_EQ(fileBytes(outDir.filePath(S("curve.csv"))).count('\n'), 301);

    const QString ugd = programDir.filePath(S("HXL30.ugd"));
    eventlens::EventWindow list;
    ASSERT_EQ(list.openFiles({ugd}), 1);
    ASSERT_TRUE(list.exportCsv(outDir.filePath(S("list.csv"))));
    const CliResult events = runCli(tool, {S("export"), ugd, S("--csv"), S("-o"), outDir.filePath(S("events.csv"))});
    ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
    EXPECT_EQ(fileBytes(outDir.filePath(S("events.csv"))), fileBytes(outDir.filePath(S("list.csv"))));
    // Likewise one heading and 40 events.
    EXPECT_EQ(fileBytes(outDir.filePath(S("events.csv"))).count('\n'), 41);
}

}  // namespace
