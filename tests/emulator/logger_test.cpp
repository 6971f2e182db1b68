// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated logger as a device: recording over time, memory, header, memo, commands.
#include "emulator/logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace {

using emulator::Logger;
using emulator::LoggerConfig;
using emulator::ManualClock;
using loggerlink::Cmd;
using loggerlink::Frame;
namespace hdr = loggerlink::hdr;

// Tests the emulated logger in process, with no serial line and no waiting: a Fixture pairs one
// Logger with the ManualClock it reads. A test sends a start command, moves the clock with
// after(), then asks for the header or for data blocks and compares them with readings worked out
// by hand. Requests pass through Fixture::ask, which also checks that each reply belongs to its
// request. Block reads need a prepare() first, because it sets how many of the newest bytes are
// served. Expected times count from this constant, where each Fixture's clock begins.
constexpr std::int64_t kT0 = 1'715'950'000;  // 2024-05-17

// Keeps a logger, its clock and the sequence number of the last request together. Tests either go
// through the command helpers, as a client would, or reach into logger and clock directly.
struct Fixture {
    explicit Fixture(LoggerConfig c = LoggerConfig::hxl30m())
        : clock(std::make_shared<ManualClock>(kT0)), logger(c, clock) {}

    // Sends one request and returns the reply, refused or not, so callers look at the status
    // themselves. The reply must repeat the sequence number and carry the command code with the
    // reply bit set.
    Frame ask(Cmd cmd, std::vector<std::uint8_t> payload = {}) {
        Frame f;
        f.seq = ++seq;
        f.cmd = static_cast<std::uint8_t>(cmd);
        f.payload = std::move(payload);
        auto r = logger.handle(f);
        EXPECT_TRUE(r.has_value());
        EXPECT_EQ(r->seq, f.seq);
        EXPECT_EQ(r->cmd, f.cmd | loggerlink::kReplyBit);
        return *r;
    }
    // Builds a start request whose start field and startDelay name the same moment, counted from
    // the clock as it stands now. Moving the clock between this call and start() would make the
    // two disagree.
    loggerlink::StartCommand command(char kind, std::uint16_t interval, std::uint8_t mode,
                                     std::uint32_t delay = 1, std::uint8_t method = 0) {
        loggerlink::StartCommand c;
        c.interval = interval;
        // Writes at most eight characters and a terminating zero into the nine-byte name.
        std::snprintf(c.groupName.data(), 9, "%s", "GRP");
        std::snprintf(c.unitName.data(), 9, "%s", "UNIT-7");
        c.startField[0] = 0xF0;
        loggerlink::putU32(&c.startField[1], static_cast<std::uint32_t>(clock->now() + delay));
        c.dataKind = static_cast<std::uint8_t>(kind);
        c.startMethod = method;
        c.recMode = mode;
        c.preheat = 255;
        c.startDelay = delay;
        return c;
    }
    std::uint8_t start(const loggerlink::StartCommand& c) {
        return ask(Cmd::StartRec, loggerlink::encodeStartCommand(c)).status;
    }
    emulator::Header header() {
        const Frame r = ask(Cmd::HeaderGet);
        emulator::Header h{};
        EXPECT_EQ(r.payload.size(), h.size());
        // Copies no more than both sides hold, so a reply of the wrong size fails the check above
        // without running past either buffer.
        std::copy_n(r.payload.begin(), std::min(r.payload.size(), h.size()), h.begin());
        return h;
    }
    // Prepares a transfer and returns the number of bytes granted, which can be less than asked
    // for. The reply carries that number in four bytes, followed by a whole header.
    std::uint32_t prepare(std::uint32_t bytes) {
        std::vector<std::uint8_t> p(4);
        loggerlink::putU32(p.data(), bytes);
        const Frame r = ask(Cmd::InitTransfer, p);
        EXPECT_EQ(r.status, loggerlink::kStatusOk);
        EXPECT_EQ(r.payload.size(), 4 + hdr::kSize);
        const std::uint32_t granted = loggerlink::getU32(r.payload.data());
        // The header field has only 16 bits, so it is compared with the low half of the granted
        // number.
        EXPECT_EQ(loggerlink::getU16(r.payload.data() + 4 + hdr::kTransferBytes), granted & 0xFFFF);
        return granted;
    }
    // A served block comes back as two bytes with its index, then the data, so readings begin at
    // payload offset 2.
    Frame dataBlock(std::uint16_t index, std::uint16_t size) {
        return ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({index, size, 0}));
    }
    void after(std::int64_t seconds) { clock->advance(seconds); }

    // Must stay declared before logger: members are built in the order of declaration, and the
    // logger is given this clock.
    std::shared_ptr<ManualClock> clock;
    Logger logger;
    std::uint8_t seq = 0;
};

