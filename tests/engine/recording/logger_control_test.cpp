// SPDX-License-Identifier: GPL-3.0-or-later
// Get Settings, Start and Stop against emulated loggers on both links: what the logger
// received, what the user was told, what the store kept and the busy state afterwards.
#include "engine/recording/logger_control.h"

#include "engine/device/code_tables.h"
#include "engine/device/connection.h"
#include "engine/device/local_time_zone.h"
#include "engine/device/start_time.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "support/port_holding_child.h"
#include "support/scoped_config.h"

#include <emulator/logger_clock.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <ostream>

using namespace recording;
using loggerlink::Cmd;

namespace {

// Parameter of the link tests and selector in attach(): it decides the port name, the emulator's
// USB flag and the stored link kind together.
enum class Link { Serial, Usb };
// GoogleTest finds this by argument-dependent lookup and prints the link's name in a failure
// instead of a bare enum value.
void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Usb ? "USB" : "serial"); }

constexpr std::time_t kNow = 1'715'950'000;  // 2024-05-17 14:53:20 in Central Europe (summer time)

// Info() and Warn() build the same prefixes as shown(), so one string comparison checks both the
// icon and the text of a message.
QString Info(const char* text) { return QStringLiteral("(i) ") + QString::fromLatin1(text); }
QString Warn(const char* text) { return QStringLiteral("(!) ") + QString::fromLatin1(text); }
const char* const kNotConnected = device::kNotConnectedText;

// The expected nine-byte name field: at most eight characters are copied and the rest stays zero,
// so the last byte is a terminator. "UNIT" gives four letters and five zeros.
std::array<char, 9> Name(const char* text) {
    std::array<char, 9> field{};
    for (std::size_t i = 0; text[i] && i < 8; ++i) field[i] = text[i];
    return field;
}

// Fixture that joins the real connection classes to an emulated logger through a port map.
// Settings, message boxes and both clocks are replaced, and the tests compare what each of these
// recorded after an operation.
class LoggerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COM1 starts out on a path that cannot be opened and USB has no entry, so a test reaches
        // a logger only after attach() has registered the emulator under one of the two names.
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
        store(settings::kComportNumber, 1);
        store(settings::kBaudSelect, 9600);
    }

    // Starts an emulated logger and makes it the one the connection will look for. The order
    // counts: the port must be in the map and the link kind in the store before InitialUpdate()
    // runs. The cfg.usb flag is overwritten from the link, so a test need not set it.
    emulator::PtyEmulator& attach(Link link, emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        cfg.usb = link == Link::Usb;
        emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg, loggerClock));
        // These are EXPECT and not ASSERT because a fatal assertion can only be used in a function
        // that returns void, and this one returns the emulator.
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, link == Link::Usb ? "USB" : "COM1"));
        store(settings::kComKind, link == Link::Usb ? device::kKindUsb : 0);
        conn.InitialUpdate();
        return *emu;
    }
    static void store(const settings::IntSetting& s, int v) { WriteSettingInt(s.section, s.name, v); }

    // Instantaneous voltage chosen on the page, Immediate Start, One Time, 10 s, 2 s preheat.
    static StartRequest Request() {
        // The base request that tests alter. Change flag 1 makes the start use the page's
        // measuring mode, so no header has to be read first; tests of the refresh set it to 0.
        StartRequest r;
        r.page.measuringMode = 0;
        r.page.changeFlag = 1;
        r.page.groupName = "GROUP-01";
        r.page.unitName = "UNIT";
        r.page.preheatIndex = 2;
        r.page.intervalIndex = 3;
        return r;
    }
    StartResult start(const StartRequest& r) { return StartRecording(conn, r, clock, pageBusy); }
    // Runs Get Settings with a callback that stands in for the page. It keeps the settings it is
    // handed and notes how many messages had appeared by then, which lets a test prove the order
    // of the two.
    SettingsReadResult getSettings() {
        return GetSettings(conn, pageBusy, [this](const LoggerSettings& s) {
            shownSettings.push_back(s);
            textsWhenShown = shown().size();
        });
    }

    // The start command the logger accepted, or empty if it took none. A refused request still
    // raises count(Cmd::StartRec), so the two together tell "not sent" from "sent and refused".
    std::optional<loggerlink::StartCommand> sent() {
        return emu->withLogger([](auto& l) { return l.lastStart(); });
    }
    unsigned count(Cmd cmd) {
        return emu->withLogger([cmd](auto& l) { return l.requestCount(cmd); });
    }
    // Every message with its icon.
    QStringList shown() const {
        // An icon other than Information is written as a warning, so a message with an unexpected
        // icon fails the comparison even if its text is right.
        QStringList out;
        for (const auto& e : messages.entries())
            out << (e.icon == platform::MsgIcon::Information ? QStringLiteral("(i) ") : QStringLiteral("(!) ")) + e.text;
        return out;
    }

    // Members are built in this order and destroyed in reverse. The time zone and the private
    // configuration come first so that they are in force while the rest exists; map precedes com
    // and usb, which are built from it, and conn comes after both.
    LocalTimeZone zone{kCentralEurope};
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    // The logger's clock and the program's clock start at the same kNow, so expected start times
    // and delays can be exact numbers.
    std::shared_ptr<emulator::ManualClock> loggerClock = std::make_shared<emulator::ManualClock>(kNow);
    platform::TestClock clock{kNow};
    std::unique_ptr<emulator::PtyEmulator> emu;
    ZKRCom com{map};
    ZKRUSB usb{map};
    device::Connection conn{com, usb};

    // The sequence of page-busy calls. A complete operation leaves {true, false}; a missing false
    // would mean a page that stays locked.
    std::vector<bool> busyCalls;
    PageBusy pageBusy = [this](bool busy) { busyCalls.push_back(busy); };
    std::vector<LoggerSettings> shownSettings;
    // Zero is also the expected value, so a test must first check that shownSettings has an entry;
    // otherwise a callback that never ran would pass.
    std::size_t textsWhenShown = 0;
};

