// SPDX-License-Identifier: GPL-3.0-or-later
// The download procedure against emulated loggers over both links: what the logger was
// asked, what the display showed, what the record holds afterwards and what the
// document's channel makes of it.
#include "engine/download/download_procedure.h"

#include "engine/device/code_tables.h"
#include "engine/device/connection.h"
#include "engine/device/local_time_zone.h"
#include "engine/device/message_recorder.h"
#include "engine/device/settings_record.h"
#include "engine/device/start_time.h"
#include "engine/download/channel_record.h"
#include "engine/download/downloaded_data.h"
#include "engine/download/download_texts.h"
#include "engine/download/header_texts.h"
#include "engine/platform/messages.h"
#include "engine/download/recording_display.h"
#include "engine/download/scripted_chooser.h"
#include "support/scoped_config.h"

#include <cfileovs/ovs_file.h>
#include <emulator/logger_clock.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/errors.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <memory>
#include <ostream>

using namespace download;
using device::StepResult;
using loggerlink::Cmd;
using namespace std::chrono_literals;

namespace device {
void PrintTo(StepResult result, std::ostream* os) { *os << static_cast<int>(result); }
}  // namespace device

namespace {

enum class Link { Serial, Usb };
void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Usb ? "USB" : "serial"); }
std::string LinkName(const ::testing::TestParamInfo<Link>& info) { return info.param == Link::Usb ? "Usb" : "Serial"; }

constexpr std::time_t kNow = 1'715'950'000;  // 2024-05-17 14:53:20 in Central Europe (summer time)

std::string ZeroPadded(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &tm));
}

// A one-time recording of 2000 voltage readings, 60 s apart.
emulator::Prefill Voltage(std::uint32_t readings = 2000, std::uint16_t interval = 60,
                          std::uint8_t mode = device::kOneTime) {
    emulator::Prefill p;
    p.dataKind = 'V';
    p.recMode = mode;
    p.interval = interval;
    p.readings = readings;
    return p;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
        com.DllInitFunc(1, 19200);
    }

    emulator::PtyEmulator& attach(Link link, std::optional<emulator::Prefill> prefill,
                                  emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        link_ = link;
        cfg.usb = link == Link::Usb;
        emulator::Logger logger(cfg, loggerClock);
        if (prefill) logger.prefill(*prefill);
        emu = std::make_unique<emulator::PtyEmulator>(std::move(logger));
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, link == Link::Usb ? "USB" : "COM1"));
        return *emu;
    }
    StepResult run(std::uint32_t range, int dateFormat = 0) {
        const DownloadEnv env{display, dateFormat, clock, state};
        return link_ == Link::Usb ? RunUsbDownload(usb, range, cancel, env) : RunSerialDownload(com, range, cancel, env);
    }

    device::HeaderView header() {
        return link_ == Link::Usb ? device::HeaderView(device::UsbHeader(*usb.GetRecvAllData_USB()))
                                  : device::HeaderView(device::SerialHeader(*com.GetRecvAllData()));
    }
    // As the save builds it, with the start the download kept.
    ChannelRecord channel() {
        ChannelRecord c;
        const std::optional<std::int32_t> start = state.sampledStartTime();
        const bool built = link_ == Link::Usb ? BuildChannelFromUsb(c, *usb.GetRecvAllData_USB(), start)
                                              : BuildChannelFromSerial(c, *com.GetRecvAllData(), start);
        EXPECT_TRUE(built);
        return c;
    }
    // Event bytes as the record counts them after the procedure.
    std::uint32_t eventBytes() {
        return link_ == Link::Usb ? usb.GetRecvAllData_USB()->u16(loggerlink::PC_GET_DATA_ALL_USB::kEventBytes)
                                  : com.GetRecvAllData()->u32(loggerlink::SerialReplyRecord::kRecvBytes);
    }

    unsigned requests(Cmd cmd) {
        return emu->withLogger([cmd](auto& l) { return l.requestCount(cmd); });
    }
    // Block requests of either kind: the serial library asks for event blocks apart.
    unsigned blockRequests() { return requests(Cmd::DataBlock) + requests(Cmd::EventBlock); }
    unsigned retries() {
        return emu->withLogger([](auto& l) { return l.retryRequests(); });
    }
    std::vector<std::int16_t> loggerReadings() {
        return emu->withLogger([](auto& l) { return l.readings(); });
    }
    std::int64_t loggerStart() {
        return emu->withLogger([](auto& l) { return l.startTime(); });
    }
    // Replies to block requests go missing from now on.
    void dropBlockReplies() {
        emulator::FaultConfig f;
        f.dropFrame = 1.0;
        f.only = {Cmd::DataBlock, Cmd::EventBlock};
        emu->setFaults(f);
    }

    LocalTimeZone zone{kCentralEurope};
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::shared_ptr<emulator::ManualClock> loggerClock = std::make_shared<emulator::ManualClock>(kNow);
    platform::TestClock clock{kNow};
    std::unique_ptr<emulator::PtyEmulator> emu;
    ZKRCom com{map};
    ZKRUSB usb{map};
    RecordingDisplay display;
    DownloadState state;
    device::CancelEvent cancel;
    Link link_ = Link::Serial;
};