std::uint16_t u16(const emulator::Header& h, std::size_t off) { return loggerlink::getU16(&h[off]); }
std::uint32_t u32(const emulator::Header& h, std::size_t off) { return loggerlink::getU32(&h[off]); }

TEST(EmulatorLogger, IdentificationFollowsTheCommandSets) {
    struct Case {
        const char* name;
        LoggerConfig config;
        bool older, newer;
    };
    LoggerConfig newerOnly = LoggerConfig::hxl30m();
    // Differs from the 30M in nothing but the command sets, so a change in its answers comes from
    // this setting.
    newerOnly.commandSets = emulator::CommandSets::Newer;
    const Case cases[] = {
        {"HXL-30M", LoggerConfig::hxl30m(), true, true},
        {"HXL-30", LoggerConfig::hxl30(), true, false},
        {"newer only", newerOnly, false, true},
        {"class 1", LoggerConfig::forModel(0x50F0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.config);
        const Frame machine = f.ask(Cmd::MachineCode);
        const Frame model = f.ask(Cmd::ModelCode);
        const Frame family = f.ask(Cmd::FamilyBytes);
        // A command outside the model's sets still gets a reply, with the status for an unknown
        // command; it is not met with silence.
        EXPECT_EQ(machine.status, c.older ? loggerlink::kStatusOk : loggerlink::kStatusUnknownCommand);
        EXPECT_EQ(model.status, c.newer ? loggerlink::kStatusOk : loggerlink::kStatusUnknownCommand);
        EXPECT_EQ(family.status, model.status);
        if (c.older) {
            EXPECT_EQ(loggerlink::getU16(machine.payload.data()), c.config.machineCode);
        }
        if (c.newer) {
            EXPECT_EQ(loggerlink::getU16(model.payload.data()), c.config.modelCode);
            EXPECT_EQ(family.payload, std::vector<std::uint8_t>(c.config.familyBytes.begin(), c.config.familyBytes.end()));
        }
        // Common commands answer whatever the sets; an unknown code never does.
        EXPECT_EQ(f.ask(Cmd::HeaderGet).status, loggerlink::kStatusOk);
        EXPECT_EQ(f.ask(static_cast<Cmd>(0x30)).status, loggerlink::kStatusUnknownCommand);
    }
    EXPECT_EQ(LoggerConfig::hxl30m().familyBytes, (std::array<std::uint8_t, 2>{')', 4}));
    EXPECT_EQ(LoggerConfig::hxl30().familyBytes, (std::array<std::uint8_t, 2>{'&', 4}));
}

TEST(EmulatorLogger, RecordsAtTheIntervalWithAConsistentHeader) {
    Fixture f;
    ASSERT_EQ(f.start(f.command('V', 10, 0x80)), loggerlink::kStatusOk);
    emulator::Header h = f.header();
    // The clock has not moved since the start and the first reading is due one second later, so
    // nothing is recorded yet.
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 0);
    EXPECT_EQ(h[hdr::kStartTime], 0xF0);
    EXPECT_EQ(u32(h, hdr::kStartTime + 1), kT0 + 1);  // immediate start: delay 1
    EXPECT_EQ(h[hdr::kSeriesCode], 'X');
    EXPECT_STREQ(reinterpret_cast<const char*>(&h[hdr::kGroupName]), "GRP");
    EXPECT_STREQ(reinterpret_cast<const char*>(&h[hdr::kUnitName]), "UNIT-7");

    f.after(1 + 10 * 99 + 7);  // readings at t0+1, +11, ... : 100 taken, the last 7 s ago
    h = f.header();
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 200);
    EXPECT_EQ(u32(h, hdr::kElapsed), 7u);
    EXPECT_EQ(u16(h, hdr::kInterval), 10);
    EXPECT_EQ(h[hdr::kDataKind], 'V');
    EXPECT_EQ(h[hdr::kRecMode], 0x80);
    EXPECT_EQ(h[hdr::kStartMethod], 0);
    // The first reading's time, as the download works it out, is the start-time field.
    const std::int64_t firstReading = f.clock->now() - (u16(h, hdr::kRecordedBytes) / 2 - 1) * 10 -
                                      static_cast<std::int64_t>(u32(h, hdr::kElapsed));
    // The clock stands at t0 + 998. Going back 99 intervals of 10 seconds and the 7 seconds since
    // the last reading gives t0 + 1, the start time that was sent.
    EXPECT_EQ(firstReading, u32(h, hdr::kStartTime + 1));

    // Voltage readings look like a signal, not a constant.
    const auto r = f.logger.readings();
    ASSERT_EQ(r.size(), 100u);
    EXPECT_NE(*std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()));
    for (auto v : r) EXPECT_TRUE(v > 1000 && v < 6000) << v;
}