// Tests of this suite run twice, once for each link, and use GetParam() where the two links behave
// differently.
class OverEitherLink : public LoggerControlTest, public ::testing::WithParamInterface<Link> {};

INSTANTIATE_TEST_SUITE_P(Links, OverEitherLink, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return info.param == Link::Usb ? "Usb" : "Serial"; });

// ---- Get Settings ----

TEST_P(OverEitherLink, GetSettingsShowsTheLoggersHeaderThenTellsTheUser) {
    attach(GetParam());
    emulator::Prefill recording;
    recording.dataKind = 'v';
    recording.interval = 30;
    emu->withLogger([&](auto& l) { l.prefill(recording); });

    const SettingsReadResult r = getSettings();
    // Fatal on purpose: the settings are dereferenced below and are absent when the read fails.
    ASSERT_EQ(r.outcome, LinkOutcome::Done);
    ASSERT_TRUE(r.settings);
    // Taken from the emulator's own memory and not from the reply, so a byte lost or shifted on
    // the way would show up as a difference.
    const auto expected = emu->withLogger([](auto& l) { return l.header(); });
    EXPECT_EQ(r.settings->header, expected);
    EXPECT_EQ(r.settings->view().groupName(), "PLANT-A");
    EXPECT_EQ(r.settings->view().dataKind(), 'v');
    EXPECT_TRUE(r.settings->preheatCapable);
    ASSERT_EQ(shownSettings.size(), 1u);
    EXPECT_EQ(shownSettings[0].header, expected);
    EXPECT_EQ(textsWhenShown, 0u);  // shown before the message
    EXPECT_EQ(shown(), QStringList{Info(kSettingsReceived)});
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(conn.busy(), 0);
}

TEST_P(OverEitherLink, GetSettingsWithoutAReplyChangesNothing) {
    attach(GetParam());
    emulator::FaultConfig faults;
    // A value of 1 drops every reply frame, and the filter below limits that to InitTransfer.
    // Identification therefore still succeeds, and the failure falls in the read itself. Get
    // Settings uses this command over USB too, unlike the refresh before a start.
    faults.dropFrameEvery = 1;
    faults.only = {Cmd::InitTransfer};
    emu->setFaults(faults);

    const SettingsReadResult r = getSettings();
    EXPECT_EQ(r.outcome, LinkOutcome::Failed);
    EXPECT_FALSE(r.settings);
    // The callback must not run on a failed read, or the page would be filled with values that did
    // not come from the logger.
    EXPECT_TRUE(shownSettings.empty());
    EXPECT_EQ(shown(), QStringList{Warn(kSettingsReadError)});
    EXPECT_EQ(conn.busy(), 0);
}

