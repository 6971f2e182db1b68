/*
 * Runs the ZKRUSB calls against an emulated logger on a pseudo-terminal and checks what a caller
 * would see: return value, last error state and the shared receive record. The fixture builds the
 * emulated line first, then a ZKRUSB on that line's port map. Tests inject faults through the
 * emulator and read the logger's own state for the expected bytes. A download asks for the byte
 * count first, then fetches blocks by index into the record's data area.
 */
#include "loggerlink/emulated_line.h"

#include <loggerlink/errors.h>
#include <loggerlink/channel.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace loggerlink;
using namespace std::chrono_literals;
using emulator::LoggerConfig;
using testing_support::cpuSeconds;
using testing_support::EmulatedLine;
using Rec = PC_GET_DATA_ALL_USB;
using Ms = std::chrono::milliseconds;

namespace {

// Truncates to whole milliseconds, so 1000.9 ms does not pass a check for more than 1 s.
Ms since(Clock::time_point t0) { return std::chrono::duration_cast<Ms>(Clock::now() - t0); }

LoggerConfig usb(LoggerConfig c = LoggerConfig::hxl30m()) {
    c.usb = true;
    return c;
}

// Mode 0x80 is a one time recording: it stops when the memory is full instead of wrapping, so a
// full prefill holds still while a test compares it.
emulator::Prefill recording(char kind, std::uint32_t readings) {
    emulator::Prefill p;
    p.dataKind = kind;
    p.recMode = 0x80;
    p.interval = kind == 'E' ? 1 : 10;
    p.readings = readings;
    return p;
}

// The download's block loop: up to three calls per block, the later ones with retry = 1.
bool fetchAll(ZKRUSB& u, std::uint16_t bytes) {
    // Rounds up. With 1024-byte blocks, 2800 bytes give 3 blocks; 0 bytes give none and the
    // function returns true.
    const unsigned blocks = (bytes + kBlockBytes - 1) / kBlockBytes;
    for (unsigned i = 0; i < blocks; ++i) {
        // Only the last block may be short: 2800 bytes end with 2800 - 2048 = 752. An exact
        // multiple leaves remainder 0 and keeps the full size.
        const int size = (i + 1 == blocks && bytes % kBlockBytes) ? bytes % kBlockBytes : kBlockBytes;
        bool ok = false;
        for (int call = 0; call < 3 && !ok; ++call) ok = u.ZkDataGet1_USB(size, i, call > 0) != 0;
        if (!ok) return false;
    }
    return true;
}

class ZKRUSBTest : public ::testing::Test {
protected:
    // May be called again within a test, as the model loop does; each call replaces both the line
    // and the ZKRUSB, so no error state carries over.
    void open(LoggerConfig config, const emulator::Prefill* prefill = nullptr) {
        line_ = std::make_unique<EmulatedLine>(usb(std::move(config)), "USB", prefill);
        usb_ = std::make_unique<ZKRUSB>(line_->map());
    }
    // Copies the bytes out, so the result survives later calls that overwrite the record. There is
    // no range check: n must fit in the data area.
    std::vector<std::uint8_t> dataArea(std::size_t n) {
        const Rec* r = usb_->GetRecvAllData_USB();
        return {r->data() + Rec::kDataArea, r->data() + Rec::kDataArea + n};
    }
    // Members are destroyed in reverse order, so usb_ goes before the line it talks to.
    std::unique_ptr<EmulatedLine> line_;
    std::unique_ptr<ZKRUSB> usb_;
};

}  // namespace

