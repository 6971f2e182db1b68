// SPDX-License-Identifier: GPL-3.0-or-later
// The Download Recorded Data page as a user works it: the real program window offscreen,
// a temporary settings store and program directory, scripted message boxes and Save
// dialogs, companions that are recorded instead of started, and emulated loggers on ptys.
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/archive/archive_settings.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/settings.h"
#include "engine/platform/shell_open.h"
#include "gui/app/application.h"
#include "gui/app/document.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/dialogs/getdata_detail_dialog.h"
#include "gui/pages/getdata_page.h"
#include "support/wait_for.h"
#include "support/accessibility.h"
#include "support/qt_printers.h"
#include "support/emulated_loggers.h"
#include "support/fake_companions.h"
#include "support/scoped_config.h"
#include "../../engine/download/scripted_chooser.h"

#include <cfileovs/ovs_file.h>
#include <cfileugd/ugd_file.h>
#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

using namespace res::getdata;

namespace {

// Strips the mnemonic marker, so a label such as "&Help" compares equal to "Help". The argument is
// taken by value because QString::remove changes the string in place.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }


class GetDataPageTest : public ::testing::Test {
protected:
    // The starter records the request and reports kShellOk, so the page carries on as if the
    // viewer had opened while no process runs. The earlier starter is kept for TearDown.
    void SetUp() override {
        previousStarter = platform::setProgramStarter([this](const platform::ProgramStart& s) {
            started.push_back(s);
            return platform::kShellOk;
        });
    }
    // The lambda set in SetUp captures this, so it must be uninstalled before the fixture and its
    // started list are destroyed. TearDown runs before that destruction.
    void TearDown() override { platform::setProgramStarter(previousStarter); }

    emulator::PtyEmulator& usbLogger(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        return loggers.usb(cfg);
    }
    emulator::PtyEmulator& serialLogger(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        return loggers.serial(cfg);
    }
    static void prefill(emulator::PtyEmulator& emu, const emulator::Prefill& p) { EmulatedLoggers::prefill(emu, p); }