// One logger and identification order, with the preheat answer expected from it.
struct PreheatCase {
    const char* name;
    bool older;  // the HXL-30 rather than the HXL-30M
    emulator::CommandSets sets;
    int select;  // "HardWare"/"select": identification order
    bool preheatCapable;
};

class SerialPreheatCapable : public LoggerControlTest, public ::testing::WithParamInterface<PreheatCase> {};

TEST_P(SerialPreheatCapable, FollowsTheCommandSetTheLoggerWasFoundBy) {
    const PreheatCase& c = GetParam();
    auto cfg = c.older ? emulator::LoggerConfig::hxl30() : emulator::LoggerConfig::hxl30m();
    cfg.commandSets = c.sets;
    attach(Link::Serial, cfg);
    // Stored after attach() with no second InitialUpdate(), so the operation itself has to pick up
    // the identification order.
    store(settings::kHardWareSelect, c.select);

    const SettingsReadResult r = getSettings();
    ASSERT_EQ(r.outcome, LinkOutcome::Done);
    EXPECT_EQ(r.settings->preheatCapable, c.preheatCapable);
    EXPECT_EQ(shown(), QStringList{Info(kSettingsReceived)});
}

// The model decides, not the command set that found it: the three HXL-30 rows expect false even
// where the logger answers the newer set, and the two HXL-30M rows expect true through either set.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialPreheatCapable,
    ::testing::Values(PreheatCase{"OlderLoggerNewerFirst", true, emulator::CommandSets::Older, 1, false},
                      PreheatCase{"OlderLoggerOlderFirst", true, emulator::CommandSets::Older, 0, false},
                      PreheatCase{"OlderLoggerWithTheNewerSet", true, emulator::CommandSets::Both, 1, false},
                      // Each set has its own way to tell an HXL-30M.
                      PreheatCase{"Hxl30MOnlyOlderSet", false, emulator::CommandSets::Older, 0, true},
                      PreheatCase{"Hxl30MOnlyNewerSet", false, emulator::CommandSets::Newer, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what ends every operation before it reaches the logger ----

TEST_F(LoggerControlTest, UsbLoggerOfAnotherClassIsNotConnectedForEveryOperation) {
    auto cfg = emulator::LoggerConfig::hxl30();
    cfg.commandSets = emulator::CommandSets::Both;  // answers the model query: class 3
    attach(Link::Usb, cfg);
    StartRequest average = Request();
    // Modes 0 and 2 look at the model themselves and would end or warn in their own way. Average
    // voltage leaves the refusal to the connection, which is what this test is about.
    average.page.measuringMode = 1;  // no model check of its own

    EXPECT_EQ(getSettings().outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(start(average).outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::NoLogger);
    EXPECT_EQ(shown(), (QStringList{Warn(kNotConnected), Warn(kNotConnected), Warn(kNotConnected)}));
    // The port opened: the report would not tell why this logger is refused.
    for (const auto& e : messages.entries()) EXPECT_EQ(e.details, platform::MsgDetails::None);
    // Counted by command and not by frames, because the logger does receive the identification
    // query here. What must not arrive is a command that belongs to one of the three operations.
    for (Cmd cmd : {Cmd::HeaderGet, Cmd::InitTransfer, Cmd::StartRec, Cmd::StopRec}) EXPECT_EQ(count(cmd), 0u);
    EXPECT_EQ(conn.busy(), 0);
}

TEST_P(OverEitherLink, APortThatCannotBeOpenedOffersTheConnectionReport) {
    // SetUp() removed the USB entry. It is added again with a dead path so that the USB run meets
    // a port that fails to open, as the serial run does with COM1.
    map.add("USB", "/nonexistent/ttyUSBlogger");
    store(settings::kComKind, GetParam() == Link::Usb ? device::kKindUsb : 0);
    // No attach() here, so the link kind just stored has to be taken over by hand. There is also
    // no emulator, which is why nothing is counted below.
    conn.InitialUpdate();
    StartRequest average = Request();
    average.page.measuringMode = 1;

    EXPECT_EQ(getSettings().outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(start(average).outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::NoLogger);
    EXPECT_EQ(shown(), (QStringList{Warn(kNotConnected), Warn(kNotConnected), Warn(kNotConnected)}));
    // Unlike a logger of the wrong class, a port that does not open gives the report something to
    // explain, so each of the three messages offers it.
    for (const auto& e : messages.entries()) EXPECT_EQ(e.details, platform::MsgDetails::ConnectionReport);
}

TEST_P(OverEitherLink, APortAnotherProgramHoldsIsNamedWithItsHolder) {
    attach(GetParam());
    // Takes the emulator's port until the end of the test. It must follow attach(), since the path
    // exists only once the emulator is running.
    const PortHolder holder(emu->slavePath());
    ASSERT_TRUE(holder.held());

    EXPECT_EQ(getSettings().outcome, LinkOutcome::NoLogger);
    // Both arg() calls apply to the literal, not to the joined string: %1 becomes the port's path
    // and %2 the holder's process number.
    const QString expected = kNotConnected + QStringLiteral("\nThe port %1 is in use by portholder (process %2).")
                                                 .arg(QString::fromStdString(emu->slavePath()))
                                                 .arg(holder.pid());
    const auto entries = messages.entries();
    ASSERT_EQ(entries.size(), 1u);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(entries[0].text.toStdString(), expected.toStdString());
    EXPECT_EQ(entries[0].details, platform::MsgDetails::ConnectionReport);
    EXPECT_EQ(count(Cmd::FamilyBytes) + count(Cmd::ModelCode), 0u);  // nothing reached the logger
}

TEST_F(LoggerControlTest, UnknownIdentificationOrderEndsEveryOperationSilently) {
    attach(Link::Serial);
    // The other tests use 0 and 1 as identification orders. With 2 there is no order to follow, so
    // the operations end with NoLogger before a frame is sent and without a message.
    store(settings::kHardWareSelect, 2);

    EXPECT_EQ(getSettings().outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(start(Request()).outcome, LinkOutcome::NoLogger);
    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::NoLogger);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(emu->stats().framesReceived, 0u);
    // Three operations, three pairs: the page is released even when an operation gives up before
    // using the link.
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(conn.busy(), 0);
}

TEST_P(OverEitherLink, NothingHappensWhileBusy) {
    attach(GetParam());
    // Plays another operation that already owns the connection.
    conn.SetBusy(1);

    EXPECT_EQ(getSettings().outcome, LinkOutcome::Busy);
    const StartResult s = start(Request());
    EXPECT_EQ(s.outcome, LinkOutcome::Busy);
    EXPECT_FALSE(s.composition);
    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::Busy);
    // The page's busy state belongs to the running operation as well. A call with false from here
    // would unlock the page while that operation is still at work.
    EXPECT_TRUE(busyCalls.empty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(emu->stats().framesReceived, 0u);
    EXPECT_EQ(conn.busy(), 1);  // still the other operation's
}

// ---- Start ----

TEST_P(OverEitherLink, ImmediateStartSendsNowWithDelayOneAndStoresTheSettings) {
    attach(GetParam());
    StartRequest r = Request();
    // In instantaneous mode a limit is sent as millivolts plus 16384: 1.5 V becomes 17884 and -0.5
    // V becomes 15884, so negative limits still fit an unsigned field.
    r.options.upperLimit = 1.5;
    r.options.lowerLimit = -0.5;
    // The option says "permitted" but the command carries "forbidden", so 0 here has to arrive as
    // 1.
    r.options.wirelessStartPermitted = 0;

    const StartResult s = start(r);
    ASSERT_EQ(s.outcome, LinkOutcome::Done);
    const auto cmd = sent();
    ASSERT_TRUE(cmd);
    ASSERT_TRUE(s.composition);
    EXPECT_EQ(*cmd, s.composition->command);  // all 17 values, in their places
    EXPECT_EQ(cmd->startMethod, 0);
    EXPECT_EQ(cmd->startField, device::MakeTimeField(static_cast<std::int32_t>(kNow)));
    EXPECT_EQ(cmd->startDelay, 1u);
    EXPECT_EQ(cmd->interval, 10);
    EXPECT_EQ(cmd->groupName, Name("GROUP-01"));
    EXPECT_EQ(cmd->unitName, Name("UNIT"));
    EXPECT_EQ(cmd->dataKind, 'V');
    EXPECT_EQ(cmd->recMode, 0x80);
    EXPECT_EQ(cmd->preheat, 2);
    EXPECT_EQ(cmd->upperLimit, 1500 + 16384);
    EXPECT_EQ(cmd->lowerLimit, -500 + 16384);
    EXPECT_EQ(cmd->wirelessForbidden, 1);
    EXPECT_FALSE(s.refreshed);  // Change flag 1: no refresh
    EXPECT_EQ(count(Cmd::HeaderGet) + count(Cmd::InitTransfer), 0u);
    // The values are interval, start method, recording mode, preheat and data kind, as they were
    // sent.
    EXPECT_EQ(LoadLastSettings(), (LastUsedSettings{10, 0, 0x80, 2, 'V'}));
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationDone)});
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(conn.busy(), 0);
}

TEST_P(OverEitherLink, ProgrammedStartSendsTheDelayToTheFieldsTime) {
    attach(GetParam());
    StartRequest r = Request();
    r.page.programmedStart = true;
    // Ten minutes after the program's clock, 15:03:20 local time. The time goes through the page's
    // text fields and back, so the delay of 600 s also proves that both conversions use the same
    // zone.
    const std::time_t at = kNow + 600;
    std::tm local{};
    localtime_r(&at, &local);
    r.page.fields = StartFieldsOf(local);

    ASSERT_EQ(start(r).outcome, LinkOutcome::Done);
    const auto cmd = sent();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->startMethod, 1);
    EXPECT_EQ(cmd->startField, device::MakeTimeField(static_cast<std::int32_t>(at)));
    EXPECT_EQ(cmd->startDelay, 600u);
    EXPECT_EQ(LoadLastSettings().startMethod, 1);
}

