// SPDX-License-Identifier: GPL-3.0-or-later
// The download job against emulated loggers over both links: the states it passes
// through, the outcome it ends with, the messages in their order, the file it saved, and a
// job that cannot start its worker or is destroyed while its transfer runs.
#include "engine/download/download_job.h"

#include "engine/device/connection.h"
#include "engine/download/download_texts.h"
#include "engine/platform/clock.h"
#include "../device/local_time_zone.h"
#include "engine/platform/messages.h"
#include "scripted_chooser.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"
#include "support/wait_for.h"

#include <cfileovs/ovs_file.h>
#include <emulator/logger_clock.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <vector>

using namespace download;
using namespace std::chrono_literals;
using State = JobState;
using Kind = JobOutcome::Kind;

namespace {

class CountingDisplay : public DownloadDisplay {
public:
    void showHeader(const HeaderTexts&) override { ++calls; }
    void setProgressRange(int, int) override { ++calls; }
    void setProgress(int) override { ++calls; }
    void setDataCount(const std::string&) override { ++calls; }
    std::atomic<int> calls{0};
};

class RecordingHost : public DownloadJob::Host {
public:
    DownloadDisplay& display() override { return shown; }
    void stateChanged(JobState state) override { states.push_back(state); }
    SaveTarget saveTarget(int fileKind) override {
        kinds.push_back(fileKind);
        SaveTarget target;
        target.chooser = &chooser;
        target.directory = directory;
        return target;
    }
    void fileSaved(const SavedFile& file, const SaveTarget&) override { saved.push_back(file.names.path); }
    void finished(const JobOutcome& o) override { outcomes.push_back(o); }

    CountingDisplay shown;
    ScriptedChooser chooser;
    QString directory;
    std::vector<JobState> states;
    std::vector<int> kinds;
    std::vector<QString> saved;
    std::vector<JobOutcome> outcomes;
};

emulator::Prefill Voltage(std::uint32_t readings = 2000) {
    emulator::Prefill p;
    p.dataKind = 'V';
    p.recMode = 0;
    p.interval = 60;
    p.readings = readings;
    return p;
}

class DownloadJobTest : public ::testing::TestWithParam<bool> {
public:
    explicit DownloadJobTest(std::shared_ptr<const emulator::Clock> loggerClock = {}) : loggers(std::move(loggerClock)) {}


protected:
    bool usbLink() const { return GetParam(); }
    // The logger, with the link stored as the connection's kind.
    emulator::PtyEmulator& attach() {
        emulator::PtyEmulator& emu = usbLink() ? loggers.usb() : loggers.serial();
        conn.LoadCommSettings();
        return emu;
    }
    void SetUp() override {
        host.directory = config.dataDir();
        QDir().mkpath(host.directory);
        settings::write(settings::kComKind, usbLink() ? device::kKindUsb : device::kKindRs232c);
        conn.LoadCommSettings();
    }
    // A full memory whose every data block comes `delay` late: a transfer that is still
    // running when the test acts on it.
    void attachSlowFullMemory(std::chrono::milliseconds delay) {
        emulator::PtyEmulator& emu = attach();
        EmulatedLoggers::prefill(emu, Voltage(16000));
        emulator::FaultConfig slow;
        slow.delayFrameEvery = 1;
        slow.delay = delay;
        slow.only = {loggerlink::Cmd::DataBlock};
        emu.setFaults(slow);
    }
    // Runs a whole job and returns its outcome.
    JobOutcome run(std::uint32_t range = 0) {
        DownloadJob::Request request;
        request.range = range;
        EXPECT_TRUE(job.start(request));
        job.waitFinished();
        EXPECT_EQ(host.outcomes.size(), 1u);
        return host.outcomes.empty() ? JobOutcome{} : host.outcomes.back();
    }