TEST_F(ZKRUSBTest, ModelCodeOfEachClass) {
    for (std::uint16_t model : {0x4604, 0x3304, 0x50F0, 0x2404, 0x3504}) {
        SCOPED_TRACE(model);
        const LoggerConfig cfg = LoggerConfig::forModel(model);
        open(cfg);
        const bool newer = cfg.commandSets != emulator::CommandSets::Older;
        EXPECT_EQ(usb_->GetLastErrState_USB(), kNotInitialised);
        // A logger with only the older set, here 0x3304, answers this command with an error
        // status: the call returns 0 and the model code stays 0.
        EXPECT_EQ(usb_->CommonMCodeGet_USB() != 0, newer);
        EXPECT_EQ(usb_->GetLastErrState_USB(), newer ? kOk : kDeviceStatus);
        EXPECT_EQ(usb_->GetRecvAllData_USB()->u16(Rec::kModelCode), newer ? model : 0);
    }
}

TEST_F(ZKRUSBTest, WholeMemoryArrivesBitIdenticalThroughOneCorruptFrameInTwenty) {
    const auto prefill = recording('W', emulator::kReadingCapacity);
    open(LoggerConfig::hxl30m(), &prefill);
    const auto readings = line_->logger([](emulator::Logger& l) { return l.readings(); });
    ASSERT_EQ(usb_->ZkHeaderGetAll_USB(), 1);
    // The pointer is fetched once and read again after later calls, so the test relies on the
    // record staying at one address.
    const Rec* r = usb_->GetRecvAllData_USB();
    const auto header = line_->logger([](emulator::Logger& l) { return l.header(); });
    EXPECT_EQ(std::memcmp(r->data() + Rec::kHeader, header.data(), hdr::kSize), 0);

    emulator::FaultConfig f;
    // Counts replies, so number 20 is damaged, then 40 and so on. The 32000-byte download needs
    // more than 20 replies and is sure to meet one.
    f.corruptFrameEvery = 20;
    line_->emu().setFaults(f);
    std::uint16_t count = 0;
    ASSERT_EQ(usb_->ZkDataGetReq1_USB(count), 1);
    EXPECT_EQ(usb_->GetLastErrState_USB(), kOk);
    EXPECT_EQ(count, 32000);
    EXPECT_EQ(r->u16(Rec::kHeader + hdr::kTransferBytes), 32000);
    EXPECT_EQ(r->u8(Rec::kHeader + hdr::kDataKind), 'W');
    // The data reference stays 0 after the request and is set only once blocks arrive.
    EXPECT_EQ(r->u32(Rec::kDataRef), 0u);
    ASSERT_TRUE(fetchAll(*usb_, count));
    EXPECT_EQ(r->u32(Rec::kDataRef), Rec::kDataArea);
    std::vector<std::uint8_t> expected(32000);
    for (std::size_t i = 0; i < readings.size(); ++i) putU16(&expected[2 * i], static_cast<std::uint16_t>(readings[i]));
    EXPECT_EQ(dataArea(32000), expected);
    // Proves that a fault was really hit and repaired; without it the test could pass on an
    // undisturbed line.
    EXPECT_GT(line_->logger([](emulator::Logger& l) { return l.retryRequests(); }), 0u);
}

TEST_F(ZKRUSBTest, EventLogCountsReceivedEventBytes) {
    const auto prefill = recording('E', 700);
    open(LoggerConfig::hxl30m(), &prefill);
    const auto events = line_->logger([](emulator::Logger& l) { return l.events(); });
    std::uint16_t count = 0;
    ASSERT_EQ(usb_->ZkDataGetReq1_USB(count), 1);
    // 700 events of 4 bytes each.
    ASSERT_EQ(count, 2800);
    const Rec* r = usb_->GetRecvAllData_USB();
    ASSERT_EQ(usb_->ZkDataGet1_USB(1024, 0, 0), 1);
    EXPECT_EQ(r->u16(Rec::kEventBytes), 1024);
    ASSERT_TRUE(fetchAll(*usb_, count));
    // Block 0 has now been fetched twice, yet the total is 2800 and not 1024 + 2800 = 3824: a
    // repeated block must not be counted again.
    EXPECT_EQ(r->u16(Rec::kEventBytes), 2800);
    for (std::size_t i = 0; i < events.size(); ++i) ASSERT_EQ(r->u32(Rec::kDataArea + 4 * i), events[i]) << i;
}

