// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator on a real pseudo-terminal: speeds, line faults, the pulled cable, the port map.
#include "emulator/pty_emulator.h"
#include "emulator/pty_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

using emulator::LoggerConfig;
using emulator::PtyEmulator;
using emulator::test::Client;
using loggerlink::Cmd;
using loggerlink::Frame;
using Ms = std::chrono::milliseconds;

std::vector<std::uint8_t> u32le(std::uint32_t v) {
    std::vector<std::uint8_t> p(4);
    loggerlink::putU32(p.data(), v);
    return p;
}

TEST(EmulatorPty, AnswersOnlyAtItsSpeeds) {
    PtyEmulator emu{emulator::Logger(LoggerConfig::hxl30m())};
    ASSERT_TRUE(emu.start()) << emu.error();
    Client pc(emu.slavePath(), B38400);
    ASSERT_TRUE(pc.ok());

    EXPECT_FALSE(pc.ask(Cmd::ModelCode, {}, Ms(400)));  // 38400 is not a logger speed
    EXPECT_GT(emu.stats().bytesIgnored, 0u);
    EXPECT_EQ(emu.stats().framesReceived, 0u);
    EXPECT_GT(emu.stats().bytesSent, 0u);  // noise, as from a receiver at the wrong speed

    pc.setSpeed(B19200);
    const auto r = pc.ask(Cmd::ModelCode);
    ASSERT_TRUE(r);
    EXPECT_EQ(loggerlink::getU16(r->payload.data()), 0x4604);
    EXPECT_EQ(emu.stats().lastSpeed, 19200);
    pc.setSpeed(B2400);
    EXPECT_FALSE(pc.ask(Cmd::ModelCode, {}, Ms(300)));

    LoggerConfig usb = LoggerConfig::hxl30m();
    usb.usb = true;
    PtyEmulator emuUsb{emulator::Logger(usb)};
    ASSERT_TRUE(emuUsb.start());
    Client host(emuUsb.slavePath(), B38400);
    EXPECT_TRUE(host.ask(Cmd::HeaderGet));
}

TEST(EmulatorPty, FaultsHitTheChosenReplies) {
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.faults.dropFrameEvery = 3;
    cfg.faults.only = {Cmd::HeaderGet};
    PtyEmulator emu{emulator::Logger(cfg)};
    ASSERT_TRUE(emu.start());
    Client pc(emu.slavePath(), B19200);

    EXPECT_TRUE(pc.ask(Cmd::HeaderGet));
    EXPECT_TRUE(pc.ask(Cmd::HeaderGet));
    EXPECT_TRUE(pc.ask(Cmd::MemoGet));  // not a faulted command: does not count
    EXPECT_FALSE(pc.ask(Cmd::HeaderGet, {}, Ms(300)));
    EXPECT_TRUE(pc.ask(Cmd::HeaderGet));
    EXPECT_EQ(emu.stats().repliesDropped, 1u);

    // A corrupted reply never decodes; garbage before a reply is skipped.
    emulator::FaultConfig corrupt;
    corrupt.corruptFrameEvery = 1;
    emu.setFaults(corrupt);
    EXPECT_FALSE(pc.ask(Cmd::HeaderGet, {}, Ms(300)));
    EXPECT_EQ(emu.stats().repliesCorrupted, 1u);

    emulator::FaultConfig garbage;
    garbage.garbageBefore = 300;
    emu.setFaults(garbage);
    const std::size_t skippedBefore = pc.decoder().skipped();
    const auto r = pc.ask(Cmd::MachineCode);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, loggerlink::kStatusOk);
    EXPECT_GE(pc.decoder().skipped() - skippedBefore, 300u);

    emulator::FaultConfig delay;
    delay.delayFrameEvery = 1;
    delay.delay = Ms(400);
    emu.setFaults(delay);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(pc.ask(Cmd::ModelCode));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, Ms(400));

    // A stalled reply: half of it now, the rest after the pause.
    emulator::FaultConfig stall;
    stall.stallFrameEvery = 1;
    stall.stall = Ms(400);
    emu.setFaults(stall);
    ASSERT_TRUE(pc.send(Cmd::HeaderGet));
    EXPECT_FALSE(pc.receive(Ms(200)));
    EXPECT_GT(pc.decoder().buffered(), 0u);
    EXPECT_TRUE(pc.receive(Ms(600)));

    emu.clearFaults();
    EXPECT_TRUE(pc.ask(Cmd::HeaderGet));
}

TEST(EmulatorPty, PulledCableIsADeadLineUntilReplugged) {
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.faults.pullCableAtReply = 2;
    cfg.faults.pullAfterBytes = 500;
    cfg.faults.only = {Cmd::DataBlock};
    emulator::Logger logger(cfg);
    emulator::Prefill p;
    p.readings = 4000;
    logger.prefill(p);
    PtyEmulator emu{std::move(logger)};
    ASSERT_TRUE(emu.start());
    const std::string firstPath = emu.slavePath();
    {
        Client pc(firstPath, B19200);
        ASSERT_TRUE(pc.ask(Cmd::InitTransfer, u32le(0)));
        ASSERT_TRUE(pc.ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({0, 1024, 0})));
        ASSERT_TRUE(pc.send(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({1, 1024, 0})));
        bool dead = false;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(pc.receive(Ms(2000), &dead));
        EXPECT_TRUE(dead);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, Ms(1500));
        EXPECT_TRUE(emu.cablePulled());
    }
    emu.clearFaults();
    ASSERT_TRUE(emu.replug());
    Client again(emu.slavePath(), B19200);
    ASSERT_TRUE(again.ok());
    const auto r = again.ask(Cmd::HeaderGet);
    ASSERT_TRUE(r);
    EXPECT_EQ(loggerlink::getU16(r->payload.data() + loggerlink::hdr::kRecordedBytes), 8000);

    // Pulled by hand, mid-session.
    emu.pullCable();
    EXPECT_TRUE(emu.cablePulled());
    bool dead = false;
    EXPECT_FALSE(again.send(Cmd::HeaderGet));
    EXPECT_FALSE(again.receive(Ms(1000), &dead));
    EXPECT_TRUE(dead);
}

TEST(EmulatorPty, RegistersInThePortMapWhileRunning) {
    const auto dir = std::filesystem::temp_directory_path() / ("hxl-emu-ports-" + std::to_string(::getpid()));
    const loggerlink::PortMap map(dir.string());
    ASSERT_TRUE(map.add("COM7", "/dev/ttyUSB3"));  // the user's own entry
    {
        PtyEmulator emu{emulator::Logger(LoggerConfig::hxl30m())};
        ASSERT_TRUE(emu.start());
        ASSERT_TRUE(emu.registerAs(map, "COM7"));
        EXPECT_EQ(map.comPath(7), emu.slavePath());
        Client pc(map.comPath(7), B9600);
        EXPECT_TRUE(pc.ask(Cmd::ModelCode));
    }
    EXPECT_EQ(map.comPath(7), "/dev/ttyUSB3");
    {
        PtyEmulator emu{emulator::Logger(LoggerConfig::hxl30m())};
        ASSERT_TRUE(emu.start());
        ASSERT_TRUE(emu.registerAs(map, "USB"));
        EXPECT_EQ(map.usbPath(), emu.slavePath());
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "USB")));
    std::filesystem::remove_all(dir);
}

}  // namespace