TEST(EmulatorLogger, OneTimeStopsWhenFullEndlessKeepsTheNewest) {
    Fixture once;
    // Mode 0x80 records once and stops when the memory is full; mode 0, used further down, goes on
    // and overwrites the oldest readings.
    once.start(once.command('V', 1, 0x80));
    once.after(20000);
    emulator::Header h = once.header();
    // The memory holds 16000 readings of two bytes. At one a second from t0 + 1, the last one that
    // fits is taken at t0 + 16000.
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 32000);
    EXPECT_EQ(once.logger.state(), Logger::State::Full);
    EXPECT_EQ(u32(h, hdr::kElapsed), 20000u - 16000u);  // last reading at t0 + 16000
    const auto full = once.logger.readings();
    once.after(500);
    EXPECT_EQ(once.logger.readings().size(), 16000u);
    once.header();
    // More time and another header request must not change a full one-time recording.
    EXPECT_EQ(once.logger.readings(), full);

    Fixture endless;
    endless.start(endless.command('V', 1, 0));
    endless.after(16000);  // exactly full
    endless.header();
    const auto before = endless.logger.readings();
    ASSERT_EQ(before.size(), 16000u);
    endless.after(500);
    h = endless.header();
    EXPECT_EQ(endless.logger.state(), Logger::State::Recording);
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 32000);
    const auto after = endless.logger.readings();
    ASSERT_EQ(after.size(), 16000u);
    // 500 new readings push out the 500 oldest, so what was at index 500 is now first and 15500
    // old readings remain in their order.
    EXPECT_TRUE(std::equal(before.begin() + 500, before.end(), after.begin()));
}

