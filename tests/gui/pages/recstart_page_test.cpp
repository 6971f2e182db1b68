// SPDX-License-Identifier: GPL-3.0-or-later
// The Start Recording page as a user works it: the real program window offscreen, the
// settings store in a temporary folder, scripted message boxes, and emulated loggers on
// ptys as COM1 and as the USB logger. What the logger received is read back from it.
#include "engine/device/comm_state.h"
#include "engine/device/limit_codes.h"
#include "engine/device/local_time_zone.h"
#include "engine/device/start_time.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/recording/recording_options.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/pages/recstart_page.h"
#include "support/accessibility.h"
#include "support/emulated_loggers.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace res::recstart;
using platform::MsgIcon;

namespace {

// Removes the ampersands that mark mnemonics, so a caption such as "&Help" compares equal to
// "Help". An ampersand meant as visible text would be dropped as well.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// Fixture that owns a complete program for each test: a settings store, a fixed time, emulated
// loggers, captured messages and the application. The helpers reach controls by their ids and
// press them as a user would. Button clicks run their handlers before returning, so a test can
// read the messages and the logger straight after a click.
class RecStartPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording options are shared by the whole process and outlive the window. They are
        // reset before and after each test, so limits set in one test cannot leak into the next.
        recording::resetRecordingOptions();
    }
    void TearDown() override { recording::resetRecordingOptions(); }

    // A start erases the logger's memory at once here.
    emulator::PtyEmulator& usbLogger(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        // The configuration is taken by value, so this changes a copy and leaves the caller's
        // object as it was.
        cfg.eraseFullMemory = std::chrono::milliseconds(0);
        return loggers.usb(cfg);
    }
    emulator::PtyEmulator& serialLogger(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        cfg.eraseFullMemory = std::chrono::milliseconds(0);
        return loggers.serial(cfg);
    }

    // As a user opens it: the program's window, then the page's tab.
    void openPage() {
        // InitInstance builds the main window, so it must succeed before mainFrame() is used. A
        // failed ASSERT here leaves this helper but does not end the calling test.
        ASSERT_TRUE(app.InitInstance());
        PageSheet* sheet = app.mainFrame()->view()->sheet();
        page = qobject_cast<RecordingPage*>(sheet->page(1));
        ASSERT_NE(page, nullptr);
        // The test clock goes in before the tab is selected, because the start fields filled in at
        // start-up are derived from the present time.
        page->setClock(&clock);
        sheet->setCurrentIndex(1);
        ASSERT_TRUE(page->isPageCreated());
    }
    // Finds a control by id and casts it to the wanted widget class. An unknown id or a wrong
    // class gives null and records a failure with the id, but the caller still receives that null
    // pointer.
    template <class W = QWidget>
    W* ctl(int id) {
        auto* w = qobject_cast<W*>(page->control(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // click() does nothing on a disabled button, so a test must first bring the page into a state
    // where the control is enabled.
    void click(int id) { ctl<QAbstractButton>(id)->click(); }
    // The position is the place on screen, not a meaning: position 0 holds the month by default
    // and the day under the day-first preference.
    QLineEdit* field(int position) { return ctl<QLineEdit>(recording::kStartFieldIds[position]); }
    // Puts the texts in exactly as given, without padding or checking, so tests can enter "5" for
    // "05" or a date that does not exist. The arguments match the screen order only while the
    // month comes first.
    void setFields(const char* month, const char* day, const char* year, const char* hour, const char* minute,
                   const char* second) {
        const char* texts[6] = {month, day, year, hour, minute, second};  // month/day/year order
        for (int i = 0; i < 6; ++i) field(i)->setText(QString::fromUtf8(texts[i]));
    }
    QString selected(int listId) { return ctl<QComboBox>(listId)->currentText(); }
    // Gives the last start command the logger took, or an empty optional if there was none.
    // Callers assert that it holds a value before they look inside.
    static std::optional<loggerlink::StartCommand> lastStart(emulator::PtyEmulator& emu) {
        return emu.withLogger([](emulator::Logger& l) { return l.lastStart(); });
    }
    // Counts the requests of one kind as the logger saw them. A zero count for StartRec is how the
    // tests show that a refused or failed start never reached the logger.
    static unsigned requests(emulator::PtyEmulator& emu, loggerlink::Cmd cmd) {
        return emu.withLogger([cmd](emulator::Logger& l) { return l.requestCount(cmd); });
    }
    // The page's buttons and the view: what a user can press afterwards.
    void expectIdle() {
        EXPECT_EQ(page->pageState(), RecordingPage::PageState::Idle);
        EXPECT_EQ(app.mainFrame()->view()->connection().busy(), 0);
        for (int id : {IDC_START_RECORDING, IDC_GET_SETTINGS, IDC_STOP_RECORDING, IDC_DETAILED_SETTINGS, IDC_HELP})
            EXPECT_TRUE(ctl(id)->isEnabled()) << id;
    }
    // Presses OK (or Cancel) in the next modal dialog, once it is up.
    static void answerNextDialog(bool ok) {
        QTimer::singleShot(0, [ok] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) ok ? d->accept() : d->reject();
        });
    }

    // Members are built in this order and destroyed in reverse. The settings store, time zone,
    // loggers and scripted messages are therefore in place before the application exists, and they
    // are still there while it is torn down.
    ScopedConfig config;
    LocalTimeZone zone{kCentralEurope};
    // The expected times in these tests follow from this moment, 09:13:27. A programmed start at
    // 09:23:27, for example, has to reach the logger as a delay of 600 seconds.
    platform::TestClock clock{Local(2024, 5, 17, 9, 13, 27)};
    // The logger's clock agrees with the PC's.
    std::shared_ptr<emulator::ManualClock> loggerClock = std::make_shared<emulator::ManualClock>(clock.now());
    EmulatedLoggers loggers{loggerClock};
    platform::ScopedScriptedMessages messages;
    Application app;
    // Not owned: the pointer comes from the window's sheet and stays null until openPage() has
    // found the page.
    RecordingPage* page = nullptr;
};