    void openPage() {
        ASSERT_TRUE(app.InitInstance());
        PageSheet* sheet = app.mainFrame()->view()->sheet();
        page = qobject_cast<DownloadPage*>(sheet->page(0));
        ASSERT_NE(page, nullptr);
        page->setFileChooser(&chooser);
        sheet->setCurrentIndex(0);
        ASSERT_TRUE(page->isPageCreated());
    }
    template <class W = QWidget>
    W* ctl(int id) {
        auto* w = qobject_cast<W*>(page->control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void click(int id) { ctl<QAbstractButton>(id)->click(); }
    void selectLast(int count, int unit) {
        click(IDC_SELECT_DOWNLOAD);
        ctl<QLineEdit>(IDC_COUNT)->setText(QString::number(count));
        ctl<QComboBox>(IDC_UNIT)->setCurrentIndex(unit);
    }
    // Presses Download and waits until the page is idle again.
    void download() {
        click(IDC_DOWNLOAD);
        ASSERT_TRUE(waitFor([this] { return !page->downloading(); }));
    }
    void expectIdleAndEmpty() {
        EXPECT_FALSE(page->downloading());
        for (int id : {IDC_DOWNLOAD, IDC_DETAILED_SETTINGS, IDC_HELP, IDC_ALL_DATA, IDC_SELECT_DOWNLOAD})
            EXPECT_TRUE(ctl(id)->isEnabled()) << id;
        EXPECT_FALSE(ctl(IDC_CANCEL_DOWNLOADING)->isEnabled());
        for (int id : {IDC_GROUP_NAME, IDC_UNIT_NAME, IDC_STARTING_METHOD, IDC_REC_MODE, IDC_START_TIME, IDC_INTERVAL,
                       IDC_MEASURING_MODE, IDC_BATTERY})
            EXPECT_TRUE(ctl<QLabel>(id)->text().isEmpty()) << id;
        for (int id : {IDC_PULSE_LABEL, IDC_PULSE_TOTAL, IDC_DATA_COUNT})
            EXPECT_TRUE(ctl<QLineEdit>(id)->text().isEmpty()) << id;
        EXPECT_EQ(ctl<QProgressBar>(IDC_PROGRESS)->value(), 0);
        EXPECT_TRUE(app.mainFrame()->view()->closeButton()->isEnabled());
    }

    // Starts recorded, not run; files go to a program directory with a space in its name.
    QStringList startedArguments(const QString& program) const {
        // Compares the file name alone, so the directory of the program does not matter. The first
        // match wins, so a test that looks at a later start of the same program clears started
        // beforehand.
        for (const platform::ProgramStart& s : started)
            if (QFileInfo(s.program).fileName() == program) return s.arguments;
        // A marker instead of an empty list, which would look the same as a program started
        // without arguments.
        return {QStringLiteral("<not started>")};
    }

    ScopedConfig config;
    ScopedProgramDirectory programDir;
    ScriptedChooser chooser;
    EmulatedLoggers loggers;
    platform::ScopedScriptedMessages messages;
    platform::ProgramStarter previousStarter;
    std::vector<platform::ProgramStart> started;
    Application app;
    DownloadPage* page = nullptr;
};

TEST_F(GetDataPageTest, ControlsAndStartUp) {
    openPage();
    const std::pair<int, const char*> texts[] = {
        {IDC_ALL_DATA, "All Data"},           {IDC_SELECT_DOWNLOAD, "Select Download"},
        {IDC_DOWNLOAD, "Download"},           {IDC_CANCEL_DOWNLOADING, "Cancel Downloading"},
        {IDC_DETAILED_SETTINGS, "Detailed Settings"}, {IDC_HELP, "Help"},
    };
    for (auto [id, text] : texts) EXPECT_EQ(plain(ctl<QAbstractButton>(id)->text()), QString::fromUtf8(text)) << id;
    EXPECT_EQ(ctl<QLabel>(IDC_BEFORE)->text(), QStringLiteral("before"));
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ALL_DATA)->isChecked());
    EXPECT_EQ(ctl<QLineEdit>(IDC_COUNT)->text(), QStringLiteral("1"));
    // Five characters cap the count at 99999.
    EXPECT_EQ(ctl<QLineEdit>(IDC_COUNT)->maxLength(), 5);
    // The count and unit matter just for Select Download, so they start disabled while All Data is
    // checked.
    EXPECT_FALSE(ctl(IDC_COUNT)->isEnabled());
    EXPECT_FALSE(ctl(IDC_UNIT)->isEnabled());
    auto* unit = ctl<QComboBox>(IDC_UNIT);
    ASSERT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->itemText(0), QStringLiteral("hour"));
    EXPECT_EQ(unit->itemText(1), QStringLiteral("day"));
    EXPECT_EQ(ctl<QProgressBar>(IDC_PROGRESS)->maximum(), 1000);
    EXPECT_TRUE(qobject_cast<QPushButton*>(ctl(IDC_DOWNLOAD))->isDefault());
    // Start-up and the end of a download share one check, so a download has to bring the page back
    // to the look it had when opened.
    expectIdleAndEmpty();
    // Goes to Select Download and back, to show that the fields follow the choice in both
    // directions and not just on the first click.
    click(IDC_SELECT_DOWNLOAD);
    EXPECT_TRUE(ctl(IDC_COUNT)->isEnabled());
    EXPECT_TRUE(ctl(IDC_UNIT)->isEnabled());
    click(IDC_ALL_DATA);
    EXPECT_FALSE(ctl(IDC_COUNT)->isEnabled());
    expectAccessible(page);
    // A screen reader tells the status values apart by their names: each one's label.
    const std::pair<int, const char*> statusValues[] = {
        {IDC_GROUP_NAME, "Group Name"},     {IDC_UNIT_NAME, "Remote Unit Name"},
        {IDC_STARTING_METHOD, "Starting Method :"}, {IDC_REC_MODE, "Rec. Mode"},
        {IDC_START_TIME, "Start Date/Time"}, {IDC_INTERVAL, "Rec. Interval"},
        {IDC_MEASURING_MODE, "Measuring Mode"}, {IDC_BATTERY, "Battery Life"},
    };
    for (const auto& [id, label] : statusValues) EXPECT_EQ(ctl(id)->accessibleName(), QString::fromUtf8(label)) << id;
}