TEST(EmulatorLogger, TransferServesTheNewestReadingsOldestFirst) {
    Fixture f;
    EXPECT_EQ(f.dataBlock(0, 1024).status, loggerlink::kStatusNotReady);
    f.start(f.command('v', 60, 0));
    // The first reading is at t0 + 1 and the 3000th at t0 + 179941; the clock stops 29 seconds
    // after it, before another is due.
    f.after(60 * 2999 + 30);  // 3000 readings
    const std::uint32_t granted = f.prepare(200);
    ASSERT_EQ(granted, 200u);
    const auto all = f.logger.readings();
    const Frame b = f.dataBlock(0, 200);
    ASSERT_EQ(b.status, loggerlink::kStatusOk);
    ASSERT_EQ(b.payload.size(), 2u + 200u);
    // The 200 bytes granted are the newest 100 of 3000 readings, so entry 0 of the block is
    // reading 2900.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(static_cast<std::int16_t>(loggerlink::getU16(&b.payload[2 + 2 * i])), all[all.size() - 100 + i]);
    // Block 1 would begin at byte 1024, beyond the 200 that were prepared.
    EXPECT_EQ(f.dataBlock(1, 1024).status, loggerlink::kStatusNoData);

    // 0 and more than is recorded both mean everything; block i is bytes 1024 * i on.
    EXPECT_EQ(f.prepare(1'000'000), 6000u);
    EXPECT_EQ(f.prepare(0), 6000u);
    EXPECT_EQ(u16(f.header(), hdr::kTransferBytes), 6000);
    // Five full blocks cover 5120 of the 6000 bytes, which leaves 880 for the last one. It begins
    // at reading 2560, that is 5 * 512.
    const Frame last = f.dataBlock(5, 6000 % 1024);
    ASSERT_EQ(last.payload.size(), 2u + 6000 % 1024);
    EXPECT_EQ(loggerlink::getU16(last.payload.data()), 5);
    EXPECT_EQ(static_cast<std::int16_t>(loggerlink::getU16(&last.payload[2])), all[5 * 512]);
    // A block size must lie between 1 and 1024.
    EXPECT_EQ(f.dataBlock(0, 0).status, loggerlink::kStatusBadRequest);
    EXPECT_EQ(f.dataBlock(0, 1025).status, loggerlink::kStatusBadRequest);
}

TEST(EmulatorLogger, ProgrammedStartWaitsForItsTime) {
    Fixture f;
    ASSERT_EQ(f.start(f.command('H', 60, 0x80, 3600, 1)), loggerlink::kStatusOk);
    // One second before the start time, so the logger must still be waiting.
    f.after(3599);
    emulator::Header h = f.header();
    EXPECT_EQ(f.logger.state(), Logger::State::Waiting);
    EXPECT_EQ(h[hdr::kStartMethod], 1);
    EXPECT_EQ(u32(h, hdr::kStartTime + 1), kT0 + 3600);
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 0);
    EXPECT_EQ(u32(h, hdr::kElapsed), 0u);

    // A pulse reading counts the interval that ends at its time: the first comes one
    // interval after the start.
    f.after(1 + 60 * 10 + 5);
    h = f.header();
    // The start is at t0 + 3600 and the clock now at t0 + 4205. Readings ended at 3660, 3720 and
    // so on to 4200: ten of them, the last 5 seconds ago.
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 20);
    EXPECT_EQ(u32(h, hdr::kElapsed), 5u);
    const auto r = f.logger.readings();
    const std::int64_t sum = std::accumulate(r.begin(), r.end(), std::int64_t{0});
    // The header keeps the pulse total in three pieces: the low 16 bits together, the two upper
    // bytes each at its own offset.
    const std::uint32_t total = u16(h, hdr::kValueLow) | (h[hdr::kValueByte2] << 16) | (h[hdr::kValueByte3] << 24);
    EXPECT_EQ(total, sum);
    // Without this, a logger that counted no pulses would pass the comparison above with zero on
    // both sides.
    EXPECT_GT(sum, 0);
}