TEST_F(RecStartPageTest, FirstStartWithNothingStored) {
    openPage();
    const std::pair<int, const char*> texts[] = {
        {IDC_START_RECORDING, "Start Recording"}, {IDC_GET_SETTINGS, "Get Settings"},
        {IDC_STOP_RECORDING, "Stop Recording"},   {IDC_DETAILED_SETTINGS, "Detailed Settings"},
        {IDC_HELP, "Help"},                       {IDC_PROGRAMMED_START, "Programmed Start"},
        {IDC_IMMEDIATE_START, "Immediate Start"}, {IDC_ONE_TIME, "One Time"},
        {IDC_ENDLESS, "Endless"},                 {IDC_CHANGE, "Change"},
        {kModeIds[0], "instantaneous value"},     {kModeIds[1], "average value"},
        {kModeIds[2], "moisture"},                {kModeIds[3], "Rising"},
        {kModeIds[4], "Falling"},                 {kModeIds[5], "Event"},
    };
    for (auto [id, text] : texts) EXPECT_EQ(plain(ctl<QAbstractButton>(id)->text()), QString::fromUtf8(text)) << id;
    EXPECT_EQ(ctl<QLabel>(IDC_REGISTRATION_NOTE)->text(),
              QStringLiteral("*Registration Contents is only displayed\nafter pressing \"Get Settings\"."));
    EXPECT_TRUE(qobject_cast<QPushButton*>(ctl(IDC_START_RECORDING))->isDefault());

    EXPECT_EQ(selected(IDC_INTERVAL_LIST), QStringLiteral("  10 min."));
    EXPECT_EQ(ctl<QComboBox>(IDC_INTERVAL_LIST)->count(), 15);
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  50 msec."));
    EXPECT_EQ(ctl<QComboBox>(IDC_PREHEAT_LIST)->count(), 12);
    EXPECT_TRUE(ctl<QRadioButton>(IDC_IMMEDIATE_START)->isChecked());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(field(i)->isEnabled()) << i;
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ENDLESS)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(kModeIds[0])->isChecked());
    // The recording kinds stay disabled until "Change" is ticked, even though one of them is
    // already checked. The preheat list below is locked in the same state, while the interval can
    // be chosen at once.
    for (int id : kModeIds) EXPECT_FALSE(ctl(id)->isEnabled()) << id;
    EXPECT_FALSE(ctl(IDC_PREHEAT_LIST)->isEnabled());
    EXPECT_TRUE(ctl(IDC_INTERVAL_LIST)->isEnabled());
    EXPECT_FALSE(ctl<QCheckBox>(IDC_CHANGE)->isChecked());

    // The default start: the first ten-minute mark at least ten minutes ahead, zero-padded,
    // in month/day/year order.
    EXPECT_EQ(ctl<QLineEdit>(IDC_DATE_HINT)->text(), QStringLiteral("* Month/Day/Year"));
    // Worked through: 09:13:27 plus ten minutes is 09:23:27, and the next ten-minute mark after
    // that is 09:30:00.
    const char* expected[6] = {"05", "17", "2024", "09", "30", "00"};
    const char* names[6] = {"Start month", "Start day", "Start year", "Start hour", "Start minute", "Start second"};
    // The fields carry no captions of their own to tell them apart, so the accessible names are
    // compared along with the texts. They have to follow the field order when the date format
    // changes.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(field(i)->text(), QString::fromUtf8(expected[i])) << i;
        EXPECT_EQ(field(i)->accessibleName(), QString::fromUtf8(names[i])) << i;
    }
    EXPECT_TRUE(page->timerRunning());
    EXPECT_EQ(ctl(IDC_MOISTURE)->toolTip(),
              QStringLiteral("Before carrying out a moisture recording session,\n set up [Moisture Probe Settings] in "
                             "the [Settings] Menu."));
    expectAccessible(page);
}