TEST_F(ZKRUSBTest, MemoStartAndStop) {
    open(LoggerConfig::hxl30m());
    const Rec* r = usb_->GetRecvAllData_USB();
    ASSERT_EQ(usb_->ZkMemoGetAll_USB(), 1);
    for (std::size_t i = 0; i < kMemoSize; ++i) ASSERT_EQ(r->u8(Rec::kMemo + i), 0xFF);
    std::uint8_t memo[kMemoSize] = {0x2A, 0x03, 0x40, 0x43, 0xFA, 0xFF};
    ASSERT_EQ(usb_->ZkMemoSetAll_USB(memo), 1);
    ASSERT_EQ(usb_->ZkMemoGetAll_USB(), 1);
    EXPECT_EQ(std::memcmp(r->data() + Rec::kMemo, memo, kMemoSize), 0);

    // Byte 0 is the marker, bytes 1 to 4 take the logger's current time, and the rest stay zero.
    std::uint8_t field[15] = {0xF0};
    putU32(field + 1, static_cast<std::uint32_t>(line_->clock().now()));
    ASSERT_EQ(usb_->ZkDataSetStart_USB(60, "G", "UNIT-NINE", field, 0, 'H', 0, 0, 255, 0, 0, 500, 10, 0, 1, 0, 0), 1);
    // Reads the start command as the logger decoded it, so the checks below cover the whole path
    // from arguments to wire.
    const auto sent = line_->logger([](emulator::Logger& l) { return l.lastStart(); });
    ASSERT_TRUE(sent);
    EXPECT_STREQ(sent->unitName.data(), "UNIT-NIN");  // 8 characters and the zero
    EXPECT_EQ(sent->dataKind, 'H');
    EXPECT_EQ(sent->upperLimit, 500);
    EXPECT_EQ(sent->lowerLimit, 10);
    EXPECT_EQ(sent->startDelay, 1u);
    ASSERT_EQ(usb_->ZkRecStop_USB(), 1);
    EXPECT_EQ(usb_->GetLastErrState_USB(), kOk);
    EXPECT_EQ(line_->logger([](emulator::Logger& l) { return l.state(); }), emulator::Logger::State::Stopped);
}

