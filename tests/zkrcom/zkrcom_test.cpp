#include "loggerlink/emulated_line.h"

#include <loggerlink/errors.h>
#include <loggerlink/channel.h>
#include <zkrcom/zkrcom.h>

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace loggerlink;
using namespace std::chrono_literals;
using emulator::LoggerConfig;
using testing_support::cpuSeconds;
using testing_support::EmulatedLine;
using Rec = SerialReplyRecord;
using Ms = std::chrono::milliseconds;

namespace {

constexpr int kPort = 3;

Ms since(Clock::time_point t0) { return std::chrono::duration_cast<Ms>(Clock::now() - t0); }

emulator::Prefill fullMemory(char kind = 'V') {
    emulator::Prefill p;
    p.dataKind = kind;
    p.recMode = 0x80;
    p.interval = kind == 'E' ? 1 : 10;
    p.readings = kind == 'E' ? 300 : emulator::kReadingCapacity;
    return p;
}

// Fetches every block of a prepared transfer the way the download does: a failed call
// is repeated with retry = 1, at most three calls per block. False when a block failed.
bool fetchAll(ZKRCom& com, std::uint32_t bytes, bool events) {
    const std::uint32_t blocks = (bytes + kBlockBytes - 1) / kBlockBytes;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        const int size = (i + 1 == blocks && bytes % kBlockBytes) ? bytes % kBlockBytes : kBlockBytes;
        bool ok = false;
        for (int call = 0; call < 3 && !ok; ++call)
            ok = events ? com.ZkDataGetEvent(i, call > 0) != 0 : com.ZkDataGet1(size, i, call > 0) != 0;
        if (!ok) return false;
    }
    return true;
}

std::vector<std::uint8_t> readingBytes(const std::vector<std::int16_t>& v) {
    std::vector<std::uint8_t> out(v.size() * 2);
    for (std::size_t i = 0; i < v.size(); ++i) putU16(&out[2 * i], static_cast<std::uint16_t>(v[i]));
    return out;
}

std::vector<std::uint8_t> dataArea(ZKRCom& com, std::size_t n) {
    const Rec* r = com.GetRecvAllData();
    return {r->data() + Rec::kDataArea, r->data() + Rec::kDataArea + n};
}

class ZKRComTest : public ::testing::Test {
protected:
    void open(LoggerConfig config, const emulator::Prefill* prefill = nullptr, int bps = 19200) {
        line_ = std::make_unique<EmulatedLine>(std::move(config), "COM3", prefill);
        com_ = std::make_unique<ZKRCom>(line_->map());
        EXPECT_EQ(com_->DllInitFunc(kPort, bps), 1);
    }
    std::unique_ptr<EmulatedLine> line_;
    std::unique_ptr<ZKRCom> com_;
};

}  // namespace

// Each model class answers its own command sets; a command outside them is refused and
// leaves no code behind in the record.
TEST_F(ZKRComTest, IdentificationFollowsModelClassAndCommandSets) {
    for (std::uint16_t model : {0x4604, 0x3304, 0x50F0, 0x2404, 0x3504, 0x1234}) {
        SCOPED_TRACE(model);
        const LoggerConfig cfg = LoggerConfig::forModel(model);
        open(cfg);
        const bool older = cfg.commandSets != emulator::CommandSets::Newer;
        const bool newer = cfg.commandSets != emulator::CommandSets::Older;
        Rec* r = com_->GetRecvAllData();
        r->setU16(Rec::kMachineCode, 0xBEEF);
        r->setU16(Rec::kModelCode, 0xBEEF);

        EXPECT_EQ(com_->ZkMachineCodeGet() != 0, older);
        EXPECT_EQ(com_->GetLastErrState(), older ? kOk : kDeviceStatus);
        EXPECT_EQ(r->u16(Rec::kMachineCode), older ? cfg.machineCode : 0);

        EXPECT_EQ(com_->MachineCodeGet() != 0, newer);
        EXPECT_EQ(com_->GetLastErrState(), newer ? kOk : kDeviceStatus);
        EXPECT_EQ(r->u8(Rec::kMachineCode), newer ? cfg.familyBytes[0] : 0);
        EXPECT_EQ(r->u8(Rec::kMachineCode + 1), newer ? cfg.familyBytes[1] : 0);

        EXPECT_EQ(com_->Common_MCodeGet() != 0, newer);
        EXPECT_EQ(com_->GetLastErrState(), newer ? kOk : kDeviceStatus);
        EXPECT_EQ(r->u16(Rec::kModelCode), newer ? cfg.modelCode : 0);
    }
}