TEST_F(RecStartPageTest, StoredSettingsAndTheDayFirstPreference) {
    // The stored values are written before the page is opened, because the page takes its initial
    // state from them. 'E' selects Event, which is the last of the kinds.
    settings::write(settings::kDataKind, 'E');
    settings::write(settings::kStartMode, 1);
    settings::write(settings::kRecMode, 0x180);  // only the low 8 bits count: One Time
    // Only the low 16 bits count here: 0x10000 + 60 is read as 60 seconds and shown as 1 min.
    settings::write(settings::kInterval, 0x10000 + 60);
    // A DWORD is stored with its lowest byte first, so these four bytes are the number 1, which
    // selects day before month.
    const std::uint8_t one[4] = {1, 0, 0, 0};
    WriteRegistryValue(RegistryRoot::CurrentUser, settings::productSettingsKey(QStringLiteral("Olvane Recorder for Windows")),
                       QStringLiteral("DateFormat"), REG_DWORD, one, 4);
    openPage();
    EXPECT_TRUE(ctl<QRadioButton>(kModeIds[5])->isChecked());
    EXPECT_FALSE(ctl(IDC_INTERVAL_LIST)->isEnabled());
    // Event recording has no use for preheating or an interval. The preheat list falls back to
    // "deactivate", while the interval list is disabled but still shows the stored value.
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  deactivate"));
    EXPECT_EQ(selected(IDC_INTERVAL_LIST), QStringLiteral("   1 min."));
    EXPECT_TRUE(ctl<QRadioButton>(IDC_PROGRAMMED_START)->isChecked());
    EXPECT_TRUE(field(0)->isEnabled());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ONE_TIME)->isChecked());
    EXPECT_EQ(ctl<QLineEdit>(IDC_DATE_HINT)->text(), QStringLiteral("* Day/Month/Year"));
    // With the day first, positions 0 and 1 swap their contents: 17 May gives "17" and then "05".
    // The accessible name moves with the value.
    EXPECT_EQ(field(0)->text(), QStringLiteral("17"));
    EXPECT_EQ(field(0)->accessibleName(), QStringLiteral("Start day"));
    EXPECT_EQ(field(1)->text(), QStringLiteral("05"));
}

