// SPDX-License-Identifier: GPL-3.0-or-later
// The communication state, the busy state and identification, with the settings store in
// a temporary folder, the scripted message service and emulated loggers on ptys.
#include "engine/device/command_runner.h"
#include "engine/device/connection.h"
#include "engine/device/download_worker.h"
#include "engine/device/identification.h"
#include "engine/platform/settings.h"
#include "engine/device/message_recorder.h"
#include "engine/platform/messages.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

using namespace device;
using namespace std::chrono_literals;

namespace {

const QString kLost = QString::fromLatin1(kSettingsLostText);
const QString kNotConnected = QStringLiteral("HXL-30M is not connected.");

// Both hooks write to one list, so a test sees the order between cursor and menu updates and not
// just that each happened.
struct FakeUi : UiHook {
    void UpdateBusyCursor(bool busy) override { calls.push_back(busy ? "cursor on" : "cursor off"); }
    void EnableMainMenus(bool enable) override { calls.push_back(enable ? "menus on" : "menus off"); }
    std::vector<std::string> calls;
};

class ConnectionTest : public ::testing::Test {
protected:
    // COM1 starts out mapped to a path that does not exist and USB unmapped, so a test has no
    // logger until it calls attach, which registers the name again.
    void SetUp() override {
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
    }
    // The reference stays valid when more emulators are added, because the vector holds pointers
    // and not the objects. It dangles once emulators is cleared.
    emulator::PtyEmulator& attach(const std::string& name, emulator::LoggerConfig cfg) {
        emulators.push_back(std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg)));
        auto& emu = *emulators.back();
        EXPECT_TRUE(emu.start()) << emu.error();
        EXPECT_TRUE(emu.registerAs(map, name));
        return emu;
    }
    static emulator::LoggerConfig config(std::uint16_t model, std::uint16_t machine,
                                         emulator::CommandSets sets) {
        auto cfg = emulator::LoggerConfig::hxl30m();
        cfg.modelCode = model;
        cfg.machineCode = machine;
        cfg.commandSets = sets;
        return cfg;
    }
    static void store(const settings::IntSetting& s, int v) { WriteSettingInt(s.section, s.name, v); }
    // The serial part of a device operation as the pages do it.
    int identify(int select) {
        // The order matters: the selection is stored first, the settings are loaded next, and the
        // library is then set up from the loaded port and speed before identification uses it.
        store(settings::kHardWareSelect, select);
        conn.LoadCommSettings();
        conn.InitSerialLibrary();
        return conn.IdentifyBySetting();
    }

    // Declared first and so destroyed last: the temporary settings folder outlives the other
    // members.
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::vector<std::unique_ptr<emulator::PtyEmulator>> emulators;
    ZKRCom com;
    ZKRUSB usb;
    FakeUi ui;
    // Holds references to com and usb and a pointer to ui, so it is declared after them and
    // destroyed before them.
    Connection conn{com, usb, &ui};
};

// ---- LoadCommSettings ----

struct LoadCase {
    const char* name;
    std::optional<int> comKind, baud, port;  // nothing: not stored
    int kind, baudRate, portIndex;
    bool warned;
};

class LoadCommSettingsTable : public ConnectionTest, public ::testing::WithParamInterface<LoadCase> {};

// Uses a fresh Connection, so a value that is not reached keeps its initial 19200 baud or port
// index 0.
TEST_P(LoadCommSettingsTable, FirstLoad) {
    const LoadCase& c = GetParam();
    if (c.comKind) store(settings::kComKind, *c.comKind);
    if (c.baud) store(settings::kBaudSelect, *c.baud);
    if (c.port) store(settings::kComportNumber, *c.port);
    EXPECT_EQ(conn.LoadCommSettings(), !c.warned);
    EXPECT_EQ(conn.connectionKind(), c.kind);
    EXPECT_EQ(conn.baudRate(), c.baudRate);
    EXPECT_EQ(conn.portIndex(), c.portIndex);
    const auto entries = messages.entries();
    // Guards the access to entries[0] and also fixes the number of warnings at one, however many
    // settings are bad.
    ASSERT_EQ(entries.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_EQ(entries[0].text, kLost);
        EXPECT_EQ(entries[0].icon, platform::MsgIcon::Warning);
        EXPECT_FALSE(entries[0].question);
    }
}