class EitherLink : public DownloadTest, public ::testing::WithParamInterface<Link> {};
INSTANTIATE_TEST_SUITE_P(Links, EitherLink, ::testing::Values(Link::Serial, Link::Usb), LinkName);

// ---- sampled data ----

TEST_P(EitherLink, RangeBecomesBlocksWithProgressAndCounts) {
    struct Case {
        std::uint16_t bytes;
        std::vector<std::string> afterHeader;
    };
    attach(GetParam(), Voltage());
    const std::vector<std::int16_t> all = loggerReadings();
    for (const Case& c : {
             Case{120, {"progress 1000", "count 60 / 60 Data"}},
             Case{1024, {"progress 1000", "count 512 / 512 Data"}},
             Case{2050,
                  {"progress 333", "count 512 / 1025 Data", "progress 666", "count 1024 / 1025 Data",
                   "progress 1000", "count 1025 / 1025 Data"}},
         }) {
        SCOPED_TRACE(c.bytes);
        display.clear();
        const unsigned before = blockRequests();
        // The range asks for exactly that many readings, 60 s each.
        ASSERT_EQ(run(c.bytes / 2 * 60), StepResult::Done);
        std::vector<std::string> expected{"header", "range 0-1000"};
        expected.insert(expected.end(), c.afterHeader.begin(), c.afterHeader.end());
        EXPECT_EQ(display.calls(), expected);
        EXPECT_EQ(blockRequests() - before, c.afterHeader.size() / 2);

        // The newest readings, and the start moved on to the first of them.
        const ChannelRecord ch = channel();
        EXPECT_EQ(ch.values, std::vector<std::int16_t>(all.end() - c.bytes / 2, all.end()));
        EXPECT_EQ(ch.startTime, loggerStart() + 60 * (2000 - c.bytes / 2));
    }
    EXPECT_EQ(retries(), 0u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_P(EitherLink, AllDataAndARangeBeyondTheRecording) {
    attach(GetParam(), Voltage());
    ASSERT_EQ(run(0), StepResult::Done);
    EXPECT_EQ(display.progress(), (std::vector<std::string>{"250", "500", "750", "1000"}));
    EXPECT_EQ(display.counts().back(), "2000 / 2000 Data");
    EXPECT_EQ(channel().values, loggerReadings());
    // Rewritten in the digit form, the start itself unchanged.
    EXPECT_NE(header().startField()[0], device::kTimeValueForm);
    EXPECT_EQ(channel().startTime, loggerStart());

    // Three days at 60 s ask for 8640 bytes; the logger sends the 4000 it has, and the
    // field keeps the start of the recording as the logger gave it.
    display.clear();
    ASSERT_EQ(run(3 * 86400), StepResult::Done);
    EXPECT_EQ(display.counts().back(), "2000 / 2000 Data");
    EXPECT_EQ(header().startField()[0], device::kTimeValueForm);
    EXPECT_EQ(channel().startTime, loggerStart());
    EXPECT_EQ(channel().values.size(), 2000u);
}

TEST_P(EitherLink, FilledEndlessMemoryStartsAtItsOldestReading) {
    // 20000 readings, 10 s apart: the first 4000 were overwritten.
    attach(GetParam(), Voltage(20000, 10, device::kEndless));
    ASSERT_EQ(run(0), StepResult::Done);
    EXPECT_EQ(display.progress().size(), 32u);
    ChannelRecord ch = channel();
    EXPECT_EQ(ch.values, loggerReadings());
    EXPECT_EQ(ch.startTime, loggerStart() + 4000 * 10);
    EXPECT_EQ(display.header().startDateTime, TimeDisplayText(ch.startTime, 0));
    EXPECT_EQ(display.header().recordingMode, "Endless");

    // The last ten minutes: the start of the sixty values sent.
    ASSERT_EQ(run(600), StepResult::Done);
    ch = channel();
    EXPECT_EQ(ch.values.size(), 60u);
    EXPECT_EQ(ch.startTime, loggerStart() + (20000 - 60) * 10);
}

TEST_P(EitherLink, DigitsThatNameNoTimeAreShownAsTheyStand) {
    attach(GetParam(), Voltage());
    const char digits[] = "19600101000000";
    emu->withLogger([&](emulator::Logger& l) {
        for (std::size_t i = 0; i < device::kDigitFormLength; ++i)
            l.damageHeader(loggerlink::hdr::kStartTime + i, static_cast<std::uint8_t>(digits[i]));
    });
    for (std::uint32_t range : {0u, 600u}) {
        SCOPED_TRACE(range);
        ASSERT_EQ(run(range), StepResult::Done);
        EXPECT_EQ(display.header().startDateTime, "01/01/1960 00:00'00");
        EXPECT_EQ(channel().startTime, -1);  // the file's "no start"
    }
}

TEST_P(EitherLink, IntervalZeroIsBrokenHardware) {
    attach(GetParam(), Voltage());
    emu->withLogger([](auto& l) {
        l.damageHeader(loggerlink::hdr::kInterval, 0);
        l.damageHeader(loggerlink::hdr::kInterval + 1, 0);
    });
    EXPECT_EQ(run(3600), StepResult::CommFailed);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kHardwareDataBroken)});
    EXPECT_EQ(requests(Cmd::InitTransfer), 0u);
    EXPECT_TRUE(display.calls().empty());
}