TEST_F(RecStartPageTest, GetSettingsOverUsbShowsTheLoggersRecording) {
    emulator::PtyEmulator& emu = usbLogger();
    emulator::Prefill p;
    // 'H' is the kind shown as Rising, and 0x80 is the recording mode shown as One Time. Both
    // differ from the page's start-up state, so the checks below can pass only if the logger's
    // values were taken over.
    p.dataKind = 'H';
    p.interval = 60;
    p.recMode = 0x80;
    p.group = "FIELD-07";
    p.unit = "PUMP";
    p.upperLimit = 3000;
    p.lowerLimit = 10;
    p.wirelessForbidden = 1;
    emu.withLogger([&](emulator::Logger& l) { l.prefill(p); });
    openPage();
    click(IDC_GET_SETTINGS);

    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Received new setting values.")});
    EXPECT_EQ(messages.entries().front().icon, MsgIcon::Information);
    EXPECT_EQ(ctl<QLineEdit>(IDC_GROUP_NAME)->text(), QStringLiteral("FIELD-07"));
    EXPECT_EQ(ctl<QLineEdit>(IDC_UNIT_NAME)->text(), QStringLiteral("PUMP"));
    EXPECT_EQ(selected(IDC_INTERVAL_LIST), QStringLiteral("   1 min."));
    EXPECT_TRUE(ctl<QRadioButton>(kModeIds[3])->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ONE_TIME)->isChecked());
    // The battery reading is not part of the prefill, so the test asks only that something is
    // shown.
    EXPECT_FALSE(ctl<QLineEdit>(IDC_BATTERY)->text().isEmpty());
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  deactivate"));
    const recording::RecordingOptions& o = recording::recordingOptions();
    EXPECT_EQ(o.limitsSet, 1);
    // For this kind the limits arrive as plain counts: 3000 stays 3000. Voltage limits, in
    // contrast, travel in encoded form.
    EXPECT_EQ(o.upperLimit, 3000.0);
    EXPECT_EQ(o.lowerLimit, 10.0);
    // The sense is reversed on the way: the logger stores "forbidden" as 1, and the options hold
    // "permitted" as 0.
    EXPECT_EQ(o.wirelessStartPermitted, 0);
    ASSERT_TRUE(page->lastHeader(true));
    EXPECT_EQ(page->lastHeader(true)->view().dataKind(), 'H');
    expectIdle();
}

// Records what the main window lets the user do while each message is up.
class WatchingMessages : public platform::ScriptedMessages {
public:
    explicit WatchingMessages(std::function<void()> look) : look_(std::move(look)) {
        // The service in use is remembered before it is replaced, so the destructor can put it
        // back. While this object exists, the fixture's own message list receives nothing.
        previous_ = &platform::messages();
        platform::setMessageService(this);
    }
    ~WatchingMessages() override { platform::setMessageService(previous_); }
    void show(const QString& text, MsgIcon icon) override {
        // The look comes first, while the operation is still waiting inside show(). After this
        // call returns, the operation goes on and may unlock the window.
        look_();
        ScriptedMessages::show(text, icon);
    }

private:
    std::function<void()> look_;
    platform::MessageService* previous_;
};

// The USB model query clears the busy state: while Get Settings shows its result, Close
// and the menus are usable and only the page's buttons wait. Over the serial link the
// window stays locked until the message is answered.
struct WhileShown {
    // pageButtons is true if either Get Settings or Help is enabled, so a false value means that
    // both were locked.
    bool close, menus, pageButtons;
};

// Runs Get Settings with a watcher installed and returns what was usable while the result was
// shown. The vector is declared before the watcher because the watcher's function refers to it.
WhileShown getSettingsWatched(Application& app, RecordingPage* page) {
    std::vector<WhileShown> seen;
    MainWindow* frame = app.mainFrame();
    WatchingMessages watching([&] {
        seen.push_back({frame->view()->closeButton()->isEnabled(), !frame->mainMenusLocked(),
                        page->control(IDC_GET_SETTINGS)->isEnabled() || page->control(IDC_HELP)->isEnabled()});
    });
    qobject_cast<QAbstractButton*>(page->control(IDC_GET_SETTINGS))->click();
    EXPECT_EQ(watching.texts(), QStringList{QStringLiteral("Received new setting values.")});
    // Without exactly one message there is no clear snapshot, and the result is false throughout.
    // That equals what the serial test expects, so the check on the texts above is what makes such
    // a run fail.
    return seen.size() == 1 ? seen[0] : WhileShown{};
}

TEST_F(RecStartPageTest, GetSettingsOverUsbUnlocksTheWindowWhileItsResultIsShown) {
    usbLogger();
    openPage();
    const WhileShown seen = getSettingsWatched(app, page);
    EXPECT_TRUE(seen.close);
    EXPECT_TRUE(seen.menus);
    EXPECT_FALSE(seen.pageButtons);
    expectIdle();
    EXPECT_FALSE(app.mainFrame()->mainMenusLocked());
}

TEST_F(RecStartPageTest, GetSettingsOverSerialKeepsTheWindowLockedWhileItsResultIsShown) {
    serialLogger();
    openPage();
    const WhileShown seen = getSettingsWatched(app, page);
    EXPECT_FALSE(seen.close);
    EXPECT_FALSE(seen.menus);
    EXPECT_FALSE(seen.pageButtons);
    expectIdle();
    EXPECT_FALSE(app.mainFrame()->mainMenusLocked());
}