// Kind, speed and port are checked in that order, and the first bad value ends the load.
// "ComKind2" therefore shows 19200 and index 0 although 9600 and 5 are stored, and "Port0" still
// takes the 9600. Stored ports run from 1 to 256 and become an index one lower: 12 gives 11. The
// INT_MIN row makes sure that this subtraction does not turn a bad port into a good one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCommSettingsTable,
    ::testing::Values(
        LoadCase{"NothingStored", {}, {}, {}, 1, 19200, 0, false},
        LoadCase{"AllValid", 0, 4800, 12, 0, 4800, 11, false},
        LoadCase{"ComKind2", 2, 9600, 5, 0, 19200, 0, true},
        LoadCase{"ComKindMinus1", -1, 9600, 5, 0, 19200, 0, true},
        LoadCase{"Baud2400", 0, 2400, 5, 0, 19200, 0, true},
        LoadCase{"Baud0", 1, 0, 5, 1, 19200, 0, true},
        LoadCase{"Port0", 0, 9600, 0, 0, 9600, 0, true},
        LoadCase{"Port257", 0, 9600, 257, 0, 9600, 0, true},
        LoadCase{"Port256", 0, 9600, 256, 0, 9600, 255, false},
        LoadCase{"Port1", 0, 9600, 1, 0, 9600, 0, false},
        LoadCase{"PortIntMin", 0, 9600, INT_MIN, 0, 9600, 0, true},
        LoadCase{"PortIntMax", 0, 9600, INT_MAX, 0, 9600, 0, true},
        LoadCase{"KindAndBaudBadStillOneWarning", 7, 2400, 0, 0, 19200, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A bad kind falls back to 0 and a bad speed to 19200, while whatever comes after the bad value
// stays as the last good load left it: port 5 gives index 4, and the 7 stored later is never taken
// over.
TEST_F(ConnectionTest, FallbackKeepsTheValuesOfTheEarlierLoad) {
    store(settings::kComKind, 0);
    store(settings::kBaudSelect, 9600);
    store(settings::kComportNumber, 5);
    ASSERT_TRUE(conn.LoadCommSettings());

    // Kind invalid: speed and port are not looked at.
    store(settings::kComKind, 2);
    store(settings::kBaudSelect, 4800);
    store(settings::kComportNumber, 7);
    EXPECT_FALSE(conn.LoadCommSettings());
    EXPECT_EQ(conn.connectionKind(), 0);
    EXPECT_EQ(conn.baudRate(), 9600);
    EXPECT_EQ(conn.portIndex(), 4);

    // Speed invalid: the port keeps its value.
    store(settings::kComKind, 1);
    store(settings::kBaudSelect, 2400);
    EXPECT_FALSE(conn.LoadCommSettings());
    EXPECT_EQ(conn.connectionKind(), 1);
    EXPECT_EQ(conn.baudRate(), 19200);
    EXPECT_EQ(conn.portIndex(), 4);
    EXPECT_EQ(messages.texts(), QStringList({kLost, kLost}));
}

// ---- SetBusy ----

TEST_F(ConnectionTest, SetBusyUpdatesCursorThenMenusAndZeroRestoresTheSpeed) {
    // 9600 differs from the 19200 the older probe uses, so the emulator's last speed tells which
    // of the two the line is set to.
    store(settings::kComKind, 0);
    store(settings::kBaudSelect, 9600);
    auto& emu = attach("COM1", config(0x4604, 0x4604, emulator::CommandSets::Both));
    conn.InitialUpdate();
    EXPECT_EQ(conn.busy(), 0);
    EXPECT_TRUE(ui.calls.empty());  // the initial update does not touch the window

    conn.SetBusy(1);
    EXPECT_EQ(conn.busy(), 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"cursor on", "menus off"}));
    ASSERT_EQ(conn.ProbeOlderSet(2), 0);  // leaves the line at 19200
    EXPECT_EQ(emu.stats().lastSpeed, 19200);

    ui.calls.clear();
    conn.SetBusy(0);
    EXPECT_EQ(conn.busy(), 0);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"cursor off", "menus on"}));
    // The probe is here to put a frame on the line; without one the emulator would still report
    // the speed of the earlier request.
    EXPECT_EQ(conn.ProbeFamily(), kFamilyNewer);
    EXPECT_EQ(emu.stats().lastSpeed, 9600);
}