TEST(EmulatorLogger, EventLogIsNewestFirstWithKindBits) {
    Fixture f;
    ASSERT_EQ(f.start(f.command('E', 1, 0)), loggerlink::kStatusOk);
    f.after(6 * 3600);
    const emulator::Header h = f.header();
    EXPECT_EQ(h[hdr::kDataKind], 'E');
    const std::int64_t elapsed = u32(h, hdr::kElapsed);
    // For events, elapsed counts from the start of the recording and not from the last entry. The
    // start came one second after t0, hence the minus one.
    EXPECT_EQ(elapsed, 6 * 3600 - 1);  // since the recording started
    const std::int64_t base = f.clock->now() - elapsed;

    const std::uint32_t granted = f.prepare(0);
    ASSERT_EQ(granted, u16(h, hdr::kRecordedBytes));
    ASSERT_GT(granted, 4u * 300);  // several hundred pulses in six hours, more than one block
    std::vector<std::uint32_t> entries;
    // The extra 4 bytes make the loop ask for the block that would hold the closing zero. With
    // 2048 bytes granted it still asks for block 2, and having no data there ends the loop as
    // well.
    for (std::uint16_t i = 0; i * 1024u < granted + 4; ++i) {
        const Frame b = f.ask(Cmd::EventBlock, loggerlink::encodeEventBlockRequest(i, 0));
        if (b.status == loggerlink::kStatusNoData) break;
        // Event blocks come at full length; the space behind the oldest entry is filled with
        // zeros.
        ASSERT_EQ(b.payload.size(), 2u + 1024u);
        for (std::size_t k = 0; k < 256; ++k) entries.push_back(loggerlink::getU32(&b.payload[2 + 4 * k]));
    }
    // A zero entry ends the list. It cannot be mistaken for an event, since the loop below checks
    // that each event has a kind bit set even when its time is 0.
    const auto end = std::find(entries.begin(), entries.end(), 0u);
    ASSERT_EQ(static_cast<std::size_t>(end - entries.begin()), granted / 4);
    std::int64_t later = f.clock->now();
    for (auto it = entries.begin(); it != end; ++it) {
        // The lower 30 bits are seconds since the recording started, the upper two the kind of
        // event.
        const std::int64_t t = base + (*it & 0x3FFFFFFF);
        EXPECT_LE(t, later);
        EXPECT_GE(t, base);
        EXPECT_NE(*it >> 30, 0u);
        later = t;
    }
    // The plain block command serves an event recording too: two bytes of index and the 8 asked
    // for.
    EXPECT_EQ(f.ask(Cmd::DataBlock, loggerlink::encodeDataBlockRequest({0, 8, 0})).payload.size(), 10u);
}

TEST(EmulatorLogger, StartErasesAndRefusesWhatTheModelCannotDo) {
    Fixture f;
    emulator::Prefill p;
    p.readings = 5000;
    f.logger.prefill(p);
    EXPECT_EQ(u16(f.header(), hdr::kRecordedBytes), 10000);
    // Leaves a transfer prepared, so that the start below has one to discard.
    f.prepare(0);

    EXPECT_EQ(f.start(f.command('V', 7, 0)), loggerlink::kStatusBadRequest);  // not an interval
    EXPECT_EQ(u16(f.header(), hdr::kRecordedBytes), 10000);                   // nothing erased
    EXPECT_EQ(f.start(f.command('W', 60, 0)), loggerlink::kStatusOk);
    EXPECT_EQ(u16(f.header(), hdr::kRecordedBytes), 0);
    EXPECT_EQ(f.dataBlock(0, 2).status, loggerlink::kStatusNotReady);  // old transfer gone
    EXPECT_EQ(f.header()[hdr::kDataKind], 'W');
    EXPECT_EQ(static_cast<std::int16_t>(u16(f.header(), hdr::kMoistureFactor)), 936);  // memo never written

    Fixture old(LoggerConfig::hxl30());
    // The same kind of data that the 30M accepted above is refused by the 30.
    auto c = old.command('W', 60, 0);
    EXPECT_EQ(old.start(c), loggerlink::kStatusBadRequest);
    c = old.command('V', 60, 0);
    c.preheat = 10;
    EXPECT_EQ(old.start(c), loggerlink::kStatusOk);
    EXPECT_EQ(old.header()[hdr::kPreheat], 255);  // no preheat function
    EXPECT_EQ(old.header()[hdr::kSeriesCode], 'T');
}