// A logger that does not answer the model query is not there; nothing is said about
// what it lacks.
TEST_F(RecStartPageTest, AUsbLoggerThatDoesNotAnswerIsNotConnected) {
    emulator::PtyEmulator& emu = usbLogger();
    emulator::FaultConfig silent;
    // A drop rate of 1.0 loses every frame, so the port opens normally but no answer comes back.
    silent.dropFrame = 1.0;
    emu.setFaults(silent);
    // The value 1 switches off the warning before a start. With it on, the click on Start
    // Recording would wait in a modal dialog.
    settings::write(settings::kConfirmRecStart, 1);
    openPage();
    for (int mode : {0, 2}) {  // instantaneous voltage, moisture
        SCOPED_TRACE(mode);
        messages.clear();
        // "Change" is a toggle and stays ticked after the first round. A second click would untick
        // it and lock the kinds again, so it is clicked only when needed.
        if (!ctl<QCheckBox>(IDC_CHANGE)->isChecked()) click(IDC_CHANGE);
        click(kModeIds[mode]);
        click(IDC_START_RECORDING);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("HXL-30M is not connected.")});
        EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);
        expectIdle();
    }
}

// A serial port that opens but never answers: the close after "not connected" lets the line
// settle for a few characters' time, and the window keeps handling its events meanwhile.
TEST_F(RecStartPageTest, ASilentSerialPortIsNotConnectedAndItsCloseHoldsNoWindow) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.speeds = {1200};  // nothing the program asks at is answered
    serialLogger(cfg);
    settings::write(settings::kBaudSelect, 4800);
    openPage();
    const QString notConnected = QStringLiteral("HXL-30M is not connected.");
    // Counts timer ticks that arrive once the message has been recorded. The comparison yields 0
    // or 1, so earlier ticks add nothing. All of this happens inside the click below, so a count
    // above zero means that events were handled between the message and the end of the close.
    int ticksAfterMessage = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksAfterMessage += messages.texts().contains(notConnected); });
    ticker.start(1);
    click(IDC_GET_SETTINGS);  // returns once the operation, its close included, is over
    EXPECT_EQ(messages.texts(), QStringList{notConnected});
    EXPECT_GT(ticksAfterMessage, 0) << "the port's close held the window thread";
    expectIdle();
}

TEST_F(RecStartPageTest, GetSettingsWithoutAnHxl30m) {
    // Over USB a logger of another model class is simply not there.
    usbLogger(emulator::LoggerConfig::forModel(0x50F0));
    openPage();
    click(IDC_GET_SETTINGS);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("HXL-30M is not connected.")});
    EXPECT_TRUE(ctl<QLineEdit>(IDC_GROUP_NAME)->text().isEmpty());
    expectIdle();
}

TEST_F(RecStartPageTest, OlderLoggerOverSerialShowsNoPreheat) {
    emulator::PtyEmulator& emu = serialLogger(emulator::LoggerConfig::hxl30());
    emulator::Prefill p;
    // The logger is given a preheat value on purpose. The page must still show "deactivate",
    // because this model is found not to be capable of preheating.
    p.preheat = 2;
    emu.withLogger([&](emulator::Logger& l) { l.prefill(p); });
    openPage();
    click(IDC_GET_SETTINGS);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Received new setting values.")});
    EXPECT_FALSE(page->preheatCapable());
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  deactivate"));
    // The fallback for a missing entry is -1, so reading 0 shows that a selection is really
    // stored.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("HardWare"), QStringLiteral("select"), -1), 0);
    expectIdle();
}

