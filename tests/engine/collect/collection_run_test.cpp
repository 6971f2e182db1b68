// SPDX-License-Identifier: GPL-3.0-or-later
// Collections of emulated loggers while their time moves on: the loggers and the PC read
// one clock, so that the archive places every download where the logger took its readings.
#include "engine/collect/collector.h"

#include "engine/archive/archive_store.h"
#include "engine/device/connection.h"
#include "engine/platform/clock.h"
#include "support/emulated_loggers.h"
#include "support/pc_clock.h"
#include "support/scoped_config.h"

#include <emulator/logger_clock.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Runs whole collections against an emulated serial logger and checks both the report and what the
// archive then holds. The fixture keeps one request, one archive file and one manual clock for a
// test, so repeated calls of collectNow build on each other. A test prefills the logger with
// logger(), collects once to give the archive a start, advances the clock and collects again.
// Afterwards series() and archived() read the stored result back, and held() gives the emulator's
// own readings to compare it with.
constexpr std::int64_t kStart = 1'790'000'000;
constexpr std::int64_t kDay = 86400;

class CollectionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        request_.location = {archive::Location::Kind::SQLite, dir_.filePath("archive.sqlite")};
        request_.dataFolder = dir_.filePath("data");
        QDir().mkpath(request_.dataFolder);
        request_.clock = &pc_;
    }
    // Has to come before collectNow in a test that expects a logger. The connection was
    // constructed before the emulator was set up, so the stored settings are loaded again at the
    // end.
    emulator::PtyEmulator& logger(std::uint8_t mode, std::uint32_t readings, std::uint16_t interval = 60) {
        emulator::PtyEmulator& emu = loggers_.serial();
        emulator::Prefill p;
        p.recMode = mode;
        p.readings = readings;
        p.interval = interval;
        EmulatedLoggers::prefill(emu, p);
        conn_.LoadCommSettings();
        return emu;
    }
    collect::LoggerReport collectNow() { return collect::collectLogger(conn_, QStringLiteral("COM1"), request_); }
    // Opens a store of its own on each call, so the checks see what was written to the file and
    // not what the collector remembers. EXPECT is used because ASSERT cannot return from a
    // function with a result; after a failure the caller gets an empty list.
    std::vector<archive::SeriesInfo> series() {
        archive::ArchiveStore store(request_.location);
        QString error;
        EXPECT_TRUE(store.open(&error)) << error.toStdString();
        auto s = store.listSeries(&error);
        EXPECT_TRUE(s) << error.toStdString();
        return s ? *s : std::vector<archive::SeriesInfo>{};
    }
    std::vector<std::int16_t> held(emulator::PtyEmulator& emu) {
        return emu.withLogger([](emulator::Logger& l) { return l.readings(); });
    }
    // A failed read gives an empty vector, so callers assert the size before they step back from
    // its end.
    std::vector<std::int16_t> archived(std::int64_t id) {
        archive::ArchiveStore store(request_.location);
        QString error;
        EXPECT_TRUE(store.open(&error));
        auto d = store.readSeries(id, &error);
        return d ? d->raw : std::vector<std::int16_t>{};
    }

    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. The clock must exist before the PC clock and the loggers that share it, and the
    // connection must go before the two libraries it refers to.
    std::shared_ptr<emulator::ManualClock> clock_ = std::make_shared<emulator::ManualClock>(kStart);
    PcClockOf pc_{clock_};
    ScopedConfig config_;
    EmulatedLoggers loggers_{clock_};
    ZKRCom com_;
    ZKRUSB usb_;
    device::Connection conn_{com_, usb_};
    QTemporaryDir dir_;
    collect::CollectRequest request_;
};

TEST_F(CollectionRun, AMonthOfNightlyCollectionsKeepsEveryReadingOnce) {
    emulator::PtyEmulator& emu = logger(0, 16000);
    const collect::LoggerReport first = collectNow();
    ASSERT_EQ(first.outcome, collect::LoggerReport::Outcome::Ok) << first.errors.join(" ").toStdString();
    EXPECT_EQ(first.plan.reason, collect::DownloadPlan::Reason::UnknownLogger);
    EXPECT_EQ(first.newSamples, 16000);
    EXPECT_EQ(first.loggerText(), "PLANT-A / UNIT-01 (COM1)");
    EXPECT_TRUE(QFileInfo(first.dataFile).isFile());

    for (int night = 1; night <= 30; ++night) {
        SCOPED_TRACE(night);
        clock_->advance(kDay);
        const collect::LoggerReport r = collectNow();
        ASSERT_EQ(r.outcome, collect::LoggerReport::Outcome::Ok) << r.errors.join(" ").toStdString();
        EXPECT_EQ(r.plan.reason, collect::DownloadPlan::Reason::Incremental);
        // A day is a whole number of 60 s intervals, so the newest reading is equally old every
        // night and the next one is never close enough to widen the range.
        EXPECT_EQ(r.plan.rangeSeconds, 24 * 3600u);  // just the day's readings: no overlap
        EXPECT_EQ(r.newSamples, 1440);
        EXPECT_EQ(r.newLast, r.memory->newest);
        // 1440 readings have 1439 intervals between them.
        EXPECT_EQ(r.newLast - r.newFirst, 1439 * 60);
    }
    const auto all = series();
    ASSERT_EQ(all.size(), 1u);
    const std::int64_t expected = 16000 + 30 * 1440;
    EXPECT_EQ(all[0].samples, expected);
    // Count and span are checked together: a missing reading would make the span too long for the
    // count, a doubled one too short. Here 59200 readings must span 59199 minutes.
    EXPECT_EQ(all[0].last - all[0].first, (expected - 1) * 60);  // no gap
    EXPECT_EQ(all[0].disagreements, 0);
    const std::vector<std::int16_t> raw = archived(all[0].id);
    const std::vector<std::int16_t> memory = held(emu);
    ASSERT_EQ(raw.size(), std::size_t(expected));
    // The memory holds only the last 16000 readings, about eleven nights, so the values can be
    // compared for the archive's tail alone.
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), raw.end() - memory.size()));
}