// Two kinds of bad count with different messages: -1 parses as an integer but is out of range,
// while "1x" is no integer at all.
TEST_F(GetDataPageTest, CountsThatDoNotStartADownload) {
    emulator::PtyEmulator& emu = usbLogger();
    openPage();
    // setText() bypasses any validator that would restrain typing, so the check made when Download
    // is pressed is what gets tested.
    selectLast(-1, 0);
    click(IDC_DOWNLOAD);
    ctl<QLineEdit>(IDC_COUNT)->setText(QStringLiteral("1x"));
    click(IDC_DOWNLOAD);
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Invalid setting: Enter again"), QStringLiteral("Please enter an integer.")}));
    // Zero frames means the count is checked before the logger is contacted at all, even though
    // one is connected and ready.
    EXPECT_EQ(emu.stats().framesReceived, 0u);
    expectIdleAndEmpty();
}

TEST_F(GetDataPageTest, AfterDownloadChoiceDialog) {
    settings::write(settings::kAfterGDState, 7);  // out of range: reads as 0
    openPage();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<DownloadDetailDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Download Recorded Data Detailed Settings"));
        EXPECT_TRUE(qobject_cast<QRadioButton*>(d->control(res::getdetail::kActionIds[0]))->isChecked());
        d->OnOK();
    });
    click(IDC_DETAILED_SETTINGS);
    EXPECT_EQ(settings::read(settings::kAfterGDState), 0);

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<DownloadDetailDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        qobject_cast<QRadioButton*>(d->control(res::getdetail::kActionIds[2]))->click();
        d->reject();  // Cancel stores nothing
    });
    click(IDC_DETAILED_SETTINGS);
    EXPECT_EQ(settings::read(settings::kAfterGDState), 0);
}

TEST_F(GetDataPageTest, OutcomesEndWithThePageUsableAndEmpty) {
    emulator::PtyEmulator& emu = usbLogger();
    openPage();
    // Nothing recorded yet.
    download();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("There is no saved data.")});
    expectIdleAndEmpty();

    // Every block reply lost: three tries, then the failure (not the stop text).
    emulator::Prefill p;
    // Readings take two bytes, so 100 of them are 200 bytes of data.
    p.readings = 100;
    prefill(emu, p);
    emulator::FaultConfig lose;
    // A drop rate of 1.0 loses each matching frame, and the filter below limits that to DataBlock.
    // The exchanges before it still work, so the failure arises in the data transfer and not while
    // connecting.
    lose.dropFrame = 1.0;
    lose.only = {loggerlink::Cmd::DataBlock};
    emu.setFaults(lose);
    // The script accumulates messages, so it is emptied to let the next check see the second
    // download's outcome alone.
    messages.clear();
    download();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Failure to Download Recorded Data.")});
    EXPECT_EQ(emu.withLogger([](emulator::Logger& l) { return l.requestCount(loggerlink::Cmd::DataBlock); }), 3u);
    expectIdleAndEmpty();
}

// Calls back on every event of one type an object receives.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, QEvent::Type type, std::function<void()> seen) : type_(type), seen_(std::move(seen)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) seen_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