// What a new user does: read the settings, set a programmed start ten minutes ahead with
// limits, start it after the warning, read the settings again, stop.
TEST_F(RecStartPageTest, ProgrammedStartOverSerialWithLimitsThenStop) {
    emulator::PtyEmulator& emu = serialLogger();
    openPage();
    click(IDC_GET_SETTINGS);
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Received new setting values.")});
    messages.clear();

    click(IDC_PROGRAMMED_START);
    click(IDC_ONE_TIME);
    ctl<QComboBox>(IDC_INTERVAL_LIST)->setCurrentIndex(3);  // 10 sec.
    setFields("5", "17", "2024", "9", "23", "27");           // ten minutes ahead
    // Runs the page's periodic update by hand, so the test does not have to wait for its timer to
    // take in the new fields.
    page->ClockTick();
    // A reference to the shared options, not a copy: what is set here is what the start sends.
    recording::RecordingOptions& o = recording::recordingOptions();
    o.limitsSet = 1;
    o.upperLimit = 1.5;
    o.lowerLimit = -2.0;

    // The warning is still switched on in this test, so the answer has to be queued before the
    // start is clicked.
    answerNextDialog(true);
    click(IDC_START_RECORDING);
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_EQ(messages.entries().front().icon, MsgIcon::Information);
    const auto sent = lastStart(emu);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->interval, 10);
    EXPECT_EQ(sent->startMethod, 1);
    EXPECT_EQ(sent->recMode, 0x80);
    // 09:23:27 less 09:13:27 is 600 seconds. The logger gets this delay as well as the absolute
    // start time checked below.
    EXPECT_EQ(sent->startDelay, 600u);
    EXPECT_EQ(sent->dataKind, 'V');  // the logger's own kind: "Change" was left unchecked
    EXPECT_EQ(sent->upperLimit, device::EncodeVoltageLimit(1.5));
    EXPECT_EQ(sent->lowerLimit, device::EncodeVoltageLimit(-2.0));
    EXPECT_EQ(sent->startField, device::MakeTimeField(static_cast<std::int32_t>(Local(2024, 5, 17, 9, 23, 27))));
    // A successful start also stores what was sent, so these settings must match the command field
    // by field.
    EXPECT_EQ(settings::read(settings::kInterval), 10);
    EXPECT_EQ(settings::read(settings::kStartMode), 1);
    EXPECT_EQ(settings::read(settings::kRecMode), 0x80);
    EXPECT_EQ(settings::read(settings::kDataKind), 'V');
    expectIdle();

    // The logger now holds what was sent.
    messages.clear();
    // The fields are overwritten with another date first, so the values found after Get Settings
    // must have come from the logger.
    setFields("1", "1", "2000", "0", "0", "0");
    click(IDC_GET_SETTINGS);
    EXPECT_TRUE(ctl<QRadioButton>(IDC_PROGRAMMED_START)->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(IDC_ONE_TIME)->isChecked());
    EXPECT_EQ(selected(IDC_INTERVAL_LIST), QStringLiteral("  10 sec."));
    // Values read from the logger appear without leading zeros, unlike the padded default start.
    const char* start[6] = {"5", "17", "2024", "9", "23", "27"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(field(i)->text(), QString::fromUtf8(start[i])) << i;
    EXPECT_DOUBLE_EQ(o.upperLimit, 1.5);

    messages.clear();
    click(IDC_STOP_RECORDING);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StopRec), 1u);
    expectIdle();
}

TEST_F(RecStartPageTest, CancelledWarningSendsNothing) {
    emulator::PtyEmulator& emu = usbLogger();
    openPage();
    answerNextDialog(false);
    click(IDC_START_RECORDING);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);
    // The value 0 keeps the warning on: cancelling it must not count as a wish to switch it off.
    EXPECT_EQ(settings::read(settings::kConfirmRecStart), 0);
}

TEST_F(RecStartPageTest, ImmediateStartOverUsbWithTheWarningSwitchedOff) {
    emulator::PtyEmulator& emu = usbLogger();
    settings::write(settings::kConfirmRecStart, 1);
    openPage();
    // "Change" must be ticked before the kind is clicked, since the kinds are disabled until then.
    // It also makes the start send the page's kind, 'E', instead of the logger's own.
    click(IDC_CHANGE);
    click(kModeIds[5]);  // Event: interval and limits do not travel
    recording::recordingOptions().upperLimit = 5.0;
    recording::recordingOptions().lowerLimit = 1.0;
    click(IDC_START_RECORDING);  // no dialog: a modal one would block here
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Communication was completed correctly.")});
    const auto sent = lastStart(emu);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->dataKind, 'E');
    // The page shows 10 min. at start-up, but for Event a fixed interval of 1 is sent. The same 1
    // is then stored as the setting.
    EXPECT_EQ(sent->interval, 1);
    EXPECT_EQ(sent->upperLimit, 0);
    EXPECT_EQ(sent->lowerLimit, 0);
    EXPECT_EQ(sent->startMethod, 0);
    // An immediate start has a delay of 1, not 0, while its start field holds the present time
    // without that second added.
    EXPECT_EQ(sent->startDelay, 1u);
    EXPECT_EQ(sent->startField, device::MakeTimeField(static_cast<std::int32_t>(clock.now())));
    EXPECT_EQ(sent->groupName, (std::array<char, 9>{}));  // before any Get Settings
    EXPECT_EQ(settings::read(settings::kInterval), 1);
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  deactivate"));
}