TEST_F(ZKRComTest, WholeMemoryArrivesBitIdentical) {
    const auto prefill = fullMemory();
    open(LoggerConfig::hxl30m(), &prefill);
    const auto readings = line_->logger([](emulator::Logger& l) { return l.readings(); });
    ASSERT_EQ(readings.size(), emulator::kReadingCapacity);

    ASSERT_EQ(com_->ZkHeaderGetAll(), 1);
    const auto header = line_->logger([](emulator::Logger& l) { return l.header(); });  // as it answered
    const Rec* r = com_->GetRecvAllData();
    EXPECT_EQ(std::memcmp(r->data() + Rec::kHeader, header.data(), hdr::kSize), 0);

    std::uint32_t count = 0;  // all data
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    EXPECT_EQ(count, 32000u);
    EXPECT_EQ(r->u16(Rec::kHeader + hdr::kTransferBytes), 32000);
    EXPECT_EQ(r->u16(Rec::kHeader + hdr::kRecordedBytes), 32000);
    EXPECT_EQ(r->u32(Rec::kDataRef), 0u);  // nothing fetched yet

    ASSERT_TRUE(fetchAll(*com_, count, false));
    EXPECT_EQ(r->u32(Rec::kRecvBytes), 32000u);
    EXPECT_EQ(r->u32(Rec::kDataRef), Rec::kDataArea);
    EXPECT_EQ(dataArea(*com_, 32000), readingBytes(readings));
    EXPECT_EQ(line_->logger([](emulator::Logger& l) { return l.retryRequests(); }), 0u);
}

TEST_F(ZKRComTest, PartialTransferHoldsTheNewestReadings) {
    const auto prefill = fullMemory();
    open(LoggerConfig::hxl30m(), &prefill);
    const auto readings = line_->logger([](emulator::Logger& l) { return l.readings(); });
    std::uint32_t count = 2050;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    ASSERT_EQ(count, 2050u);
    EXPECT_EQ(com_->GetRecvAllData()->u16(Rec::kHeader + hdr::kTransferBytes), 2050);
    ASSERT_EQ(com_->ZkDataGet1(1024, 0, 0), 1);
    EXPECT_EQ(com_->GetRecvAllData()->u32(Rec::kRecvBytes), 1024u);
    ASSERT_TRUE(fetchAll(*com_, count, false));
    EXPECT_EQ(com_->GetRecvAllData()->u32(Rec::kRecvBytes), 2050u);
    const std::vector<std::int16_t> newest(readings.end() - 1025, readings.end());
    EXPECT_EQ(dataArea(*com_, 2050), readingBytes(newest));
    // Past the transfer: the logger has nothing, the record keeps what it had.
    EXPECT_EQ(com_->ZkDataGet1(1024, 3, 0), 0);
    EXPECT_EQ(com_->GetLastErrState(), kDeviceStatus);
    EXPECT_EQ(com_->GetRecvAllData()->u32(Rec::kRecvBytes), 2050u);
    // Arguments outside a transfer's blocks never reach the line.
    for (auto [size, index, retry] : {std::tuple{0, 0, 0}, {1025, 0, 0}, {1024, 64, 0}, {16, -1, 0}, {16, 0, 2}}) {
        EXPECT_EQ(com_->ZkDataGet1(size, index, retry), 0);
        EXPECT_EQ(com_->GetLastErrState(), kBadArgument);
    }
}

TEST_F(ZKRComTest, EventLogCountsOnlyRealEntries) {
    const auto prefill = fullMemory('E');
    open(LoggerConfig::hxl30m(), &prefill);
    const auto events = line_->logger([](emulator::Logger& l) { return l.events(); });
    ASSERT_EQ(events.size(), 300u);
    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    ASSERT_EQ(count, 1200u);
    ASSERT_TRUE(fetchAll(*com_, count, true));
    const Rec* r = com_->GetRecvAllData();
    EXPECT_EQ(r->u32(Rec::kRecvBytes), 1200u);  // not 2048: the padding is no event
    for (std::size_t i = 0; i < events.size(); ++i) ASSERT_EQ(r->u32(Rec::kDataArea + 4 * i), events[i]) << i;
    EXPECT_EQ(r->u32(Rec::kDataArea + 1200), 0u);
}