    ScopedConfig config;
    EmulatedLoggers loggers;
    platform::ScopedScriptedMessages messages;
    ZKRCom com;
    ZKRUSB usb;
    device::Connection conn{com, usb};
    RecordingHost host;
    DownloadJob job{conn, host};
};
INSTANTIATE_TEST_SUITE_P(Links, DownloadJobTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Usb" : "Serial"; });

TEST_P(DownloadJobTest, ADownloadGoesFromTheLoggerToItsFileThroughEveryState) {
    EmulatedLoggers::prefill(attach(), Voltage());
    const JobOutcome o = run();
    EXPECT_EQ(host.states, (std::vector<State>{State::Identifying, State::Transferring, State::Saving, State::Done}));
    EXPECT_EQ(o.kind, Kind::Saved);
    EXPECT_EQ(o.usb, usbLink());
    EXPECT_EQ(o.text, QString::fromUtf8(kCommunicationDone));
    EXPECT_TRUE(QFileInfo(o.file.names.path).isFile()) << o.file.names.path.toStdString();
    EXPECT_EQ(host.saved, std::vector<QString>{o.file.names.path});
    EXPECT_EQ(host.kinds, std::vector<int>{kVoltagePulseFile});
    EXPECT_GT(host.shown.calls.load(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kCommunicationDone)});
    EXPECT_FALSE(job.running());
    // At rest again: the next download starts at once.
    host.outcomes.clear();
    EXPECT_EQ(run().kind, Kind::Saved);
}

TEST_P(DownloadJobTest, NoLoggerEndsAfterTheIdentificationWithItsMessage) {
    const JobOutcome o = run();
    EXPECT_EQ(host.states, (std::vector<State>{State::Identifying, State::Failed}));
    EXPECT_EQ(o.kind, Kind::NoLogger);
    EXPECT_FALSE(o.transferred());
    EXPECT_EQ(o.text, QStringLiteral("HXL-30M is not connected."));
    EXPECT_EQ(messages.texts(), QStringList{o.text});
}

TEST_P(DownloadJobTest, AnEmptyLoggerIsNoRecordedData) {
    attach();
    const JobOutcome o = run();
    EXPECT_EQ(o.kind, Kind::NoRecordedData);
    EXPECT_EQ(o.text, QString::fromUtf8(kNoSavedData));
    EXPECT_EQ(host.states.back(), State::Failed);
    EXPECT_TRUE(host.saved.empty());
}

TEST_P(DownloadJobTest, ACancelDuringTheTransferEndsCancelled) {
    attachSlowFullMemory(300ms);
    DownloadJob::Request request;
    ASSERT_TRUE(job.start(request));
    ASSERT_TRUE(waitFor([&] { return host.shown.calls.load() > 0; }));
    EXPECT_FALSE(job.start(request));  // a second start while one runs does nothing
    job.cancel();
    job.waitFinished();
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].kind, Kind::Cancelled);
    EXPECT_EQ(host.states, (std::vector<State>{State::Identifying, State::Transferring, State::Cancelling,
                                               State::Saving, State::Failed}));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kDownloadCancelled)});
}