TEST_F(RecStartPageTest, FailedSettingsRefreshSendsNoStart) {
    emulator::PtyEmulator& emu = usbLogger();
    settings::write(settings::kConfirmRecStart, 1);
    emulator::FaultConfig pull;
    // The cable is pulled 10 bytes into the first header reply, and the fault is confined to that
    // command. The model query before it is answered, so the result is a communication error and
    // not "not connected". The start depends on this header, so it must not go out.
    pull.pullCableAtReply = 1;
    pull.pullAfterBytes = 10;
    pull.only = {loggerlink::Cmd::HeaderGet};
    emu.setFaults(pull);
    openPage();
    click(IDC_START_RECORDING);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Communication error.")});
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);
    expectIdle();
}

TEST_F(RecStartPageTest, MoistureLimitsThatPassTheDialogAreRefusedAtStart) {
    emulator::PtyEmulator& emu = usbLogger();
    settings::write(settings::kConfirmRecStart, 1);
    openPage();
    click(IDC_CHANGE);
    click(kModeIds[2]);
    // Moisture is a kind that can be preheated, so the list shows a time here, where Rising and
    // Event show "deactivate".
    EXPECT_EQ(selected(IDC_PREHEAT_LIST), QStringLiteral("  50 msec."));
    recording::RecordingOptions& o = recording::recordingOptions();
    o.limitsSet = 1;
    o.upperLimit = 100.9;
    o.lowerLimit = 0.0;
    click(IDC_START_RECORDING);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Error in Upper/Lower Limit setting. \nPlease input again.")});
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);
    // The limits are checked before anything is sent or saved. The kind chosen on the page is
    // moisture, yet the stored kind remains 'V'.
    EXPECT_EQ(settings::read(settings::kDataKind), 'V');  // nothing stored
    expectIdle();
}

TEST_F(RecStartPageTest, UnknownHardwareSelectionEndsEveryOperationSilently) {
    emulator::PtyEmulator& emu = serialLogger();
    // No logger kind belongs to this selection. The operations end before the line is used, which
    // the zero frame count below confirms, and the page must still return to idle.
    settings::write(settings::kHardWareSelect, 2);
    settings::write(settings::kConfirmRecStart, 1);
    openPage();
    click(IDC_GET_SETTINGS);
    click(IDC_START_RECORDING);
    click(IDC_STOP_RECORDING);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(emu.stats().framesReceived, 0u);
    expectIdle();
}

TEST_F(RecStartPageTest, ShiftRightClickBringsTheWarningBack) {
    openPage();
    struct Case {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        bool resets;
    } cases[] = {
        {Qt::RightButton, Qt::ShiftModifier, true},
        {Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, true},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::RightButton | Qt::LeftButton, Qt::ShiftModifier, false},
        {Qt::RightButton, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        // The setting is put back to 1 for each case, so a reset in one case cannot pass for a
        // reset in the next.
        settings::write(settings::kConfirmRecStart, 1);
        const QPointF at(5, 5);
        // The button that caused the event is the right one in each case. What varies is the set
        // of buttons held down and the modifiers, which is what the page has to tell apart.
        QMouseEvent press(QEvent::MouseButtonPress, at, page->mapToGlobal(at), Qt::RightButton, c.buttons, c.modifiers);
        QApplication::sendEvent(page, &press);
        EXPECT_EQ(settings::read(settings::kConfirmRecStart), c.resets ? 0 : 1)
            << int(c.buttons) << " " << int(c.modifiers);
    }
}