class GetDataPageCancel : public GetDataPageTest {
protected:
    // Cancel Downloading in the middle of a paced transfer: the page ends usable and empty,
    // and the job's end (the library's, with the line settling the reply cut off) leaves
    // the window thread handling its events.
    void cancelPartWay(emulator::PtyEmulator& emu) {
        emulator::Prefill p;
        p.readings = 16000;
        prefill(emu, p);
        openPage();
        click(IDC_DOWNLOAD);
        ASSERT_TRUE(waitFor([&] { return ctl<QProgressBar>(IDC_PROGRESS)->value() > 0; }));
        EXPECT_FALSE(ctl<QLabel>(IDC_GROUP_NAME)->text().isEmpty());  // the header is shown meanwhile
        EXPECT_TRUE(ctl(IDC_CANCEL_DOWNLOADING)->isEnabled());
        EXPECT_FALSE(ctl(IDC_DOWNLOAD)->isEnabled());
        EXPECT_FALSE(app.mainFrame()->view()->closeButton()->isEnabled());

        // Ticks of a timer once the cancel's message is out, counted until Download is usable again.
        const QString cancelled = QStringLiteral("Downloading of Data Cancelled.");
        int ticksAfterMessage = 0, ticksAtEnd = -1;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ticksAfterMessage += messages.texts().contains(cancelled); });
        ticker.start(2);
        QWidget* downloadButton = ctl(IDC_DOWNLOAD);
        EventWatch enabled(downloadButton, QEvent::EnabledChange, [&] {
            if (ticksAtEnd < 0 && downloadButton->isEnabled()) ticksAtEnd = ticksAfterMessage;
        });
        click(IDC_CANCEL_DOWNLOADING);
        ASSERT_TRUE(waitFor([&] { return !page->downloading(); }));
        EXPECT_EQ(messages.texts(), QStringList{cancelled});
        EXPECT_GT(ticksAtEnd, 0) << "the library's end held the window thread";
        EXPECT_LT(emu.withLogger([](emulator::Logger& l) { return l.requestCount(loggerlink::Cmd::DataBlock); }), 32u);
        expectIdleAndEmpty();
    }
};

TEST_F(GetDataPageCancel, OverUsb) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    cfg.usbPacingBitRate = 9600;  // 32000 bytes take about half a minute
    cancelPartWay(usbLogger(cfg));
}

TEST_F(GetDataPageCancel, OverSerialAt4800) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    emulator::PtyEmulator& emu = serialLogger(cfg);
    settings::write(settings::kBaudSelect, 4800);
    cancelPartWay(emu);
}

// A close during a download keeps the window (the download must end first) and says so,
// naming the way out; the window closes once the download has ended.
TEST_F(GetDataPageTest, ACloseDuringADownloadSaysWhyTheWindowStays) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    cfg.usbPacingBitRate = 9600;
    emulator::PtyEmulator& emu = usbLogger(cfg);
    emulator::Prefill p;
    p.readings = 16000;
    prefill(emu, p);
    openPage();
    MainWindow* frame = app.mainFrame();
    click(IDC_DOWNLOAD);
    ASSERT_TRUE(waitFor([this] { return ctl<QProgressBar>(IDC_PROGRESS)->value() > 0; }));
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->close());  // a second close raises the same note, not another
    ASSERT_NE(frame->closeRefusedNote(), nullptr);
    EXPECT_TRUE(frame->closeRefusedNote()->isVisible());
    EXPECT_EQ(frame->findChildren<QMessageBox*>().size(), 1);
    EXPECT_EQ(frame->closeRefusedNote()->text(),
              QStringLiteral("The window closes when the download has ended.\n"
                             "Press \"Cancel Downloading\" to end the download now."));
    EXPECT_TRUE(frame->isVisible());
    click(IDC_CANCEL_DOWNLOADING);  // the note is not modal: the page still takes the click
    ASSERT_TRUE(waitFor([this] { return !page->downloading(); }));
    EXPECT_TRUE(waitFor([frame] { return !frame->isVisible(); }));
}