// ---- identification over a serial line ----

struct IdentifyCase {
    const char* name;
    std::uint16_t model, machine;
    emulator::CommandSets sets;
    // 0 stands for the older command set, 1 for the newer one and -1 for no usable logger.
    int oldFirst, newFirst;  // results of "select" 0 and 1
};

class IdentifyTable : public ConnectionTest, public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(IdentifyTable, BothOrders) {
    const IdentifyCase& c = GetParam();
    store(settings::kComKind, 0);
    attach("COM1", config(c.model, c.machine, c.sets));
    // Both orders run against the same emulator and connection, so the second run also shows that
    // nothing left by the first one sways it.
    for (int select : {0, 1}) {
        SCOPED_TRACE(select);
        messages.clear();
        const int expected = select == 0 ? c.oldFirst : c.newFirst;
        EXPECT_EQ(identify(select), expected);
        EXPECT_EQ(messages.texts(), expected == -1 ? QStringList{kNotConnected} : QStringList{});
        // A result is remembered for the next operation; a failure leaves the choice alone.
        EXPECT_EQ(settings::read(settings::kHardWareSelect), expected == -1 ? select : expected);
    }
}

// If the first probe fails, the other set is tried: "OlderOnlyHxl30" still gives 0 when the newer
// set goes first. The fallback to the newer set is narrower than starting with it, as
// "NewerOnlyClass3" gives -1 one way and 1 the other.
INSTANTIATE_TEST_SUITE_P(
    Loggers, IdentifyTable,
    ::testing::Values(
        IdentifyCase{"OlderOnlyHxl30", 0x3304, 0x3304, emulator::CommandSets::Older, 0, 0},
        IdentifyCase{"OlderOnly4604", 0x4604, 0x4604, emulator::CommandSets::Older, 0, 0},
        IdentifyCase{"Hxl30mBothSets", 0x4604, 0x4604, emulator::CommandSets::Both, 0, 1},
        IdentifyCase{"NewerOnlyHxl30m", 0x4604, 0x4604, emulator::CommandSets::Newer, 1, 1},
        IdentifyCase{"NewerOnlyClass3", 0x3304, 0x3304, emulator::CommandSets::Newer, -1, 1},
        IdentifyCase{"OlderOnlyOtherType", 0x3504, 0x3504, emulator::CommandSets::Older, -1, -1},
        IdentifyCase{"NewerOnlyClass1", 0x50F0, 0x50F0, emulator::CommandSets::Newer, -1, -1},
        // The older probe accepts 0x4604 by its machine code, whatever the model code says.
        IdentifyCase{"BothSetsClass3Machine4604", 0x3304, 0x4604, emulator::CommandSets::Both, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, NoLoggerAndUnknownOrder) {
    store(settings::kComKind, 0);
    EXPECT_EQ(identify(0), -1);
    EXPECT_EQ(identify(1), -1);
    EXPECT_EQ(messages.texts(), QStringList({kNotConnected, kNotConnected}));
    messages.clear();
    attach("COM1", config(0x4604, 0x4604, emulator::CommandSets::Both));
    // A working logger is attached by now, so the -1 comes from the unknown order and not from a
    // dead line.
    EXPECT_EQ(identify(2), -1);  // neither order: no message, nothing written
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(settings::read(settings::kHardWareSelect), 2);
}

TEST_F(ConnectionTest, ModelCodeOfAnEarlierLoggerNeverCounts) {
    store(settings::kComKind, 0);
    auto& emu = attach("COM1", config(0x4604, 0x4604, emulator::CommandSets::Newer));
    ASSERT_EQ(identify(1), 1);
    // Makes sure that an earlier reply exists, as the check after the cable is pulled would prove
    // nothing without one.
    ASSERT_NE(conn.lastSerialModelReply(), nullptr);
    emu.pullCable();
    // No reply arrives, so the class must be 0 and not the one that the earlier reply would give.
    EXPECT_EQ(conn.ReadModelClass(), 0);
}

TEST_F(ConnectionTest, OlderProbeRestoresTheLoadedSpeedWhenRejected) {
    store(settings::kComKind, 0);
    store(settings::kBaudSelect, 4800);
    auto& emu = attach("COM1", config(0x3504, 0x3504, emulator::CommandSets::Both));
    conn.LoadCommSettings();
    conn.InitSerialLibrary();
    // The same logger is accepted as type 1 and rejected as type 2, so the two results differ by
    // the requested type alone.
    EXPECT_EQ(conn.ProbeOlderSet(1), 0);
    EXPECT_EQ(conn.ProbeOlderSet(2), -1);
    // Sends a request after the rejection, which makes the restored 4800 visible in the emulator's
    // statistics.
    conn.ProbeFamily();
    EXPECT_EQ(emu.stats().lastSpeed, 4800);
    EXPECT_EQ(conn.ProbeOlderSet(17), 0);  // types outside the table take every code
}

// ---- identification over USB ----

TEST_F(ConnectionTest, UsbServesOnlyTheHxl30mAndClearsBusy) {
    const std::pair<std::uint16_t, bool> cases[] = {{0x4604, true}, {0x3304, false}, {0x50F0, false}};
    for (auto [model, isNew] : cases) {
        SCOPED_TRACE(model);
        // The former emulator has to go before the next one takes over the USB name.
        emulators.clear();
        auto cfg = config(model, model, emulator::CommandSets::Newer);
        cfg.usb = true;
        attach("USB", cfg);
        conn.SetBusy(1);
        // Drops the calls made by SetBusy(1) above, so the list holds just what the USB check
        // does.
        ui.calls.clear();
        EXPECT_EQ(conn.IsNewModelOnUsb(), isNew);
        EXPECT_EQ(conn.busy(), 0);
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"cursor on", "menus off", "cursor off", "menus on"}));
        // The reply is kept even when the model is not accepted.
        ASSERT_NE(conn.lastUsbModelReply(), nullptr);
    }
    emulators.clear();
    map.remove("USB");
    // USB is now mapped, but to a device that cannot be opened. Both calls must report this
    // through their result.
    map.add("USB", "/nonexistent/ttyUSB");
    EXPECT_FALSE(conn.IsNewModelOnUsb());
    EXPECT_EQ(conn.ReadModelClassUsb(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());  // the caller chooses its message
}