// The range counts back from the newest reading when the transfer is prepared: a reading
// taken after the header was read must not push the oldest one lacking out of it.
TEST_F(CollectionRun, AReadingTakenBeforeTheTransferIsPreparedIsNotMissed) {
    emulator::PtyEmulator& emu = logger(0, 16000);
    ASSERT_EQ(collectNow().newSamples, 16000);
    // A day later, 58 s after the newest reading (the prefill left it 20 s old); the header's
    // reply then takes 2 s, and the next reading comes before the preparation.
    clock_->advance(kDay + 38);
    emu.setRequestObserver([this](const emulator::RequestRecord& r) {
        if (r.request.cmd == std::uint8_t(loggerlink::Cmd::HeaderGet)) clock_->advance(2);
    });
    const collect::LoggerReport r = collectNow();
    // Removed before the first assertion that can leave the test, so that it acts on this
    // collection only.
    emu.setRequestObserver({});
    ASSERT_EQ(r.outcome, collect::LoggerReport::Outcome::Ok) << r.errors.join(" ").toStdString();
    EXPECT_EQ(r.plan.reason, collect::DownloadPlan::Reason::Incremental);
    // At the header the newest reading is 58 s old and 1440 are lacking. By the preparation there
    // are 1441, and a range of 24 h would have left out the oldest of them.
    EXPECT_EQ(r.plan.rangeSeconds, 25 * 3600u);
    EXPECT_EQ(r.newSamples, 1441);
    const auto all = series();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].samples, 16000 + 1441);
    EXPECT_EQ(all[0].last - all[0].first, (16000 + 1440) * 60);  // no gap
    const std::vector<std::int16_t> raw = archived(all[0].id);
    const std::vector<std::int16_t> memory = held(emu);
    ASSERT_EQ(raw.size(), std::size_t(16000 + 1441));
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), raw.end() - memory.size()));
}

TEST_F(CollectionRun, AGapLongerThanTheMemoryIsCountedAndKept) {
    logger(0, 16000);
    ASSERT_EQ(collectNow().newSamples, 16000);
    const std::int64_t lastBefore = series()[0].last;
    // 16000 + 250 readings later: 250 were overwritten unread.
    clock_->advance((16000 + 250) * 60);
    const collect::LoggerReport r = collectNow();
    ASSERT_EQ(r.outcome, collect::LoggerReport::Outcome::Warning) << r.errors.join(" ").toStdString();
    EXPECT_EQ(r.plan.reason, collect::DownloadPlan::Reason::BeyondMemory);
    EXPECT_EQ(r.newSamples, 16000);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].startsWith("250 readings were overwritten")) << r.warnings[0].toStdString();
    EXPECT_TRUE(r.warnings[0].contains(collect::reportTime(lastBefore + 60))) << r.warnings[0].toStdString();
    EXPECT_TRUE(r.warnings[0].contains(collect::reportTime(lastBefore + 250 * 60))) << r.warnings[0].toStdString();
    // Nothing fills the gap: what the archive holds ends at the old last and starts again
    // with the oldest reading the memory held.
    std::int64_t held = 0;
    // The check holds whether the store keeps one series or several: each must lie wholly before
    // the gap or wholly after it. The 250 lost readings are at lastBefore + 60 to lastBefore +
    // 15000 s, so the next one held is at interval 251.
    for (const archive::SeriesInfo& s : series()) {
        held += s.samples;
        EXPECT_TRUE(s.last <= lastBefore || s.first >= lastBefore + 251 * 60) << s.first << ".." << s.last;
    }
    EXPECT_EQ(held, 32000);
}

TEST_F(CollectionRun, AFullOneTimeMemoryAndAFastEndlessOneAreWarnedOf) {
    logger(0x80, 16000);
    collect::LoggerReport r = collectNow();
    ASSERT_EQ(r.outcome, collect::LoggerReport::Outcome::Warning) << r.errors.join(" ").toStdString();
    EXPECT_EQ(r.warnings, QStringList{"The logger's memory is full: the one-time recording has stopped."});
    // Collected again: nothing new, and still full.
    clock_->advance(kDay);
    // An endless recording would have brought 1440 new readings by now. The warning comes back at
    // each collection for as long as the memory stays full.
    r = collectNow();
    EXPECT_EQ(r.newSamples, 0);
    EXPECT_EQ(r.outcome, collect::LoggerReport::Outcome::Warning);
}

TEST_F(CollectionRun, NoLoggerFailsWithWhatTheEngineSaid) {
    settings::write(settings::kComKind, device::kKindRs232c);
    settings::write(settings::kComportNumber, 7);  // nothing there
    conn_.LoadCommSettings();
    const collect::LoggerReport r = collectNow();
    EXPECT_EQ(r.outcome, collect::LoggerReport::Outcome::Failed);
    EXPECT_NE(r.failure, collect::LoggerReport::Failure::None);
    EXPECT_FALSE(r.errors.isEmpty());
    // With no header read there is no logger name to print, only the port name that was passed to
    // collectLogger, whatever number the settings hold.
    EXPECT_EQ(r.loggerText(), "(COM1)");
}

}  // namespace