TEST(EmulatorLogger, StopKeepsDataAndTheLimitsAndWirelessByte) {
    Fixture f;
    auto c = f.command('V', 5, 0);
    c.upperLimit = 31384;
    c.lowerLimit = 1384;
    c.wirelessForbidden = 1;
    c.preheat = 20;
    f.start(c);
    // Readings at 1, 6 and so on to 46 seconds make ten, the last at the very moment of the stop.
    f.after(1 + 5 * 9);
    EXPECT_EQ(f.ask(Cmd::StopRec).status, loggerlink::kStatusOk);
    f.after(3600);
    const emulator::Header h = f.header();
    EXPECT_EQ(f.logger.state(), Logger::State::Stopped);
    EXPECT_EQ(u16(h, hdr::kRecordedBytes), 20);
    // Elapsed goes on growing after the stop, so the time of the last reading can still be worked
    // out from the header.
    EXPECT_EQ(u32(h, hdr::kElapsed), 3600u);
    EXPECT_EQ(u16(h, hdr::kUpperLimit), 31384);
    EXPECT_EQ(u16(h, hdr::kLowerLimit), 1384);
    EXPECT_EQ(h[hdr::kWireless], 1);
    EXPECT_EQ(h[hdr::kPreheat], 20);
    ASSERT_TRUE(f.logger.lastStart());
    EXPECT_EQ(*f.logger.lastStart(), c);
}

TEST(EmulatorLogger, MemoIsBlankUntilWritten) {
    Fixture f;
    Frame r = f.ask(Cmd::MemoGet);
    EXPECT_EQ(r.payload, std::vector<std::uint8_t>(64, 0xFF));
    std::vector<std::uint8_t> memo(64);
    std::iota(memo.begin(), memo.end(), 0);
    EXPECT_EQ(f.ask(Cmd::MemoSet, memo).status, loggerlink::kStatusOk);
    EXPECT_EQ(f.ask(Cmd::MemoGet).payload, memo);
    // A memo of the wrong length is refused as a whole, and the one written before must survive
    // it.
    EXPECT_EQ(f.ask(Cmd::MemoSet, std::vector<std::uint8_t>(12)).status, loggerlink::kStatusBadRequest);
    EXPECT_EQ(f.ask(Cmd::MemoGet).payload, memo);
}

TEST(EmulatorLogger, BatteryCounterGrowsWithUse) {
    Fixture idle, busy;
    auto c = busy.command('V', 1, 0);
    c.preheat = 5;
    busy.start(c);
    // Read from the idle logger alone and used for both, as the two are made alike and their
    // clocks have not moved.
    const std::uint32_t start = u32(idle.header(), hdr::kBattery);
    idle.after(86400);
    busy.after(86400);
    const std::uint32_t idleUse = u32(idle.header(), hdr::kBattery) - start;
    const std::uint32_t busyUse = u32(busy.header(), hdr::kBattery) - start;
    EXPECT_GT(idleUse, 0u);
    // The busy logger takes a reading every second with preheat on. Its mode is endless, so it
    // keeps working for the whole day.
    EXPECT_GT(busyUse, 10 * idleUse);
}

TEST(EmulatorLogger, PrefillGivesRecordingsOfEveryMode) {
    struct Case {
        char kind;
        std::uint8_t mode;
        std::uint32_t readings;
        bool recording;
        std::uint16_t recorded;
        Logger::State state;
    };
    // The memory holds 32000 bytes. A reading takes two, so 20000 readings are cut to 16000; an
    // event takes four, so 150 make 600 bytes and 9000 would need 36000. Only the one-time mode
    // ends up Full, the endless one goes on recording.
    const Case cases[] = {
        {'V', 0, 20000, true, 32000, Logger::State::Recording},
        {'V', 0x80, 20000, true, 32000, Logger::State::Full},
        {'W', 0x80, 1200, true, 2400, Logger::State::Recording},
        {'L', 0, 300, false, 600, Logger::State::Stopped},
        {'E', 0, 150, true, 600, Logger::State::Recording},
        {'E', 0x80, 9000, true, 32000, Logger::State::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(c.readings));
        Fixture f;
        const std::uint32_t battery = f.logger.battery();
        emulator::Prefill p;
        p.dataKind = c.kind;
        p.recMode = c.mode;
        p.readings = c.readings;
        p.recording = c.recording;
        p.interval = 30;
        f.logger.prefill(p);
        // Prefilling only invents a past recording and must not be charged to the battery.
        EXPECT_EQ(f.logger.battery(), battery);
        EXPECT_EQ(f.logger.state(), c.state);
        const emulator::Header h = f.header();
        EXPECT_EQ(u16(h, hdr::kRecordedBytes), c.recorded);
        EXPECT_EQ(h[hdr::kRecMode], c.mode);
        // Events are left out because their elapsed time counts from the start, and full
        // recordings because they may have ended long ago. For the others the last reading is less
        // than one interval old.
        if (c.kind != 'E' && c.state != Logger::State::Full) {
            EXPECT_LT(u32(h, hdr::kElapsed), 30u);
        }
    }
}

