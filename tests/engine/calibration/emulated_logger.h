// SPDX-License-Identifier: GPL-3.0-or-later
// An emulated logger as COM1 or as the USB logger, a connection to it, the settings store
// in a temporary folder and scripted message boxes: what the calibration tests share.
#pragma once

#include "engine/calibration/memo_record.h"
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <loggerlink/record.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <ostream>

namespace calibration_test {

// The parameter of the transfer tests: attach() turns it into the port name, the emulator's usb
// flag and the kComKind setting, so these three always agree.
enum class Link { Serial, Usb };
// GoogleTest finds this overload by argument-dependent lookup and prints the word in a failure,
// not the bare enum value.
inline void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Usb ? "USB" : "serial"); }
// Used as a suffix of parameterized test names, where GoogleTest accepts only letters, digits and
// underscores.
inline std::string LinkName(Link link) { return link == Link::Usb ? "Usb" : "Serial"; }

// The prefix has to match the one shown() puts on, so one string comparison checks both icon and
// text.
inline QString Info(const char* text) { return QStringLiteral("(i) ") + QString::fromLatin1(text); }
inline QString Warn(const char* text) { return QStringLiteral("(!) ") + QString::fromLatin1(text); }

// 64 bytes that differ from each other and from 0xFF, so a moved or lost byte shows.
inline calibration::MemoImage Pattern() {
    // The bytes run from 0x10 to 0x4F.
    calibration::MemoImage m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(0x10 + i);
    return m;
}
inline calibration::MemoImage NeverWritten() {
    calibration::MemoImage m;
    m.fill(0xFF);
    return m;
}
// The raw fields of a calibration, as the logger keeps them.
inline std::uint16_t SlopeField(const calibration::MemoImage& m, calibration::Purpose p) {
    // Moisture takes bytes 0 to 5 and voltage bytes 6 to 11. Each is a 2-byte slope followed by a
    // 4-byte signed offset.
    return loggerlink::getU16(m.data() + (p == calibration::Purpose::Voltage ? 6 : 0));
}
inline std::int32_t OffsetField(const calibration::MemoImage& m, calibration::Purpose p) {
    return static_cast<std::int32_t>(loggerlink::getU32(m.data() + (p == calibration::Purpose::Voltage ? 8 : 2)));
}
inline void SetFields(calibration::MemoImage& m, calibration::Purpose p, std::uint16_t slope, std::int32_t offset) {
    const std::size_t at = p == calibration::Purpose::Voltage ? 6 : 0;
    loggerlink::putU16(m.data() + at, slope);
    loggerlink::putU32(m.data() + at + 2, static_cast<std::uint32_t>(offset));
}

// Base of the transfer tests. A test calls attach() first and then transfers through conn;
// loggerMemo(), setLoggerMemo(), count() and failReplies() dereference emu, which is null until
// attach() has run.
class EmulatedLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COM1 stays in the map but leads to a path that does not exist, and USB is taken out, so
        // a test that never calls attach() finds no logger and none named by the environment is
        // used.
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
        settings::write(settings::kComportNumber, 1);
        settings::write(settings::kBaudSelect, 9600);
    }

    // The order matters: the emulator has to run before its port is entered in the map, and
    // kComKind is written before InitialUpdate() so that the connection starts from the link under
    // test.
    emulator::PtyEmulator& attach(Link link, emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        cfg.usb = link == Link::Usb;
        cfg.memoWrite = std::chrono::milliseconds(0);
        emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, link == Link::Usb ? "USB" : "COM1"));
        settings::write(settings::kComKind, link == Link::Usb ? device::kKindUsb : device::kKindRs232c);
        conn.InitialUpdate();
        return *emu;
    }

    // Looks into the emulator directly instead of sending a command, so checking the memo does not
    // add to what count() returns.
    calibration::MemoImage loggerMemo() { return emu->withLogger([](auto& l) { return l.memo(); }); }
    void setLoggerMemo(const calibration::MemoImage& m) {
        emu->withLogger([&](auto& l) { l.setMemo(m); });
    }
    unsigned count(loggerlink::Cmd cmd) {
        return emu->withLogger([cmd](auto& l) { return l.requestCount(cmd); });
    }
    // With pullCable false each reply to cmd is dropped; with it true the cable goes at the first
    // reply, after 4 bytes. Other commands still get their answers, so identification works as
    // usual.
    void failReplies(loggerlink::Cmd cmd, bool pullCable) {
        emulator::FaultConfig faults;
        if (pullCable) faults.pullCableAtReply = 1;
        else faults.dropFrameEvery = 1;
        faults.pullAfterBytes = 4;
        faults.only = {cmd};
        emu->setFaults(faults);
    }
    // Every message with its icon.
    QStringList shown() const {
        QStringList out;
        // Any icon other than Information is listed as "(!)".
        for (const auto& e : messages.entries())
            out << (e.icon == platform::MsgIcon::Information ? QStringLiteral("(i) ") : QStringLiteral("(!) ")) + e.text;
        return out;
    }
    // Another program can take the serial port: nothing of ours holds it.
    bool serialPortFree() {
        // A second ZKRCom on the same map opens COM1 at 9600 baud; state 1 is taken as an open
        // that worked.
        ZKRCom other(map);
        other.DllInitFunc(1, 9600);
        other.ZKROpenComm(1, 0, 0);
        return other.GetLastErrState() == 1;
    }

    // Members are built in this order and destroyed in reverse: the scoped settings come first and
    // outlast the rest, map precedes com and usb, and those precede conn, which is built from
    // them.
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::unique_ptr<emulator::PtyEmulator> emu;
    ZKRCom com{map};
    ZKRUSB usb{map};
    device::Connection conn{com, usb};
};

}  // namespace calibration_test