TEST_F(RecStartPageTest, ClockShowsTheFinishAndItsPlaceholders) {
    openPage();
    click(IDC_PROGRAMMED_START);
    click(IDC_ONE_TIME);
    ctl<QComboBox>(IDC_INTERVAL_LIST)->setCurrentIndex(0);  // 1 sec.
    setFields("5", "17", "2024", "10", "0", "0");
    page->ClockTick();
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_DATE)->text(), QStringLiteral("05 / 17 / 2024"));
    // At one reading a second the recording ends 15,999 seconds after its start: 10:00:00 plus
    // 4:26:39 is 14:26:39.
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_TIME)->text(), QStringLiteral(" 14 : 26' 39"));
    EXPECT_EQ(ctl<QLabel>(IDC_PRESENT_TIME)->text(), QStringLiteral(" 09 : 13' 27"));
    EXPECT_EQ(page->programmedStartTime(), Local(2024, 5, 17, 10, 0, 0));

    // An endless recording has no finish, so question marks take its place. An Event recording has
    // none either, even with One Time chosen, because its readings follow no interval.
    click(IDC_ENDLESS);
    page->ClockTick();
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_DATE)->text(), QStringLiteral("?? / ?? / ????"));
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_TIME)->text(), QStringLiteral(" ?? : ?? ' ??"));

    click(IDC_ONE_TIME);
    click(IDC_CHANGE);
    click(kModeIds[5]);
    page->ClockTick();
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_TIME)->text(), QString::fromUtf8(recording::kUnknownTime));

    // Invalid fields: placeholders, and this tick leaves the present time alone.
    click(kModeIds[0]);
    // The space inside the number makes the minute invalid. The clock then moves on a minute, and
    // programmedStartTime() must still return the last valid start, 10:00:00.
    field(4)->setText(QStringLiteral("7 5"));
    clock.advance(60);
    page->ClockTick();
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_TIME)->text(), QString::fromUtf8(recording::kUnknownTime));
    EXPECT_EQ(page->programmedStartTime(), Local(2024, 5, 17, 10, 0, 0));

    // Immediate Start: the finish moves on with the clock (the fields must still be valid).
    field(4)->setText(QStringLiteral("0"));
    click(IDC_IMMEDIATE_START);
    page->ClockTick();
    // The clock now stands at 09:14:27, and 4:26:39 later is 13:41:06.
    EXPECT_EQ(ctl<QLabel>(IDC_FINISH_TIME)->text(), QStringLiteral(" 13 : 41' 06"));
}

TEST_F(RecStartPageTest, ProgrammedStartAtThePresentSecondIsRefused) {
    emulator::PtyEmulator& emu = usbLogger();
    settings::write(settings::kConfirmRecStart, 1);
    openPage();
    click(IDC_CHANGE);
    click(IDC_PROGRAMMED_START);
    // Exactly the present second: a programmed start has to lie later than now, so equality is
    // refused too.
    setFields("5", "17", "2024", "9", "13", "27");
    click(IDC_START_RECORDING);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Date and time check error\n\n Recording start date shows older than present.")});
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);

    // A wrong field stops the start with that field's message first.
    messages.clear();
    // 2015 is not a leap year, so 29 February does not exist. The date also lies in the past, yet
    // the field error is the single message shown.
    setFields("2", "29", "2015", "9", "30", "0");
    click(IDC_START_RECORDING);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Error in time setting. \nPlease input again.")});
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);
    expectIdle();
}

}  // namespace

namespace {

// Each mnemonic letter reaches its control from the keyboard.
TEST_F(RecStartPageTest, MnemonicsReachTheirControls) {
    openPage();
    QWidget* window = page->window();
    // Keyboard shortcuts are delivered to the active window only, so the test waits for activation
    // before it sends any key.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Each changes what is checked, from the start-up state (Immediate Start, Endless).
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_A, IDC_PROGRAMMED_START}, {Qt::Key_I, IDC_IMMEDIATE_START}, {Qt::Key_O, IDC_ONE_TIME},
        {Qt::Key_E, IDC_ENDLESS},
    };
    for (auto [key, id] : keys) {
        QTest::keyClick(window, key, Qt::AltModifier);
        QTest::qWait(150);  // a mnemonic clicks after the button's press animation
        EXPECT_TRUE(ctl<QRadioButton>(id)->isChecked()) << id;
    }
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_TRUE(ctl<QCheckBox>(IDC_CHANGE)->isChecked());
    // Ticking "Change" from the keyboard must have the same effect as a click: the recording kinds
    // become available.
    EXPECT_TRUE(ctl(kModeIds[3])->isEnabled());
}

}  // namespace