TEST_F(GetDataPageTest, AWorkerThatCannotStartLeavesThePageUsable) {
    usbLogger();
    openPage();
    // Another download of the view's connection still holds the worker's place.
    device::Connection& conn = app.mainFrame()->view()->connection();
    const device::DeviceCommandBlock other{nullptr, device::kCmdDownload, 0};
    // Occupies the connection with work that just waits to be cancelled. The ten seconds are an
    // upper bound, so a test that ends early does not leave a worker waiting forever.
    ASSERT_TRUE(conn.StartUsbDownload(other, [](const device::DeviceCommandBlock&, device::CancelEvent& cancel) {
        cancel.waitFor(std::chrono::seconds(10));
        return device::StepResult::Cancelled;
    }));
    // The other work must still be running at this point: the refusal comes from the occupied
    // place, not from the logger, which is ready.
    download();
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(download::kDownloadNotStarted)});
    EXPECT_EQ(page->jobState(), download::JobState::Failed);
    expectIdleAndEmpty();
    // Tabs are part of what has to be unlocked again when a download ends before it began.
    EXPECT_TRUE(app.mainFrame()->view()->sheet()->tabBar()->isEnabled());
    // Releases the waiting worker straight away instead of letting it run to its ten-second limit.
    conn.CancelDownload();
}

TEST_F(GetDataPageTest, ADownloadClickedDuringAnotherOperationsWaitDoesNotStart) {
    prefill(usbLogger(), emulator::Prefill{});
    openPage();
    // A click that reaches the button while another operation waits for the logger (an
    // accessibility action, say), around the input the window holds off meanwhile.
    bool clicked = false;
    // Due after 20 ms, well inside the 300 ms of work below, so the click arrives during the wait
    // and not before or after it.
    QTimer::singleShot(20, [&] {
        click(IDC_DOWNLOAD);
        clicked = true;
    });
    // The sleep runs on another thread while this call waits and still lets timers fire, which is
    // what gives the click its chance.
    platform::runOffThread([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    // Guards the checks that follow: had the timer not fired during the wait, an idle page without
    // messages would prove nothing.
    ASSERT_TRUE(clicked);
    EXPECT_EQ(page->jobState(), download::JobState::Idle);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Afterwards the same click downloads.
    download();
    EXPECT_EQ(page->jobState(), download::JobState::Done);
}

// Nothing is stored for the after-download action, so its default applies: files get automatic
// names and the matching viewer is started, without a Save dialog.
TEST_F(GetDataPageTest, AutomaticFilesAndTheirViewersInOneRun) {
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    p.readings = 100;
    p.interval = 60;
    prefill(emu, p);
    openPage();
    const QString dir = programDir.path();

    download();
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    const QString first = dir + QStringLiteral("/HXL30-Untitled0.ovs");
    const cfileovs::ReadResult file = cfileovs::readOvsFile(first.toStdString());
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(file.file->values.size(), 100u);
    EXPECT_EQ(file.file->interval, 60u);
    // Both names are padded with spaces to eight characters and joined by " / ": "PLANT-A " and
    // "UNIT-01 " give two spaces before the slash and one at the end.
    EXPECT_EQ(file.file->channelName, "PLANT-A  / UNIT-01 ");
    // The graph program gets the path as one argument, spaces and all.
    EXPECT_EQ(startedArguments(QStringLiteral("ChartDesk")), QStringList{first});
    EXPECT_EQ(page->document()->channel().sampleCount, 100u);
    expectIdleAndEmpty();

    // An event download between two sampled ones leaves the numbering alone.
    p.dataKind = 'E';
    p.interval = 1;
    p.readings = 20;
    prefill(emu, p);
    // Drops the ChartDesk start recorded above, so the list holds what the event download starts.
    started.clear();
    download();
    const QString events = dir + QStringLiteral("/HXL30.ugd");
    const cfileugd::ReadResult ugd = cfileugd::readUgdFile(events.toStdString());
    ASSERT_TRUE(ugd) << ugd.error;
    ASSERT_EQ(ugd.file->events.size(), 20u);
    EXPECT_TRUE(std::is_sorted(ugd.file->events.begin(), ugd.file->events.end(),
                               [](const auto& a, const auto& b) { return a.time < b.time; }));  // oldest first
    EXPECT_EQ(startedArguments(QStringLiteral("EventLens")), QStringList{events});

    p.dataKind = 'V';
    p.interval = 60;
    p.readings = 50;
    prefill(emu, p);
    // Two downloads in a row take the numbers 1 and 2. Number 0 is on disk from the start of the
    // test, and the event download between used none.
    download();
    download();
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/HXL30-Untitled1.ovs")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/HXL30-Untitled2.ovs")));
    // The later downloads hold 50 readings, so 100 values here prove that Untitled0 was not
    // overwritten.
    EXPECT_EQ(cfileovs::readOvsFile(first.toStdString()).file->values.size(), 100u);  // the first one kept
}