// ---- command runner ----

TEST_F(ConnectionTest, CommandRunnerReportsEachCodeToItsTargetBeforeReturning) {
    store(settings::kComKind, 0);
    auto& emu = attach("COM1", config(0x4604, 0x4604, emulator::CommandSets::Both));
    conn.LoadCommSettings();
    conn.InitSerialLibrary();
    MessageRecorder target;
    // 99 stands for an unknown code and must be reported like the others, or a target waiting for
    // its message would never go on. It comes after 21, so the check below also shows that it
    // leaves the last reply in place.
    for (std::uint8_t code : {53, 37, 21, 99}) {
        target.received.clear();
        RunSerialCommand(com, {&target, code, 0});
        ASSERT_EQ(target.received.size(), 1u);  // synchronous: no event was handled
        EXPECT_EQ(target.received[0].message, UM_SERIAL_DOWNLOAD_DONE);
        EXPECT_EQ(target.received[0].wParam, code);
        EXPECT_EQ(target.received[0].lParam, 0);
    }
    // 99 calls nothing: three requests reached the logger.
    EXPECT_EQ(emu.withLogger([](emulator::Logger& l) {
        return l.requestCount(loggerlink::Cmd::MachineCode) + l.requestCount(loggerlink::Cmd::FamilyBytes) +
               l.requestCount(loggerlink::Cmd::ModelCode);
    }), 3u);
    // The model code is still in the receive record because 21 was the last code that sent a
    // request.
    EXPECT_EQ(com.GetRecvAllData()->u16(loggerlink::SerialReplyRecord::kModelCode), 0x4604);

    auto cfg = config(0x4604, 0x4604, emulator::CommandSets::Newer);
    cfg.usb = true;
    attach("USB", cfg);
    target.received.clear();
    RunUsbCommand(usb, {&target, kCmdModelCode, 0});
    RunUsbCommand(usb, {&target, kCmdMachineCode, 0});  // USB knows only 21
    ASSERT_EQ(target.received.size(), 2u);
    EXPECT_EQ(target.received[0].message, UM_USB_DOWNLOAD_DONE);
    // The command that USB does not know still gets its message with its own code, and the model
    // code reply below is untouched.
    EXPECT_EQ(target.received[1].wParam, kCmdMachineCode);
    EXPECT_EQ(usb.GetRecvAllData_USB()->u16(loggerlink::PC_GET_DATA_ALL_USB::kModelCode), 0x4604);
}