// The first hour of the autumn change, repeated by the clock: the saved file starts at the
// first value sent, not an hour later, as the digits of the start field would say.
class DownloadJobAtAClockChange : public DownloadJobTest {
protected:
    static constexpr std::time_t kFirstPass = 1'792'888'200;  // 2026-10-25 00:30 UTC, 02:30 summer time
    DownloadJobAtAClockChange() : DownloadJobTest(loggerClock) {}
    inline static std::shared_ptr<emulator::ManualClock> loggerClock = std::make_shared<emulator::ManualClock>();
    LocalTimeZone zone{kCentralEurope};
};
INSTANTIATE_TEST_SUITE_P(Links, DownloadJobAtAClockChange, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Usb" : "Serial"; });

TEST_P(DownloadJobAtAClockChange, TheSavedFileStartsAtItsFirstValue) {
    const std::time_t now = kFirstPass + 3600;
    loggerClock->set(now);
    platform::TestClock clock(now);
    emulator::PtyEmulator& emu = attach();
    EmulatedLoggers::prefill(emu, Voltage());  // 2000 readings a minute apart, the last of them now
    DownloadJob::Request request;
    request.range = 3600;
    request.clock = &clock;
    ASSERT_TRUE(job.start(request));
    job.waitFinished();
    ASSERT_EQ(host.outcomes.size(), 1u);
    ASSERT_EQ(host.outcomes[0].kind, Kind::Saved);
    const std::int64_t start = emu.withLogger([](emulator::Logger& l) { return l.startTime(); });
    const std::int64_t first = start + 60 * (2000 - 60);
    ASSERT_LE(std::abs(first - kFirstPass), 60);
    const auto read = cfileovs::readOvsFile(QFile::encodeName(host.outcomes[0].file.names.path).toStdString());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(cfileovs::toTime(read.file->startTime), first);
    EXPECT_EQ(read.file->values.size(), 60u);
}

// Over the serial link the identification's own done messages drop another worker's
// registration (the view's rule), so only USB can meet a worker that is still there.
class DownloadJobOverUsb : public DownloadJobTest {};
INSTANTIATE_TEST_SUITE_P(Usb, DownloadJobOverUsb, ::testing::Values(true), [](const auto&) { return "Usb"; });

TEST_P(DownloadJobOverUsb, AWorkerThatCannotStartEndsFailedWithItsMessage) {
    EmulatedLoggers::prefill(attach(), Voltage());
    // Another download of the connection holds the worker's place until it is cancelled.
    const device::DeviceCommandBlock other{nullptr, device::kCmdDownload, 0};
    ASSERT_TRUE(conn.StartUsbDownload(other, [](const device::DeviceCommandBlock&, device::CancelEvent& cancel) {
        cancel.waitFor(10s);
        return device::StepResult::Cancelled;
    }));
    const JobOutcome o = run();
    EXPECT_EQ(o.kind, Kind::NotStarted);
    EXPECT_EQ(o.text, QString::fromUtf8(kDownloadNotStarted));
    EXPECT_EQ(host.states, (std::vector<State>{State::Identifying, State::Transferring, State::Failed}));
    EXPECT_EQ(messages.texts(), QStringList{o.text});
    conn.CancelDownload();
}

// The worker's display calls come in pairs per block (progress, then the count). A job
// destroyed between the two must not let the second reach its host: the display in the
// middle of its first call holds the destruction up until that call is over (or the job
// cuts it off at once, if it does not wait), and the second finds no host.
class GatedDisplay : public DownloadDisplay {
public:
    void showHeader(const HeaderTexts&) override { enter(); }
    void setProgressRange(int, int) override { enter(); }
    void setProgress(int position) override {
        enter();
        if (position == 0 || gated_.exchange(true)) return;
        std::unique_lock lock(m_);
        inside = true;
        cv_.notify_all();
        // Bounded: a job that waits for this call to end waits this long.
        cv_.wait_for(lock, 500ms, [this] { return jobGone.load(); });
    }
    void setDataCount(const std::string&) override { enter(); }
    void waitInside() {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, 30s, [this] { return inside; });
    }
    void releaseJobGone() {
        std::lock_guard lock(m_);
        jobGone = true;
        cv_.notify_all();
    }
    bool inside = false;
    std::atomic<bool> jobGone{false};
    std::atomic<int> lateCalls{0};

private:
    void enter() {
        if (jobGone) ++lateCalls;
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> gated_{false};
};

class GatedHost : public RecordingHost {
public:
    DownloadDisplay& display() override { return gated; }
    GatedDisplay gated;
};

TEST_P(DownloadJobTest, AJobDestroyedDuringItsTransferNeverCallsItsHostAgain) {
    attachSlowFullMemory(200ms);
    GatedHost host2;  // kept alive, to see what would have reached a freed one
    auto job2 = std::make_unique<DownloadJob>(conn, host2);
    ASSERT_TRUE(job2->start({}));
    host2.gated.waitInside();
    ASSERT_TRUE(host2.gated.inside);
    job2.reset();
    host2.gated.releaseJobGone();
    ASSERT_TRUE(waitFor([&] { return !conn.downloads().isRegistered(); }));
    EXPECT_EQ(host2.gated.lateCalls.load(), 0);
    EXPECT_TRUE(host2.outcomes.empty());
}

}  // namespace