// A start erases a full memory for over a second before the logger replies.
TEST_F(ZKRUSBTest, SlowStartOfAFullMemoryIsAccepted) {
    const auto prefill = recording('V', emulator::kReadingCapacity);
    open(LoggerConfig::hxl30m(), &prefill);
    std::uint8_t field[15] = {};
    const auto t0 = Clock::now();
    EXPECT_EQ(usb_->ZkDataSetStart_USB(60, "G", "U", field, 0, 'V', 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    // Erasing a full memory takes 1600 ms in the emulator's default configuration; the lower bound
    // shows the call really waited for it.
    EXPECT_GT(since(t0), 1s);
    EXPECT_EQ(usb_->GetLastErrState_USB(), kOk);
}

TEST_F(ZKRUSBTest, NoLoggerIsAnAbsentPort) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/zkrusb-none-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    ZKRUSB none(PortMap(dir + "/ports"));  // no entry; no such device in sysfs here
    const auto t0 = Clock::now();
    EXPECT_EQ(none.CommonMCodeGet_USB(), 0);
    EXPECT_EQ(none.GetLastErrState_USB(), kPortAbsent);
    EXPECT_LT(since(t0), 100ms);
    // Ending succeeds without a port but leaves the earlier error in place; only ClearError_USB
    // resets it.
    EXPECT_EQ(none.DllEndFunc_USB(), 1);
    EXPECT_EQ(none.GetLastErrState_USB(), kPortAbsent);
    none.ClearError_USB();
    EXPECT_EQ(none.GetLastErrState_USB(), kOk);
    std::filesystem::remove_all(dir);
}

TEST_F(ZKRUSBTest, FaultsEndWithinTheTimeOutAndTheNextCallWorks) {
    open(LoggerConfig::hxl30m());
    emulator::FaultConfig dropped;
    dropped.dropFrameEvery = 1;
    emulator::FaultConfig corrupted;
    // At 0.3 per byte even 20 bytes survive intact with a chance of only 0.7^20, about 0.0008, so
    // retries do not help.
    corrupted.corruptByte = 0.3;
    for (const auto& [faults, expected] : {std::pair{dropped, kTimeout}, std::pair{corrupted, kBadData}}) {
        line_->emu().setFaults(faults);
        const auto t0 = Clock::now();
        EXPECT_EQ(usb_->ZkHeaderGetAll_USB(), 0);
        EXPECT_EQ(usb_->GetLastErrState_USB(), expected);
        // The limit covers the whole call, including any retries inside it; 60 ms is slack for
        // scheduling.
        EXPECT_LT(since(t0), kUsbTimeout + 60ms);
        line_->emu().clearFaults();
        EXPECT_EQ(usb_->ZkHeaderGetAll_USB(), 1);
    }
}

TEST_F(ZKRUSBTest, PulledCableIsReportedAtOnceAndAReplugIsFound) {
    const auto prefill = recording('V', 4000);
    LoggerConfig cfg = LoggerConfig::hxl30m();
    cfg.pacing = true;
    cfg.usbPacingBitRate = 19200;
    // Replies 1 and 2 serve the data request and block 0; the third, block 1, breaks off after the
    // default 100 bytes.
    cfg.faults.pullCableAtReply = 3;
    open(cfg, &prefill);
    std::uint16_t count = 0;
    ASSERT_EQ(usb_->ZkDataGetReq1_USB(count), 1);
    ASSERT_EQ(usb_->ZkDataGet1_USB(1024, 0, 0), 1);
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    EXPECT_EQ(usb_->ZkDataGet1_USB(1024, 1, 0), 0);
    EXPECT_EQ(usb_->GetLastErrState_USB(), kLineDead);
    EXPECT_LT(since(t0), 2s);
    // Little CPU time means the call sleeps while waiting instead of spinning on the dead line.
    EXPECT_LT(cpuSeconds() - cpu0, 0.2);

    line_->emu().clearFaults();
    ASSERT_TRUE(line_->emu().replug());  // a new pty; the map entry follows it
    // The same object reaches the new pty and continues with block 1, without a new data request.
    EXPECT_EQ(usb_->ZkDataGet1_USB(1024, 1, 1), 1);
    EXPECT_EQ(usb_->GetLastErrState_USB(), kOk);
}

TEST_F(ZKRUSBTest, CancelEndsTheRunningCall) {
    open(LoggerConfig::hxl30m());
    emulator::FaultConfig silent;
    silent.dropFrameEvery = 1;
    line_->emu().setFaults(silent);
    std::thread canceller([this] {
        std::this_thread::sleep_for(200ms);
        usb_->CancelTransfer_USB();
    });
    const auto t0 = Clock::now();
    EXPECT_EQ(usb_->ZkMemoGetAll_USB(), 0);
    // Taken before the join, so the thread's own ending is not measured.
    const Ms took = since(t0);
    canceller.join();
    EXPECT_EQ(usb_->GetLastErrState_USB(), kCancelled);
    EXPECT_LT(took, 200ms + kCancelSlice + 60ms);
    line_->emu().clearFaults();
    // The cancel flag outlasts the cancelled call: even on a working line calls fail until it is
    // cleared.
    EXPECT_EQ(usb_->ZkMemoGetAll_USB(), 0);
    usb_->ClearCancellFlag_USB();
    EXPECT_EQ(usb_->ZkMemoGetAll_USB(), 1);
}