TEST_F(ZKRComTest, MemoRoundTrip) {
    open(LoggerConfig::hxl30m());
    const Rec* r = com_->GetRecvAllData();
    ASSERT_EQ(com_->ZkMemoGetAll(), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    for (std::size_t i = 0; i < kMemoSize; ++i) ASSERT_EQ(r->u8(Rec::kMemo + i), 0xFF) << i;  // never written
    std::uint8_t memo[kMemoSize];
    for (std::size_t i = 0; i < kMemoSize; ++i) memo[i] = static_cast<std::uint8_t>(i * 3);
    ASSERT_EQ(com_->ZkMemoSetAll(memo), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    const auto stored = line_->logger([](emulator::Logger& l) { return l.memo(); });
    EXPECT_EQ(std::memcmp(stored.data(), memo, kMemoSize), 0);
    ASSERT_EQ(com_->ZkMemoGetAll(), 1);
    EXPECT_EQ(std::memcmp(r->data() + Rec::kMemo, memo, kMemoSize), 0);
    EXPECT_EQ(com_->ZkMemoSetAll(nullptr), 0);
    EXPECT_EQ(com_->GetLastErrState(), kBadArgument);
}

TEST_F(ZKRComTest, StartCarriesTheSeventeenValuesAndStopEndsTheRecording) {
    open(LoggerConfig::hxl30m());
    std::uint8_t field[15] = {0xF0};
    putU32(field + 1, static_cast<std::uint32_t>(line_->clock().now() + 3600));
    ASSERT_EQ(com_->ZkDataSetStart(600, "GREEN", "ROW-7", field, 0, 'v', 1, 0x80, 20, 0, 0, 0x4000 + 5000,
                                   0x4000 + 1000, 1, 3600, 0, 0),
              1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    const auto sent = line_->logger([](emulator::Logger& l) { return l.lastStart(); });
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->interval, 600);
    EXPECT_STREQ(sent->groupName.data(), "GREEN");
    EXPECT_STREQ(sent->unitName.data(), "ROW-7");
    EXPECT_EQ(std::memcmp(sent->startField.data(), field, 15), 0);
    EXPECT_EQ(sent->dataKind, 'v');
    EXPECT_EQ(sent->startMethod, 1);
    EXPECT_EQ(sent->recMode, 0x80);
    EXPECT_EQ(sent->preheat, 20);
    EXPECT_EQ(sent->upperLimit, 0x4000 + 5000);
    EXPECT_EQ(sent->lowerLimit, 0x4000 + 1000);
    EXPECT_EQ(sent->wirelessForbidden, 1);
    EXPECT_EQ(sent->startDelay, 3600u);

    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    const Rec* r = com_->GetRecvAllData();
    EXPECT_EQ(r->u16(Rec::kHeader + hdr::kInterval), 600);
    EXPECT_STREQ(reinterpret_cast<const char*>(r->data() + Rec::kHeader + hdr::kGroupName), "GREEN");
    EXPECT_EQ(r->u8(Rec::kHeader + hdr::kDataKind), 'v');
    EXPECT_EQ(r->u16(Rec::kHeader + hdr::kRecordedBytes), 0);  // the start erased the memory

    ASSERT_EQ(com_->ZkRecStop(), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    EXPECT_EQ(line_->logger([](emulator::Logger& l) { return l.state(); }), emulator::Logger::State::Stopped);

    // Values the logger refuses (interval 7 s) come back as its status; null names never
    // leave the library.
    EXPECT_EQ(com_->ZkDataSetStart(7, "G", "U", field, 0, 'V', 0, 0, 255, 0, 0, 0, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(com_->GetLastErrState(), kDeviceStatus);
    EXPECT_EQ(com_->ZkDataSetStart(60, nullptr, "U", field, 0, 'V', 0, 0, 255, 0, 0, 0, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(com_->GetLastErrState(), kBadArgument);
}

// What a logger at another speed sends is garbled on the way: bad data, not silence.
TEST_F(ZKRComTest, AClientAtAnotherSpeedGetsNoise) {
    open(LoggerConfig::hxl30m());  // answers 4800, 9600, 19200
    ASSERT_EQ(com_->BaudRateSet(0), 1);  // 2400
    const auto t0 = Clock::now();
    EXPECT_EQ(com_->Common_MCodeGet(), 0);
    EXPECT_EQ(com_->GetLastErrState(), kBadData);
    EXPECT_LT(since(t0), serialTimeout(0, 2, 2400) + 100ms);
    EXPECT_EQ(com_->BaudRateSet(4), 0);
    EXPECT_EQ(com_->BaudRateSetA(1234), 0);
    EXPECT_EQ(com_->GetLastErrState(), kBadData);  // speed calls leave the state alone
    for (int code : {1, 2, 3}) {
        ASSERT_EQ(com_->BaudRateSet(code), 1);
        EXPECT_EQ(com_->Common_MCodeGet(), 1) << code;
    }
    ASSERT_EQ(com_->BaudRateSetA(4800), 1);
    EXPECT_EQ(com_->ZkHeaderGetAll(), 1);
    EXPECT_EQ(line_->emu().stats().lastSpeed, 4800);
}

TEST_F(ZKRComTest, PortsThatCannotBeUsedSetTheErrorState) {
    open(LoggerConfig::hxl30m());
    ZKRCom fresh(line_->map());
    EXPECT_EQ(fresh.GetLastErrState(), kNotInitialised);
    EXPECT_EQ(fresh.ZkHeaderGetAll(), 0);  // no port chosen yet
    EXPECT_EQ(fresh.GetLastErrState(), kNotInitialised);

    ASSERT_TRUE(line_->map().add("COM9", "/dev/nonexistent-logger-port"));
    EXPECT_EQ(fresh.DllInitFunc(9, 19200), 1);
    EXPECT_EQ(fresh.ZKROpenComm(9, 4096, 4096), 0);
    EXPECT_EQ(fresh.GetLastErrState(), kPortAbsent);
    EXPECT_EQ(fresh.CloseComm(), 1);
    EXPECT_EQ(fresh.GetLastErrState(), kPortAbsent);  // closing keeps the answer
    const auto t0 = Clock::now();
    EXPECT_EQ(fresh.ZkMemoGetAll(), 0);
    EXPECT_EQ(fresh.GetLastErrState(), kPortAbsent);
    EXPECT_LT(since(t0), 50ms);
    fresh.ClearError();
    EXPECT_EQ(fresh.GetLastErrState(), kOk);

    // Busy while the other instance holds the port; usable once it lets go.
    ASSERT_EQ(com_->ZKROpenComm(kPort, 4096, 4096), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
    EXPECT_EQ(fresh.DllInitFunc(kPort, 19200), 1);
    EXPECT_EQ(fresh.Common_MCodeGet(), 0);
    EXPECT_EQ(fresh.GetLastErrState(), kPortBusy);
    com_->CloseComm();
    EXPECT_EQ(fresh.Common_MCodeGet(), 1);
    EXPECT_EQ(fresh.DllEndFunc(), 1);
    EXPECT_EQ(fresh.GetLastErrState(), kOk);
    EXPECT_EQ(fresh.ZkInitDataGet(nullptr, 0), 0);
    EXPECT_EQ(fresh.GetLastErrState(), kBadArgument);
}

// Runs without an emulator so that the forked child has no other threads.
TEST(ZKRComPorts, PortWithoutPermissionIsDenied) {
    int master, slave;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ASSERT_EQ(::chmod(name, 0600), 0);
    char tmpl[] = "/tmp/zkrcom-denied-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);  // the map itself stays readable
    const PortMap map(dir + "/ports");
    ASSERT_TRUE(map.add("COM5", name));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        } else if (::chmod(name, 0) != 0) {
            _exit(3);
        }
        ZKRCom com(map);
        com.DllInitFunc(5, 19200);
        _exit(com.ZKROpenComm(5, 4096, 4096) == 0 && com.GetLastErrState() == kPortDenied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(master);
    ::close(slave);
    std::filesystem::remove_all(dir);
}

// Every fault kind: the call ends within its time-out with the fitting state, and the
// next call after the fault clears works.
TEST_F(ZKRComTest, EveryFaultEndsWithinItsTimeOutAndTheNextCallWorks) {
    struct Case {
        const char* name;
        emulator::FaultConfig faults;
        int expected;
    };
    auto fault = [](auto set) {
        emulator::FaultConfig f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"frame dropped", fault([](auto& f) { f.dropFrameEvery = 1; }), kTimeout},
        {"frame corrupted", fault([](auto& f) { f.corruptFrameEvery = 1; }), kBadData},
        {"bytes dropped", fault([](auto& f) { f.dropByte = 0.3; }), kBadData},
        {"bytes corrupted", fault([](auto& f) { f.corruptByte = 0.3; }), kBadData},
        {"frame delayed past the time-out", fault([](auto& f) { f.delayFrameEvery = 1; f.delay = 1500ms; }), kTimeout},
        {"frame delayed within the turnaround", fault([](auto& f) { f.delayFrameEvery = 1; f.delay = 100ms; }), kOk},
        // Half a reply, then nothing until past the time-out: the logger went quiet.
        {"frame stalled past the time-out", fault([](auto& f) { f.stallFrameEvery = 1; f.stall = 600ms; }), kTimeout},
        {"300 bytes of garbage first", fault([](auto& f) { f.garbageBefore = 300; }), kOk},
    };
    open(LoggerConfig::hxl30m());
    const Ms limit = serialTimeout(0, kMemoSize, 19200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line_->emu().setFaults(c.faults);
        const auto t0 = Clock::now();
        EXPECT_EQ(com_->ZkMemoGetAll() != 0, c.expected == kOk);
        EXPECT_EQ(com_->GetLastErrState(), c.expected);
        EXPECT_LT(since(t0), limit + 60ms);
        line_->emu().clearFaults();
        // A logger silent past the time-out cannot be waited out by the next call; once its
        // late bytes come they must not count.
        std::this_thread::sleep_for(c.faults.delay + c.faults.stall);
        EXPECT_EQ(com_->ZkMemoGetAll(), 1);
        EXPECT_EQ(com_->GetLastErrState(), kOk);
        EXPECT_EQ(com_->GetRecvAllData()->u8(Rec::kMemo), 0xFF);
    }
}

TEST_F(ZKRComTest, DownloadSurvivesOneCorruptFrameInTwenty) {
    const auto prefill = fullMemory();
    open(LoggerConfig::hxl30m(), &prefill);
    const auto readings = line_->logger([](emulator::Logger& l) { return l.readings(); });
    emulator::FaultConfig f;
    f.corruptFrameEvery = 20;
    line_->emu().setFaults(f);
    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    ASSERT_TRUE(fetchAll(*com_, count, false));
    EXPECT_EQ(dataArea(*com_, 32000), readingBytes(readings));
    EXPECT_GT(line_->emu().stats().repliesCorrupted, 0u);
    EXPECT_GT(line_->logger([](emulator::Logger& l) { return l.retryRequests(); }), 0u);
}

TEST_F(ZKRComTest, PulledCableIsReportedWithinTwoSecondsWithoutSpinning) {
    const auto prefill = fullMemory();
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.pacing = true;
    cfg.faults.pullCableAtReply = 4;
    cfg.faults.pullAfterBytes = 300;
    open(cfg, &prefill);
    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    const double cpu0 = cpuSeconds();
    int failedAt = -1;
    Ms took{};
    for (int i = 0; i < 31 && failedAt < 0; ++i) {
        const auto t0 = Clock::now();
        if (com_->ZkDataGet1(1024, i, 0) == 0) {
            failedAt = i;
            took = since(t0);
        }
    }
    ASSERT_EQ(failedAt, 2);  // the 4th reply: after the init and two blocks
    EXPECT_EQ(com_->GetLastErrState(), kLineDead);
    EXPECT_LT(took, 2s);
    EXPECT_LT(cpuSeconds() - cpu0, 0.3);  // three paced blocks of waiting, nearly no work

    // Still unplugged: the next call fails at once, it does not wait.
    const auto t1 = Clock::now();
    EXPECT_EQ(com_->ZkDataGet1(1024, 2, 1), 0);
    EXPECT_LT(since(t1), 100ms);
    EXPECT_NE(com_->GetLastErrState(), kOk);

    line_->emu().clearFaults();
    ASSERT_TRUE(line_->emu().replug());
    EXPECT_EQ(com_->ZkDataGet1(1024, 2, 1), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
}

TEST_F(ZKRComTest, CancelEndsTheRunningCallAtOnce) {
    const auto prefill = fullMemory();
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.pacing = true;
    open(cfg, &prefill, 9600);  // a block takes over 1 s on the line
    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    std::thread canceller([this] {
        std::this_thread::sleep_for(200ms);
        com_->CancelTransfer();
    });
    const auto t0 = Clock::now();
    EXPECT_EQ(com_->ZkDataGet1(1024, 0, 0), 0);
    const Ms took = since(t0);
    canceller.join();
    EXPECT_EQ(com_->GetLastErrState(), kCancelled);
    EXPECT_LT(took, 200ms + kCancelSlice + 60ms);
    EXPECT_EQ(com_->ZkHeaderGetAll(), 0);  // the flag stays until cleared
    EXPECT_EQ(com_->GetLastErrState(), kCancelled);
    com_->ClearCancellFlag();
    // The logger is still sending the reply given up on; the next call waits it out.
    EXPECT_EQ(com_->ZkDataGet1(1024, 0, 1), 1);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
}

// At 4800 bit/s a block reply stops halfway for a second: the call times out while the
// rest is still coming, and the retry must not run into it.
TEST_F(ZKRComTest, RetryAfterAStalledBlockSucceeds) {
    const auto prefill = fullMemory();
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.pacing = true;
    open(cfg, &prefill, 4800);
    std::uint32_t count = 1024;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    emulator::FaultConfig f;
    f.stallFrameEvery = 1;
    f.stall = 1s;
    line_->emu().setFaults(f);
    const auto t0 = Clock::now();
    EXPECT_EQ(com_->ZkDataGet1(1024, 0, 0), 0);
    EXPECT_EQ(com_->GetLastErrState(), kTimeout);
    EXPECT_LT(since(t0), serialTimeout(5, 1026, 4800) + 100ms);
    line_->emu().clearFaults();
    ASSERT_EQ(com_->ZkDataGet1(1024, 0, 1), 1);
    const auto readings = line_->logger([](emulator::Logger& l) { return l.readings(); });
    EXPECT_EQ(dataArea(*com_, 1024), readingBytes({readings.end() - 512, readings.end()}));
}

// A start erases a full memory for over a second before the logger replies.
TEST_F(ZKRComTest, SlowStartOfAFullMemoryIsAccepted) {
    const auto prefill = fullMemory();
    open(LoggerConfig::hxl30m(), &prefill);
    std::uint8_t field[15] = {};
    const auto t0 = Clock::now();
    EXPECT_EQ(com_->ZkDataSetStart(60, "G", "U", field, 0, 'V', 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_GT(since(t0), 1s);
    EXPECT_EQ(com_->GetLastErrState(), kOk);
}

// Ctrl+C while the logger's reply had stopped halfway, then at once the next run: a new
// library instance on the same port, as a new process has, knowing nothing of the reply
// still owed. Letting the port go waits for the rest of it, so the next run is answered.
TEST_F(ZKRComTest, APortLetGoAfterACancelInAStalledReplyIsReadyForTheNextRun) {
    const auto prefill = fullMemory();
    open(LoggerConfig::hxl30m(), &prefill, 9600);
    std::uint32_t count = 0;
    ASSERT_EQ(com_->ZkInitDataGet(&count, 0), 1);
    emulator::FaultConfig f;
    f.stallFrameEvery = 1;
    f.stall = 1000ms;  // within the settle bound at 9600 bit/s (1467 ms)
    f.only = {Cmd::DataBlock};
    line_->emu().setFaults(f);
    const std::uint64_t sentBefore = line_->emu().stats().bytesSent;
    std::thread canceller([this, sentBefore] {
        // Until the block's reply has stopped halfway: its first half (of 1024 bytes and
        // more) is on the line.
        const auto deadline = Clock::now() + 5s;
        for (;;) {
            const emulator::LineStats s = line_->emu().stats();
            if ((s.repliesDelayed >= 1 && s.bytesSent - sentBefore >= 512) || Clock::now() > deadline) break;
            std::this_thread::sleep_for(1ms);
        }
        com_->CancelTransfer();
    });
    EXPECT_EQ(com_->ZkDataGet1(1024, 0, 0), 0);
    canceller.join();
    EXPECT_EQ(com_->GetLastErrState(), kCancelled);
    const auto t0 = Clock::now();
    com_->DllEndFunc();
    EXPECT_LT(since(t0), longestReplyTime(9600) + 100ms);
    EXPECT_EQ(com_->GetLastErrState(), kCancelled);  // closing keeps the answer

    ZKRCom next(line_->map());
    next.DllInitFunc(kPort, 9600);
    EXPECT_EQ(next.MachineCodeGet(), 1);
    EXPECT_EQ(next.GetLastErrState(), kOk);
    EXPECT_EQ(next.Common_MCodeGet(), 1);
    EXPECT_EQ(next.GetRecvAllData()->u16(Rec::kModelCode), 0x4604);
}