TEST_F(ConnectionTest, ViewTargetForgetsTheRegisteredWorkerOnDone) {
    std::atomic<bool> release{false};
    // The worker's function owns the token, so the weak pointer expires when that function is
    // destroyed. This lets the test see the end of the worker without any message from it.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    ASSERT_TRUE(conn.StartSerialDownload({nullptr, kCmdDownload, 0},
                                         [&release, token = std::move(token)](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return StepResult::Done;
    }));
    ASSERT_TRUE(conn.downloads().isRegistered());
    store(settings::kComKind, 0);
    conn.LoadCommSettings();
    conn.InitSerialLibrary();
    conn.ProbeFamily();  // no logger: still reported to the view
    // The worker is still looping at this point: the done message from the probe removes its
    // registration but does not stop it.
    EXPECT_FALSE(conn.downloads().isRegistered());
    release = true;
    // The worker reads release by reference, so the test must not return before the worker has
    // ended.
    ASSERT_TRUE(waitWithoutEvents([&] { return alive.expired(); }));
}

// ---- download through the libraries ----

TEST_F(ConnectionTest, CancelEndsABlockInProgressAndLeavesTheLibraryUsable) {
    store(settings::kComKind, 0);
    auto cfg = config(0x4604, 0x4604, emulator::CommandSets::Both);
    // Holds back every header reply for 800 ms, and no other command, so the call below is certain
    // to be waiting when the cancel arrives.
    cfg.faults.delayFrameEvery = 1;
    cfg.faults.delay = 800ms;  // longer than the call's own time-out
    cfg.faults.only = {loggerlink::Cmd::HeaderGet};
    auto& emu = attach("COM1", cfg);
    conn.LoadCommSettings();
    conn.InitSerialLibrary();

    MessageRecorder page;
    std::atomic<bool> inCall{false};
    std::atomic<int> callState{0};
    std::atomic<std::int64_t> callMs{0};
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    // The function captures the test's locals by reference. They must outlive it, which is why the
    // wait further down also asks for the token to be gone.
    ASSERT_TRUE(conn.StartSerialDownload({&page, kCmdDownload, 0},
                                         [&, token = std::move(token)](const DeviceCommandBlock&, CancelEvent& ev) {
        inCall = true;
        const auto t0 = std::chrono::steady_clock::now();
        com.ZkHeaderGetAll();
        callMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        // Read on the worker right after the call, while the state still belongs to it.
        callState = com.GetLastErrState();
        // The result decides which message the page gets: Cancelled leads to
        // UM_SERIAL_DOWNLOAD_CANCELLED.
        return ev.isSet() ? StepResult::Cancelled : StepResult::Done;
    }));
    ASSERT_TRUE(waitWithoutEvents([&] { return inCall.load(); }));
    // inCall is set just before the library call, so this pause gives the worker time to send the
    // request and start waiting.
    std::this_thread::sleep_for(100ms);
    conn.CancelDownload();
    // Events are handled here so that the worker's message can reach the page; the test goes on
    // once it has arrived and the worker's function is gone.
    ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty() && alive.expired(); }));
    EXPECT_EQ(page.received[0].message, UM_SERIAL_DOWNLOAD_CANCELLED);
    EXPECT_EQ(callState.load(), loggerlink::kCancelled);
    // About 100 ms pass before the cancel, so staying under 300 shows that the call broke off and
    // did not sit out the 800 ms delay.
    EXPECT_LT(callMs.load(), 300);

    // Once the held-back reply is out of the way, the line works: the flag went with the download.
    emu.clearFaults();
    EXPECT_NE(com.ZkHeaderGetAll(), 0);
    EXPECT_EQ(conn.CollectErrorState(), 1);
    map.add("COM9", "/nonexistent/ttyCOM9");
    // The library takes the port number itself, 9 for COM9, where portIndex() counts from 0.
    com.DllInitFunc(9, 19200);
    com.ZkHeaderGetAll();
    // Collecting the error also resets it: the absent port is reported once, and the library's own
    // state is back at 1, the value for no error.
    EXPECT_EQ(conn.CollectErrorState(), loggerlink::kPortAbsent);
    EXPECT_EQ(com.GetLastErrState(), 1);
}

}  // namespace