TEST_P(OverEitherLink, EventModeSendsIntervalOneAndNoLimits) {
    attach(GetParam());
    StartRequest r = Request();
    r.page.measuringMode = 5;
    // In a voltage mode these limits would be sent as codes. Event mode has to ignore them
    // although they are marked as set, and likewise replace the page's 10 s by 1.
    r.options.limitsSet = 1;
    r.options.upperLimit = 5.0;
    r.options.lowerLimit = 1.0;

    ASSERT_EQ(start(r).outcome, LinkOutcome::Done);
    const auto cmd = sent();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->dataKind, 'E');
    EXPECT_EQ(cmd->interval, 1);
    EXPECT_EQ(cmd->upperLimit, 0);
    EXPECT_EQ(cmd->lowerLimit, 0);
    EXPECT_EQ(cmd->preheat, device::kPreheatOff);
    // The store gets the interval that was sent, 1, and not the 10 s still selected on the page.
    EXPECT_EQ(LoadLastSettings(), (LastUsedSettings{1, 0, 0x80, device::kPreheatOff, 'E'}));
}

TEST_P(OverEitherLink, ModeLeftAsReadSendsThePulseLoggersKindAndPulseLimits) {
    attach(GetParam());
    emulator::Prefill pulses;
    pulses.dataKind = 'H';
    emu->withLogger([&](auto& l) { l.prefill(pulses); });
    StartRequest r = Request();  // the page still shows instantaneous voltage
    // Change flag 0 means "keep the logger's mode": the start first reads the header and takes the
    // data kind from there. The limits must follow that kind too, so 500 and 100 go out as plain
    // counts.
    r.page.changeFlag = 0;
    r.options.upperLimit = 500;  // no voltage
    r.options.lowerLimit = 100;

    const StartResult s = start(r);
    ASSERT_EQ(s.outcome, LinkOutcome::Done);
    const auto cmd = sent();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->dataKind, 'H');
    EXPECT_EQ(cmd->upperLimit, 500);
    EXPECT_EQ(cmd->lowerLimit, 100);
    EXPECT_EQ(cmd->preheat, device::kPreheatOff);
    ASSERT_TRUE(s.refreshed);
    EXPECT_EQ(s.refreshed->view().dataKind(), 'H');
    // The composition reports the mode and preheat row that were really used, which differ from
    // the ones in the request.
    EXPECT_EQ(s.composition->measuringMode, 3);
    EXPECT_EQ(s.composition->preheatIndex, device::kPreheatOffIndex);
    // USB reads the header alone; the serial link prepares a transfer for it.
    const bool usbLink = GetParam() == Link::Usb;
    EXPECT_EQ(count(Cmd::HeaderGet), usbLink ? 1u : 0u);
    EXPECT_EQ(count(Cmd::InitTransfer), usbLink ? 0u : 1u);
}