// An archive out of reach: the download is saved, and the window names its own import,
// not a terminal command.
TEST_F(GetDataPageTest, ADownloadNotArchivedPointsToTheArchiveWindowsImport) {
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    p.readings = 20;
    prefill(emu, p);
    archive::ArchiveSettings a;
    a.location = QStringLiteral("host=/nonexistent-hxl-socket dbname=lab");
    QString error;
    ASSERT_TRUE(archive::writeArchiveSettings(a, &error)) << error.toStdString();
    openPage();
    download();
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Communication was completed correctly."));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("but not archived"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Settings > Recording Archive..., then Import Files...")))
        << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains(QStringLiteral("hxl30-cli"))) << texts[1].toStdString();
}

TEST_F(GetDataPageTest, FallbackDataFolderIsToldOncePerUser) {
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    p.readings = 10;
    prefill(emu, p);
    // A program folder that is no writable folder: automatic files go to the user's data folder.
    const QString programFolder = programDir.path() + QStringLiteral("/gone");
    // The override is global to the process. The call returns the earlier value, which the last
    // line of the test puts back for the tests that follow.
    const QString previous = platform::setModuleDirectoryOverride(programFolder);
    openPage();
    const QString fallback = config.dataDir() + QStringLiteral("/HXL-30");
    download();
    // The notice is appended to the completion text in the same message box, so one download still
    // gives one message.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.\n"
                                                           "The program folder %1 cannot be written: data files are "
                                                           "saved in %2.").arg(programFolder, fallback)});
    EXPECT_TRUE(QFileInfo::exists(fallback + QStringLiteral("/HXL30-Untitled0.ovs")));
    messages.clear();
    download();
    // The second download falls back to the same folder, yet the text is the plain one: the notice
    // was already given. The numbering goes on there with Untitled1.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_TRUE(QFileInfo::exists(fallback + QStringLiteral("/HXL30-Untitled1.ovs")));
    platform::setModuleDirectoryOverride(previous);
}

TEST_F(GetDataPageTest, LastHoursOverSerial) {
    emulator::PtyEmulator& emu = serialLogger();
    emulator::Prefill p;
    p.readings = 1000;
    p.interval = 60;
    prefill(emu, p);
    openPage();
    // Two hours at one reading per 60 seconds are 2 x 3600 / 60 = 120 readings, taken from the
    // 1000 stored.
    selectLast(2, 0);
    download();
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_EQ(page->document()->channel().sampleCount, 120u);
    // The download stores which kind of logger it found. The default of -1 tells a missing entry
    // apart from a stored 0.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("HardWare"), QStringLiteral("select"), -1), 1);
    expectIdleAndEmpty();
}

TEST_F(GetDataPageTest, SaveDialogCancelled) {
    // Action 1 asks for a file name and starts no viewer. The chooser has no answers scripted, so
    // it acts as if the user cancelled.
    settings::write(settings::kAfterGDState, 1);
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    p.readings = 10;
    prefill(emu, p);
    openPage();
    // A sampled download is saved all the same, under the fallback name; nothing is shown.
    download();
    EXPECT_EQ(chooser.calls, (std::vector<ScriptedChooser::Call>{kOvsDialogCall}));
    EXPECT_TRUE(QFileInfo::exists(programDir.path() + QStringLiteral("/HXL30.ovs")));
    // An event download is not: nothing written, nothing started, no message.
    p.dataKind = 'E';
    p.interval = 1;
    prefill(emu, p);
    messages.clear();
    download();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_FALSE(QFileInfo::exists(programDir.path() + QStringLiteral("/HXL30.ugd")));
    // The list was not cleared in between, so this covers the sampled download as well as the
    // event one.
    EXPECT_TRUE(started.empty());
    expectIdleAndEmpty();
}

