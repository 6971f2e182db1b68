// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/collect/collection_plan.h"

#include <gtest/gtest.h>

namespace {

using collect::ArchivedEnd;
using collect::DownloadPlan;
using collect::LoggerMemory;
using Reason = DownloadPlan::Reason;

// Checks the arithmetic that decides how much of a logger's memory to download, how many readings
// were lost and which warnings follow, using plain values and no device. The endless helper ties a
// memory's newest reading to kNow, and endingBack places the archive's end relative to that
// reading. One test runs such pairs as a table through planDownload and lostReadings. The other
// checks the overwrite, full memory and battery conditions, then the texts printed from them
// together.
constexpr std::int64_t kNow = 1'800'000'000;

// The kind and endless fields keep their defaults, so a test that needs an event log or a one-time
// recording changes them afterwards.
LoggerMemory endless(std::uint32_t held, std::uint32_t interval = 60) {
    LoggerMemory m;
    m.interval = interval;
    m.held = held;
    m.elapsed = 10;  // a reading ten seconds ago
    m.newest = kNow - m.elapsed;
    m.battery = 1'000'000;
    return m;
}
// The archive's series ending `readingsBack` readings before the memory's newest.
ArchivedEnd endingBack(const LoggerMemory& m, std::int64_t readingsBack, std::int64_t phase = 0) {
    // A negative readingsBack puts the archive's end after the memory's newest reading. A phase
    // that is not a multiple of the interval moves it off the logger's grid.
    const std::int64_t last = m.newest - readingsBack * m.interval + phase;
    return {last - 5000 * std::int64_t(m.interval), last};
}

struct PlanCase {
    const char* name;
    LoggerMemory memory;
    std::optional<ArchivedEnd> archived;
    Reason reason;
    std::uint32_t range;
    std::int64_t lost;  // readings overwritten before collection, 0 none
};

// At 60 s, 1440 readings are exactly 24 h, while 1441 are 86460 s and round up to 25 h. In a
// memory of 16000 the oldest reading lies 15999 back, so an archive ending 16009 back lacks nine
// overwritten readings, those 16000 to 16008 back.
TEST(CollectionPlan, ChoosesTheRangeAndCountsTheOverwrittenReadings) {
    LoggerMemory events = endless(500, 1);
    events.kind = 'E';
    LoggerMemory young = endless(100);  // a recording that has not filled the memory
    const LoggerMemory full = endless(16000);
    LoggerMemory due = full;  // the next reading may come before the transfer is prepared
    // The next reading is now 10 s away instead of 50 s, which pushes an exact day up to 25 h.
    due.elapsed = 50;
    const LoggerMemory second = endless(16000, 1);
    const PlanCase cases[] = {
        {"event log", events, endingBack(events, 3), Reason::EventLog, 0, 0},
        {"unknown logger", full, std::nullopt, Reason::UnknownLogger, 0, 0},
        // the readings the archive lacks, in whole hours
        {"a day new", full, endingBack(full, 1440), Reason::Incremental, 24 * 3600, 0},
        {"a day and a reading new", full, endingBack(full, 1441), Reason::Incremental, 25 * 3600, 0},
        {"a day new, the PC 2 s ahead", full, endingBack(full, 1440, -2), Reason::Incremental, 24 * 3600, 0},
        {"a day new, the PC 2 s behind", full, endingBack(full, 1440, 2), Reason::Incremental, 24 * 3600, 0},
        {"a day new, the next reading due", due, endingBack(due, 1440), Reason::Incremental, 25 * 3600, 0},
        {"a day and an hour new", full, endingBack(full, 1500), Reason::Incremental, 25 * 3600, 0},
        {"an hour new at 1 s: the slack and the next reading", second, endingBack(second, 3600),
         Reason::Incremental, 2 * 3600, 0},
        {"nothing new", full, endingBack(full, 0), Reason::Incremental, 3600, 0},
        {"all but the oldest new", full, endingBack(full, 15999), Reason::BeyondMemory, 0, 0},
        {"ten readings past the memory", full, endingBack(full, 16009), Reason::BeyondMemory, 0, 9},
        {"clock drift within the tolerance", full, endingBack(full, 16001, 2), Reason::BeyondMemory, 0, 1},
        {"another grid", full, endingBack(full, 10, 30), Reason::NewRecording, 0, 0},
        {"series ahead of the logger", full, endingBack(full, -5), Reason::NewRecording, 0, 0},
        {"ended before this recording", young, endingBack(young, 200), Reason::NewRecording, 0, 0},
        {"this young recording", young, endingBack(young, 20), Reason::Incremental, 3600, 0},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DownloadPlan plan = collect::planDownload(c.memory, c.archived);
        EXPECT_EQ(plan.reason, c.reason);
        EXPECT_EQ(plan.rangeSeconds, c.range);
        const auto lost = collect::lostReadings(c.memory, c.archived);
        EXPECT_EQ(lost ? lost->count : 0, c.lost);
        if (lost) {
            EXPECT_EQ(lost->to, c.memory.oldest() - c.memory.interval);
            // Both ends are lost readings, hence count - 1 intervals: nine lost at 60 s run from
            // oldest - 540 to oldest - 60.
            EXPECT_EQ(lost->from, lost->to - (lost->count - 1) * c.memory.interval);
        }
    }
}

TEST(CollectionPlan, WarnsOfTheComingOverwriteFullMemoryAndBattery) {
    // At 5 s the memory spans 22 h 13 min: a daily schedule comes too late, a 12-hourly one does not.
    const LoggerMemory fast = endless(16000, 5);
    EXPECT_EQ(collect::hoursUntilOverwrite(fast, 24 * 3600, kNow), std::optional<std::int64_t>(22));
    EXPECT_EQ(collect::hoursUntilOverwrite(fast, 12 * 3600, kNow), std::nullopt);
    EXPECT_EQ(collect::hoursUntilOverwrite(endless(16000, 60), 7 * 24 * 3600, kNow), std::nullopt);

    LoggerMemory once = endless(16000);
    once.endless = false;
    EXPECT_TRUE(collect::memoryFull(once));
    // Thirty days is far longer than the 960000 s this memory spans, so only the one-time mode can
    // explain the missing warning.
    EXPECT_EQ(collect::hoursUntilOverwrite(once, 30 * 24 * 3600, kNow), std::nullopt);
    once.held = 15999;
    EXPECT_FALSE(collect::memoryFull(once));
    EXPECT_FALSE(collect::memoryFull(endless(16000)));

    LoggerMemory battery = endless(10);
    battery.battery = 5'045'760;  // the last count that still reads "Exist"
    EXPECT_FALSE(collect::batteryLow(battery));
    battery.battery = 5'045'761;
    EXPECT_TRUE(collect::batteryLow(battery));

    // All of them in one collection, as printed.
    LoggerMemory worst = fast;
    worst.battery = 6'000'000;
    // Printing plain seconds lets the test look for an exact reading time in the text, whatever
    // the time zone.
    const auto time = [](std::int64_t t) { return QString::number(t); };
    // The archive ends 16003 readings back and the oldest held is 15999 back, so the three at
    // 16002, 16001 and 16000 are lost. The last of them is oldest - 5.
    const QStringList texts = collect::collectionWarnings(worst, endingBack(worst, 16003), 24 * 3600, kNow, time);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith("3 readings were overwritten")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QString::number(worst.oldest() - 5))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains("in 22 hours")) << texts[1].toStdString();
    EXPECT_EQ(texts[2], "The logger's battery is low (5% left).");
    EXPECT_TRUE(collect::collectionWarnings(endless(16000), endingBack(endless(16000), 1440), 24 * 3600, kNow, time)
                    .isEmpty());
}

}  // namespace