TEST_P(OverEitherLink, MoistureNeedsAnHxl30M) {
    auto cfg = emulator::LoggerConfig::hxl30();
    // With both command sets the USB logger can answer the model query. The same logger ends an
    // average start with NoLogger, so this result also shows that the moisture check comes first.
    if (GetParam() == Link::Usb) cfg.commandSets = emulator::CommandSets::Both;
    attach(GetParam(), cfg);
    StartRequest r = Request();
    r.page.measuringMode = 2;

    const StartResult s = start(r);
    EXPECT_EQ(s.outcome, LinkOutcome::Refused);
    // Refused by model before a command was composed, in contrast to a refusal because of the
    // limits, which does return a composition.
    EXPECT_FALSE(s.composition);
    EXPECT_EQ(shown(), QStringList{Warn(kNoMoistureFunction)});
    EXPECT_EQ(count(Cmd::StartRec), 0u);
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
    EXPECT_EQ(conn.busy(), 0);
}

TEST_F(LoggerControlTest, InstantaneousOnAnOlderLoggerStartsWithoutPreheat) {
    attach(Link::Serial, emulator::LoggerConfig::hxl30());

    // The request asks for 2 s of preheat, which an HXL-30 does not have. The start goes ahead
    // with preheat off, and the user is warned before the message that it is done.
    const StartResult s = start(Request());
    ASSERT_EQ(s.outcome, LinkOutcome::Done);
    EXPECT_TRUE(s.preheatSwitchedOff);
    EXPECT_EQ(s.composition->preheatIndex, device::kPreheatOffIndex);
    const auto cmd = sent();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->dataKind, 'V');
    EXPECT_EQ(cmd->preheat, device::kPreheatOff);
    // What is remembered is the preheat that was sent, not the one asked for.
    EXPECT_EQ(LoadLastSettings().preheat, device::kPreheatOff);
    EXPECT_EQ(shown(), (QStringList{Warn(kNoPreheatFunction), Info(kCommunicationDone)}));
}