// After a failed write the Save dialog comes back; cancelling it saves as a first cancel
// does, under the fallback name, and "show" then opens that file.
TEST_F(GetDataPageTest, CancellingTheDialogOfferedAfterAFailedWriteStillSaves) {
    // Action 2 asks for a file name as action 1 does, and then opens the saved file in its viewer.
    settings::write(settings::kAfterGDState, 2);
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    p.readings = 10;
    prefill(emu, p);
    openPage();
    const QString dir = programDir.path();
    // The folder "gone" does not exist, so opening the file for writing fails and the page has to
    // offer the dialog again.
    const QString missing = dir + QStringLiteral("/gone/mine.ovs");
    chooser.answers = {missing};  // then cancel
    download();
    // Two calls: the first returned the unusable path, the second found no answer left and counted
    // as a cancel.
    EXPECT_EQ(chooser.calls, (std::vector<ScriptedChooser::Call>{kOvsDialogCall, kOvsDialogCall}));
    const QString saved = dir + QStringLiteral("/HXL30.ovs");
    ASSERT_TRUE(cfileovs::readOvsFile(saved.toStdString())) << saved.toStdString();
    EXPECT_EQ(startedArguments(QStringLiteral("ChartDesk")), QStringList{saved});
    // The order is fixed: the transfer is reported first, then the failed write, then the name
    // used instead. Checking the size first keeps the indexing below in range.
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("Communication was completed correctly."));
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("Cannot write ") + missing)) << messages.texts()[1].toStdString();
    EXPECT_EQ(messages.texts()[2], QStringLiteral("The data are saved as %1 instead.").arg(saved));

    // The event log likewise, under its automatic name, opened in the event viewer.
    p.dataKind = 'E';
    p.interval = 1;
    prefill(emu, p);
    messages.clear();
    started.clear();
    // Both the record of calls and the answers are renewed, so the event part again sees one bad
    // path followed by a cancel.
    chooser.calls.clear();
    chooser.answers = {dir + QStringLiteral("/gone/mine.ugd")};
    download();
    EXPECT_EQ(chooser.calls, (std::vector<ScriptedChooser::Call>{kUgdDialogCall, kUgdDialogCall}));
    const QString events = dir + QStringLiteral("/HXL30.ugd");
    ASSERT_TRUE(cfileugd::readUgdFile(events.toStdString())) << events.toStdString();
    EXPECT_EQ(startedArguments(QStringLiteral("EventLens")), QStringList{events});
    expectIdleAndEmpty();
}

// A stored archive location with a password (put there by hand) is not used, and the
// local file does not take the download in its place: the user is told why, the data
// are saved as always.
TEST_F(GetDataPageTest, AStoredArchiveLocationWithAPasswordArchivesNothing) {
    emulator::Prefill p;
    p.readings = 30;
    prefill(usbLogger(), p);
    const QByteArray location = "postgresql://lab:S3cret@/archive?host=/nonexistent-hxl-socket";
    ASSERT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser, settings::profileKey() + QStringLiteral("\\Archive"),
                                 QStringLiteral("Location"), REG_SZ,
                                 reinterpret_cast<const std::uint8_t*>(location.constData()),
                                 std::uint32_t(location.size())),
              0);
    openPage();
    download();
    const QString saved = programDir.path() + QStringLiteral("/HXL30-Untitled0.ovs");
    EXPECT_TRUE(cfileovs::readOvsFile(saved.toStdString()));
    const QString said = messages.texts().join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("saved to %1 but not archived").arg(saved))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("holds a password"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("S3cret"))) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(config.dataDir() + QStringLiteral("/HXL-30/archive.sqlite")));
}

}  // namespace