TEST(EmulatorLogger, StateFileKeepsTheLoggerAndRefusesDamage) {
    const auto dir = std::filesystem::temp_directory_path() / ("hxl-emu-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "logger.state").string();

    Fixture a;
    a.start(a.command('H', 10, 0));
    a.after(1 + 10 * 499);
    a.ask(Cmd::MemoSet, std::vector<std::uint8_t>(64, 0x11));
    a.header();
    std::string error;
    ASSERT_TRUE(a.logger.save(path, &error)) << error;

    Fixture b;
    // The clock has to be set before loading, so that both loggers stand at the same moment and
    // their headers can be compared whole.
    b.clock->set(a.clock->now());
    ASSERT_TRUE(b.logger.load(path, &error)) << error;
    EXPECT_EQ(b.logger.readings(), a.logger.readings());
    EXPECT_EQ(b.header(), a.header());
    EXPECT_EQ(b.logger.memo(), a.logger.memo());
    a.after(100);  // both go on recording alike
    b.after(100);
    EXPECT_EQ(b.header(), a.header());
    // Pulse readings come at the end of each interval, the first at t0 + 11. By t0 + 5091 there
    // are 509, two bytes each.
    EXPECT_EQ(u16(b.header(), hdr::kRecordedBytes), 1018);

    // One flipped byte: refused with a reason, the logger untouched.
    {
        // Opened for reading and writing so that the file keeps its content and only the byte at
        // 200 is replaced. The block closes the stream before the file is loaded again.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(200);
        file.put('\x5A');
    }
    Fixture c;
    EXPECT_FALSE(c.logger.load(path, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // A fresh logger is idle; a load that fails must not leave it with part of the recording.
    EXPECT_EQ(c.logger.state(), Logger::State::Idle);
    std::ofstream(path, std::ios::trunc) << "not a logger";
    EXPECT_FALSE(c.logger.load(path, &error));
    EXPECT_FALSE(c.logger.load((dir / "missing").string(), &error));
    std::filesystem::remove_all(dir);
}

TEST(EmulatorLogger, DigitStartFieldIsLocalTime) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    LoggerConfig cfg;
    // In this form the header carries the start time as 14 digits of text, although the command
    // sent its start field in the other form. The logger writes the text itself from the moment of
    // the start.
    cfg.startFieldForm = emulator::StartFieldForm::Digits;
    Fixture f(cfg);
    f.start(f.command('V', 60, 0, 1));
    const emulator::Header h = f.header();
    // kT0 + 1 = 2024-05-17 12:46:41 UTC, 14:46:41 in Berlin (summer time).
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[hdr::kStartTime]), 14), "20240517144641");
    // The field has 15 bytes, so one zero follows the digits.
    EXPECT_EQ(h[hdr::kStartTime + 14], 0);
}

TEST(EmulatorLogger, DamagedHeaderBytesGoOutWithEveryHeaderUntilRepaired) {
    Fixture f;
    f.logger.prefill({});
    // The interval takes two bytes, so both are overwritten to make it read as 0.
    f.logger.damageHeader(hdr::kInterval, 0);
    f.logger.damageHeader(hdr::kInterval + 1, 0);
    f.logger.damageHeader(500, 7);  // beyond the header: ignored
    EXPECT_EQ(u16(f.header(), hdr::kInterval), 0);
    f.prepare(0);
    // Preparing a transfer must not bring the true interval back into the header.
    EXPECT_EQ(u16(f.header(), hdr::kInterval), 0);
    EXPECT_EQ(f.logger.settings().interval, 60);  // the logger itself records on
    f.logger.repairHeader();
    EXPECT_EQ(u16(f.header(), hdr::kInterval), 60);
}

}  // namespace