// One way to lose the header reply that a start with an unchanged mode depends on.
struct RefreshFault {
    const char* name;
    Link link;
    bool pullCable;  // else the reply is dropped
};

class FailedRefresh : public LoggerControlTest, public ::testing::WithParamInterface<RefreshFault> {};

TEST_P(FailedRefresh, SendsNoStart) {
    const RefreshFault& c = GetParam();
    attach(c.link);
    emulator::FaultConfig faults;
    if (c.pullCable) faults.pullCableAtReply = 1;
    else faults.dropFrameEvery = 1;
    // The pulled cable lets 10 bytes through first, so the program is left with the beginning of a
    // reply and must not use it as a header.
    faults.pullAfterBytes = 10;
    // The refresh uses a different command on each link. Naming the wrong one would leave the
    // refresh undisturbed and the start would succeed.
    faults.only = {c.link == Link::Usb ? Cmd::HeaderGet : Cmd::InitTransfer};
    emu->setFaults(faults);
    StartRequest r = Request();
    r.page.changeFlag = 0;

    const StartResult s = start(r);
    EXPECT_EQ(s.outcome, LinkOutcome::Failed);
    EXPECT_FALSE(s.refreshed);
    EXPECT_EQ(shown(), QStringList{Warn(kCommunicationError)});
    // Without a header the data kind is unknown. A start erases the logger's data, so none may be
    // sent on a guess.
    EXPECT_EQ(count(Cmd::StartRec), 0u);
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(conn.busy(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRefresh,
                         ::testing::Values(RefreshFault{"SerialCablePulled", Link::Serial, true},
                                           RefreshFault{"SerialReplyDropped", Link::Serial, false},
                                           RefreshFault{"UsbCablePulled", Link::Usb, true},
                                           RefreshFault{"UsbReplyDropped", Link::Usb, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(OverEitherLink, MoistureLimitsOutOfRangeAreRefusedBeforeSending) {
    attach(GetParam());
    StartRequest r = Request();
    r.page.measuringMode = 2;
    r.options.limitsSet = 1;
    // A moisture limit is coded as ten times the value plus 1000, so 25.5 gives 1255 and 100.9
    // would give 2009, which is refused.
    r.options.upperLimit = 100.9;  // whole part 100 passes the value check, the code does not
    r.options.lowerLimit = 0;

    const StartResult s = start(r);
    EXPECT_EQ(s.outcome, LinkOutcome::Refused);
    ASSERT_TRUE(s.composition);
    // The refusal leaves the user on the page to correct the limits, so the result asks for its
    // buttons to be enabled again.
    EXPECT_TRUE(s.composition->enablePageButtons);
    EXPECT_EQ(shown(), QStringList{Warn(kLimitsError)});
    EXPECT_EQ(count(Cmd::StartRec), 0u);
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
}

TEST_P(OverEitherLink, AStartTheLoggerRefusesIsACommunicationError) {
    auto cfg = emulator::LoggerConfig::hxl30m();
    // Still an HXL-30M, so the model check passes and the request goes out. The refusal then comes
    // from the logger itself.
    cfg.hasMoisture = false;  // refuses a moisture start
    attach(GetParam(), cfg);
    StartRequest r = Request();
    r.page.measuringMode = 2;

    const StartResult s = start(r);
    EXPECT_EQ(s.outcome, LinkOutcome::Failed);
    ASSERT_TRUE(s.composition);
    // The composition was fine; only the exchange failed. Callers must look at the outer outcome
    // to learn whether the logger started.
    EXPECT_EQ(s.composition->outcome, StartOutcome::Ready);
    EXPECT_EQ(count(Cmd::StartRec), 1u);
    EXPECT_FALSE(sent());
    // The plain text without the "may have been taken" line, which is kept for a start whose reply
    // is lost.
    EXPECT_EQ(shown(), QStringList{Warn(kCommunicationError)});
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
    EXPECT_EQ(conn.busy(), 0);
}

// The logger started (its data erased) and the reply went missing on the way back.
TEST_P(OverEitherLink, AStartWhoseReplyIsLostMayHaveBeenTaken) {
    attach(GetParam());
    emulator::FaultConfig faults;
    faults.dropFrameEvery = 1;
    // Only the reply is dropped. The request arrives, so sent() holds a command although the
    // operation reports Failed.
    faults.only = {Cmd::StartRec};
    emu->setFaults(faults);

    const StartResult s = start(Request());
    EXPECT_EQ(s.outcome, LinkOutcome::Failed);
    EXPECT_TRUE(sent());
    EXPECT_EQ(shown(), QStringList{Warn(kCommunicationError) + u'\n' + QString::fromLatin1(kStartMayHaveBeenTaken)});
    // The last settings are stored only after a confirmed start, even though this logger did take
    // the command.
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
    EXPECT_EQ(conn.busy(), 0);
}

TEST_F(LoggerControlTest, AStoreThatRefusesTheLastSettingsIsToldAfterTheStart) {
    attach(Link::Serial);
    // A folder where the store's lock file belongs: reads work, every write fails.
    ASSERT_TRUE(QDir().mkpath(scoped.configDir() + QStringLiteral("/olvane/hkcu.reg.lock")));

    ASSERT_EQ(start(Request()).outcome, LinkOutcome::Done);
    EXPECT_TRUE(sent());
    const QStringList texts = shown();
    // Fatal, because the two entries are indexed below.
    ASSERT_EQ(texts.size(), 2);
    // Only the beginning is compared, since the rest names a location that depends on the
    // temporary configuration folder.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(!) The settings could not be saved to "))) << texts[0].toStdString();
    // The failed save does not turn the start into a failure: the logger is recording, and the
    // user is told so after the warning.
    EXPECT_EQ(texts[1], Info(kCommunicationDone));
    EXPECT_EQ(LoadLastSettings(), LastUsedSettings{});
}

// ---- Stop ----

TEST_P(OverEitherLink, StopEndsTheRecording) {
    attach(GetParam());
    // Gives the logger a recording, so that Stopped below is a change made by the operation.
    emu->withLogger([](auto& l) { l.prefill(emulator::Prefill{}); });

    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::Done);
    EXPECT_EQ(emu->withLogger([](auto& l) { return l.state(); }), emulator::Logger::State::Stopped);
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationDone)});
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(conn.busy(), 0);
}

TEST_P(OverEitherLink, StopWithoutAReplyFails) {
    attach(GetParam());
    emulator::FaultConfig faults;
    faults.dropFrameEvery = 1;
    faults.only = {Cmd::StopRec};
    emu->setFaults(faults);

    EXPECT_EQ(StopRecording(conn, pageBusy), LinkOutcome::Failed);
    // The request is sent once and not repeated when the reply stays away.
    EXPECT_EQ(count(Cmd::StopRec), 1u);
    EXPECT_EQ(shown(), QStringList{Warn(kStopFailed)});
    EXPECT_EQ(conn.busy(), 0);
}

}  // namespace