TEST_P(EitherLink, NoRecordedData) {
    attach(GetParam(), std::nullopt);  // never started
    EXPECT_EQ(run(0), StepResult::NoData);
    EXPECT_EQ(run(3600), StepResult::NoData);
    EXPECT_EQ(blockRequests(), 0u);
    EXPECT_TRUE(display.calls().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_P(EitherLink, NoLoggerOrNoPreparationFailsWithoutAMessage) {
    link_ = GetParam();
    EXPECT_EQ(run(0), StepResult::CommFailed);  // nothing on the port

    attach(GetParam(), Voltage());
    emulator::FaultConfig f;
    f.dropFrame = 1.0;
    f.only = {Cmd::InitTransfer};
    emu->setFaults(f);
    EXPECT_EQ(run(0), StepResult::CommFailed);
    EXPECT_EQ(requests(Cmd::HeaderGet), 1u);
    EXPECT_TRUE(display.calls().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// ---- event logs ----

class EventLog : public DownloadTest, public ::testing::WithParamInterface<Link> {
protected:
    // 600 events: 2400 bytes, three blocks, the last one ended by a 0 entry.
    void SetUp() override {
        DownloadTest::SetUp();
        emulator::Prefill p;
        p.dataKind = 'E';
        p.readings = 600;
        attach(GetParam(), p);
        entries = emu->withLogger([](auto& l) { return l.events(); });
        base = static_cast<std::int32_t>(loggerStart());
    }
    std::int64_t timeOf(std::size_t n) const { return base + (entries[n] & 0x3FFFFFFF); }

    std::vector<std::uint32_t> entries;  // newest first
    std::int32_t base = 0;
};
INSTANTIATE_TEST_SUITE_P(Links, EventLog, ::testing::Values(Link::Serial, Link::Usb), LinkName);

TEST_P(EventLog, RangeStopsWithinTheBlockOfTheFirstOlderEntry) {
    ASSERT_EQ(entries.size(), 600u);
    // Entry 299 is the oldest within the range, in block 1.
    const std::uint32_t range = static_cast<std::uint32_t>(kNow - timeOf(299));
    ASSERT_EQ(run(range), StepResult::Done);
    EXPECT_EQ(blockRequests(), 2u);
    EXPECT_EQ(eventBytes(), 300u * 4);
    EXPECT_EQ(state.eventBaseTime(), base);
    EXPECT_EQ(display.progress(), (std::vector<std::string>{"333", "666", "1000"}));
    EXPECT_TRUE(display.counts().empty());  // no data count for events
    const HeaderTexts texts = display.header();
    EXPECT_EQ(texts.interval, "---");
    EXPECT_EQ(texts.measuringMode, "Pulse(Event)");
    // The field holds the range start.
    EXPECT_EQ(device::StartFieldToTime(header().startField()), kNow - range);
    EXPECT_EQ(texts.startDateTime, StartFieldDisplayText(header().startField(), 0));
}

TEST_P(EventLog, AllDataFetchesEveryBlockWithoutARangeCheck) {
    ASSERT_EQ(run(0), StepResult::Done);
    EXPECT_EQ(blockRequests(), 3u);
    EXPECT_EQ(eventBytes(), 2400u);  // as the library counted
    EXPECT_EQ(state.eventBaseTime(), base);
    EXPECT_EQ(device::StartFieldToTime(header().startField()), base);

    // A range reaching past the log's beginning checks every block and stops at its end.
    ASSERT_EQ(run(static_cast<std::uint32_t>(kNow - base + 1000)), StepResult::Done);
    EXPECT_EQ(blockRequests(), 6u);
    EXPECT_EQ(eventBytes(), 2400u);
}

// ---- the clock changes ----

// The moments the procedure works out are kept as times. Read back from the digits it
// writes into the start-time field, one in the first of the two hours the autumn change
// repeats would come back an hour late.
struct ClockChange {
    const char* name;
    const char* zone;
    std::time_t moment;  // where the range starts, or the first downloaded value lies
};
void PrintTo(const ClockChange& c, std::ostream* os) { *os << c.name; }
const ClockChange kClockChanges[] = {
    {"AutumnFirstPass", kCentralEurope, 1'792'888'200},   // 2026-10-25 00:30 UTC, 02:30 summer time
    {"AutumnSecondPass", kCentralEurope, 1'792'891'800},  // 01:30 UTC, 02:30 standard time
    {"Spring", kCentralEurope, 1'774'747'800},            // 2026-03-29 01:30 UTC, 03:30 just after the gap
    {"NoDaylightSaving", "JST-9", 1'792'888'200},
};

class AroundAClockChange : public DownloadTest,
                           public ::testing::WithParamInterface<std::tuple<ClockChange, Link>> {
protected:
    const ClockChange& change() const { return std::get<0>(GetParam()); }
    Link link() const { return std::get<1>(GetParam()); }
    void setNow(std::time_t now) {
        loggerClock->set(now);
        clock.set(now);
    }
    // The time the data file gives its first value, as the viewers read it.
    std::time_t savedStart() {
        device::Connection conn{com, usb};
        QTemporaryDir dir;
        ScriptedChooser chooser;
        SaveTarget target;
        target.path = dir.filePath("x.ovs");
        target.chooser = &chooser;
        target.startTime = state.sampledStartTime();
        ChannelRecord c;
        EXPECT_TRUE(SaveDownloadedData(conn, link() == Link::Usb, c, target).saved);
        const auto read = cfileovs::readOvsFile(QFile::encodeName(target.path).toStdString());
        EXPECT_TRUE(read) << read.error;
        return read ? cfileovs::toTime(read.file->startTime) : -1;
    }

    LocalTimeZone changeZone{change().zone};
};
INSTANTIATE_TEST_SUITE_P(Cases, AroundAClockChange,
                         ::testing::Combine(::testing::ValuesIn(kClockChanges), ::testing::Values(Link::Serial, Link::Usb)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Link::Usb ? "Usb" : "Serial");
                         });

TEST_P(AroundAClockChange, LastHoursOfAnEventLogKeepEveryEventOfTheRange) {
    setNow(change().moment + 7200);
    emulator::Prefill p;
    p.dataKind = 'E';
    p.readings = 600;  // about five hours of events
    attach(link(), p);
    const std::vector<std::uint32_t> entries = emu->withLogger([](auto& l) { return l.events(); });
    const std::int64_t base = loggerStart();
    std::size_t inRange = 0, inFirstHour = 0;
    for (const std::uint32_t e : entries) {
        const std::int64_t t = base + (e & 0x3FFFFFFF);
        if (t >= change().moment) ++inRange;
        if (t >= change().moment && t < change().moment + 3600) ++inFirstHour;
    }
    ASSERT_GT(inFirstHour, 0u);
    ASSERT_LT(inRange, entries.size());

    ASSERT_EQ(run(7200), StepResult::Done);
    EXPECT_EQ(state.eventRangeStart(), change().moment);
    EXPECT_EQ(eventBytes(), inRange * 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header().startField().data()), 14),
              *device::DigitFormText(static_cast<std::int32_t>(change().moment)));
}

TEST_P(AroundAClockChange, SampledDataStartAtTheirFirstValue) {
    // The last hour of 2000 readings a minute apart: the start moves on to the first of
    // the sixty values sent.
    setNow(change().moment + 3600);
    attach(link(), Voltage());
    ASSERT_EQ(run(3600), StepResult::Done);
    std::int64_t first = loggerStart() + 60 * (2000 - 60);
    ASSERT_LE(std::abs(first - change().moment), 60);
    EXPECT_EQ(state.sampledStartTime(), first);
    EXPECT_EQ(channel().startTime, first);
    EXPECT_EQ(savedStart(), first);
    EXPECT_EQ(display.header().startDateTime, StartFieldDisplayText(header().startField(), 0));

    // A filled Endless memory, whose start the header texts count back from now.
    setNow(change().moment + 15999 * 10);
    attach(link(), Voltage(20000, 10, device::kEndless));
    ASSERT_EQ(run(0), StepResult::Done);
    first = loggerStart() + 4000 * 10;
    ASSERT_LE(std::abs(first - change().moment), 10);
    EXPECT_EQ(state.sampledStartTime(), first);
    EXPECT_EQ(channel().startTime, first);
    EXPECT_EQ(savedStart(), first);
    EXPECT_EQ(display.header().startDateTime, TimeDisplayText(first, 0));
}

// ---- cancel and failing blocks ----

TEST_P(EitherLink, CancelBeforeTheFirstBlockFetchesNothing) {
    attach(GetParam(), Voltage());
    cancel.set();
    EXPECT_EQ(run(0), StepResult::Cancelled);
    EXPECT_EQ(blockRequests(), 0u);
    EXPECT_EQ(display.calls(), (std::vector<std::string>{"header", "range 0-1000"}));
}

struct FailCase {
    Link link;
    int failing;                 // the block whose replies go missing
    unsigned blockRequests;      // the earlier blocks once, the failing one three times
    bool communicationError;
};
void PrintTo(const FailCase& c, std::ostream* os) {
    PrintTo(c.link, os);
    *os << " block " << c.failing;
}

class FailingBlock : public DownloadTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingBlock, ThreeTriesThenFailure) {
    const FailCase& c = GetParam();
    attach(c.link, Voltage());
    // 2050 bytes: three blocks; the failing one shows its progress, then its replies stop.
    const std::vector<int> positions{333, 666, 1000};
    display.onProgress = [&](int position) {
        if (position == positions[static_cast<std::size_t>(c.failing)]) dropBlockReplies();
    };
    EXPECT_EQ(run(1025 * 60), StepResult::Failed);
    EXPECT_EQ(blockRequests(), c.blockRequests);
    EXPECT_EQ(retries(), 2u);
    EXPECT_EQ(messages.texts(),
              c.communicationError ? QStringList{QString::fromLatin1(kCommunicationError)} : QStringList{});
    EXPECT_EQ(display.progress().size(), static_cast<std::size_t>(c.failing + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingBlock,
    ::testing::Values(FailCase{Link::Serial, 0, 3, false}, FailCase{Link::Serial, 1, 4, false},
                      // USB tells the user at the next block, unless there is none.
                      FailCase{Link::Usb, 1, 4, true}, FailCase{Link::Usb, 2, 5, false}),
    [](const auto& info) {
        return std::string(info.param.link == Link::Usb ? "Usb" : "Serial") + "Block" +
               std::to_string(info.param.failing);
    });

TEST_P(EitherLink, CancelWhileABlockIsFailingEndsItsTries) {
    attach(GetParam(), Voltage());
    display.onProgress = [&](int position) {
        if (position == 666) dropBlockReplies();  // the second of three blocks
    };
    // Only the event: the library's flag stays down, so the first try runs to its time-out.
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        cancel.set();
    });
    EXPECT_EQ(run(1025 * 60), StepResult::Cancelled);
    canceller.join();
    EXPECT_EQ(blockRequests(), 2u);
    EXPECT_EQ(retries(), 0u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// ---- through the download worker ----

class ThroughTheWorker : public EitherLink {
protected:
    bool startDownload(std::uint32_t range, int dateFormat) {
        const device::DeviceCommandBlock block{&page, device::kCmdDownload, range};
        if (GetParam() == Link::Usb)
            return conn.StartUsbDownload(block, MakeUsbDownloadStep(usb, display, dateFormat, clock, shared));
        return conn.StartSerialDownload(block, MakeSerialDownloadStep(com, display, dateFormat, clock, shared));
    }
    device::DeviceMessage expected(device::DeviceMessage serial, device::DeviceMessage usbMessage) const {
        return GetParam() == Link::Usb ? usbMessage : serial;
    }

    device::Connection conn{com, usb};
    MessageRecorder page;
    std::shared_ptr<DownloadState> shared = std::make_shared<DownloadState>();
};
INSTANTIATE_TEST_SUITE_P(Links, ThroughTheWorker, ::testing::Values(Link::Serial, Link::Usb), LinkName);

TEST_P(ThroughTheWorker, DoneReachesThePageWithTheDataInTheRecord) {
    attach(GetParam(), Voltage());
    ASSERT_TRUE(startDownload(0, 1));
    ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty(); }));
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].message, expected(device::UM_SERIAL_DOWNLOAD_DONE, device::UM_USB_DOWNLOAD_DONE));
    EXPECT_TRUE(page.received[0].onOwnThread);

    EXPECT_EQ(channel().values, loggerReadings());
    EXPECT_EQ(display.progress().back(), "1000");
    // The page's date format: day first.
    EXPECT_EQ(display.header().startDateTime, ZeroPadded(loggerStart(), "%d/%m/%Y %H:%M'%S"));
}

TEST_P(ThroughTheWorker, CancelEndsTheBlockInFlight) {
    com.DllInitFunc(1, 4800);  // a block's time-out is over two seconds
    attach(GetParam(), Voltage());
    std::atomic<bool> secondBlock{false};
    display.onProgress = [&](int position) {
        if (position != 500) return;
        // From the second block on the logger takes far longer than the call waits.
        emulator::FaultConfig f;
        f.delayFrameEvery = 1;
        f.delay = 5s;
        f.only = {Cmd::DataBlock};
        emu->setFaults(f);
        secondBlock = true;
    };
    ASSERT_TRUE(startDownload(0, 0));
    ASSERT_TRUE(processEventsUntil([&] { return secondBlock.load(); }));
    std::this_thread::sleep_for(100ms);  // the block is asked for and waited on
    const auto t0 = std::chrono::steady_clock::now();
    conn.CancelDownload();
    ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 700ms);
    EXPECT_EQ(page.received[0].message,
              expected(device::UM_SERIAL_DOWNLOAD_CANCELLED, device::UM_USB_DOWNLOAD_CANCELLED));
    EXPECT_EQ(blockRequests(), 2u);
    EXPECT_EQ(retries(), 0u);
}

}  // namespace
