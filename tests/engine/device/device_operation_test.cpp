// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a device operation, against emulated loggers: the busy rule, identification
// over the serial line, the USB check, and what is left behind (speed, busy state, ports).
#include "engine/device/connection.h"
#include "engine/device/device_operation.h"
#include "engine/device/identification.h"
#include "engine/device/logger_search.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <memory>

using namespace device;

namespace {

// COM1 to COM8 start out leading nowhere and there is no USB entry, so a test has no logger until
// it calls attach(). The members are built in the order declared and destroyed in reverse: com and
// usb are built from map, and conn from both, so map must stay above them.
class DeviceOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 8; ++n) map.add("COM" + std::to_string(n), "/nonexistent/ttyCOM" + std::to_string(n));
        map.remove("USB");
    }
    emulator::PtyEmulator& attach(const std::string& name, bool usb,
                                  emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        // The usb argument wins over whatever the passed configuration says; cfg is a copy, so the
        // caller's own is untouched.
        cfg.usb = usb;
        // Held by pointer so that the returned reference stays valid when a later attach() makes
        // the vector grow.
        emulators.push_back(std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg)));
        auto& emu = *emulators.back();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(emu.start()) << emu.error();
        EXPECT_TRUE(emu.registerAs(map, name));
        return emu;
    }
    static void store(const settings::IntSetting& s, int v) { WriteSettingInt(s.section, s.name, v); }

    // Declared first, so it is set up before and undone after all the other members.
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::vector<std::unique_ptr<emulator::PtyEmulator>> emulators;
    ZKRCom com{map};
    ZKRUSB usb{map};
    Connection conn{com, usb};
};

TEST_F(DeviceOperationTest, SerialOperationIdentifiesRunsAndLeavesThePortFree) {
    attach("COM2", false);
    store(settings::kComKind, 0);
    // Must name the port given to attach(), since the operation takes the port from the settings.
    store(settings::kComportNumber, 2);
    store(settings::kBaudSelect, 9600);
    std::vector<bool> pageBusy;
    {
        // The inner block ends the operation, so the checks after it see what its destructor left
        // behind.
        DeviceOperation op(conn, BusyRule::Hold, [&](bool b) { pageBusy.push_back(b); });
        ASSERT_TRUE(op.started());
        EXPECT_EQ(conn.busy(), 1);
        EXPECT_EQ(op.identifySerial(), 1);  // the newer command set, "HardWare" default 1
        EXPECT_EQ(conn.baudRate(), 9600);
        EXPECT_NE(com.ZkHeaderGetAll(), 0);

        // A second operation while this one holds the busy state does nothing.
        DeviceOperation nested(conn);
        EXPECT_FALSE(nested.started());
    }
    EXPECT_EQ(conn.busy(), 0);
    // One call at the start and one at the end; the refused nested operation adds none.
    EXPECT_EQ(pageBusy, (std::vector<bool>{true, false}));
    // The fallback -1 would show that nothing had been stored.
    EXPECT_EQ(ReadSettingInt(settings::kHardWareSelect.section, settings::kHardWareSelect.name, -1), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Another program takes the port at once.
    ZKRCom other(map);
    other.DllInitFunc(2, 9600);
    EXPECT_NE(other.ZkHeaderGetAll(), 0);
    EXPECT_EQ(other.GetLastErrState(), 1);
}

TEST_F(DeviceOperationTest, NoLoggerOnEitherLink) {
    store(settings::kComKind, 0);
    {
        DeviceOperation op(conn);
        // A failed serial identification is told by the return value, and the same operation can
        // still go on to try USB.
        EXPECT_EQ(op.identifySerial(), -1);
        EXPECT_FALSE(op.requireUsbLogger());
        EXPECT_EQ(conn.busy(), 1);  // held again after the model query
    }
    // The two failed attempts together leave exactly one message.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("HXL-30M is not connected.")});
    EXPECT_EQ(conn.busy(), 0);
}

TEST_F(DeviceOperationTest, UsbOperationReleasesTheDevice) {
    attach("USB", true);
    {
        DeviceOperation op(conn, BusyRule::Leave);
        EXPECT_EQ(conn.busy(), 0);  // the caller locks its own controls
        ASSERT_TRUE(op.requireUsbLogger());
        EXPECT_EQ(conn.busy(), 0);
        EXPECT_NE(usb.ZkHeaderGetAll_USB(), 0);
        // Held meanwhile: a second program sees a busy port, not an absent logger.
        ZKRUSB other(map);
        EXPECT_EQ(other.CommonMCodeGet_USB(), 0);
        EXPECT_EQ(other.GetLastErrState_USB(), loggerlink::kPortBusy);
    }
    ZKRUSB other(map);
    // The same query that was refused inside the block now gets its answer, so the end of the
    // operation has let go of the device.
    EXPECT_EQ(other.CommonMCodeGet_USB(), 1);
}

TEST_F(DeviceOperationTest, UsbModelClassHoldsTheBusyStateAgain) {
    auto cfg = emulator::LoggerConfig::hxl30();
    cfg.commandSets = emulator::CommandSets::Both;  // so that it answers the model query
    attach("USB", true, cfg);
    std::vector<bool> pageBusy;
    {
        DeviceOperation op(conn, BusyRule::Hold, [&](bool b) { pageBusy.push_back(b); });
        EXPECT_EQ(op.usbModelClass(), kClassHxl30);
        EXPECT_EQ(conn.busy(), 1);
        // The temporary operation starts and ends within this expression, while op still holds the
        // busy state.
        EXPECT_FALSE(DeviceOperation(conn).started());
    }
    EXPECT_EQ(conn.busy(), 0);
    // The model query gives up the busy state and takes it back, but the page is not told: it sees
    // no flicker between start and end.
    EXPECT_EQ(pageBusy, (std::vector<bool>{true, false}));
    {
        DeviceOperation op(conn, BusyRule::Leave);
        EXPECT_EQ(op.usbModelClass(), kClassHxl30);
        // Under Leave the query must not switch the busy state on when it finishes.
        EXPECT_EQ(conn.busy(), 0);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DeviceOperationTest, PortProbeSeesWhatCanBeOpenedNow) {
    // All eight entries exist in the map at this point, so being listed is not enough to count as
    // available.
    EXPECT_EQ(ProbeComPorts(com).count, 0);
    attach("COM3", false);
    attach("COM7", false);
    const PortAvailability ports = ProbeComPorts(com);
    EXPECT_EQ(ports.count, 2);
    // Index is port number minus one: COM3 is element 2 and COM7 is element 6.
    EXPECT_EQ(ports.available, (std::array<bool, 8>{false, false, true, false, false, false, true, false}));
    // Six of the eight ports failed to open, COM8 last, yet the probe leaves the state at 1, the
    // value seen after a successful read.
    EXPECT_EQ(com.GetLastErrState(), 1);
}

}  // namespace
