#include "engine/device/download_worker.h"
#include "engine/device/message_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <memory>

#include <sched.h>
#include <sys/resource.h>

using namespace device;
using namespace std::chrono_literals;

namespace {

// The worker keeps its step until it ends, so a token captured by the step tells when
// the worker thread has let go of everything.
struct WorkerWatch {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    // For the step to capture: from then on only the worker holds it.
    std::shared_ptr<int> take() { return std::move(token); }
    bool ended() const { return alive.expired(); }
};

DownloadStep stepReturning(std::vector<int> results, std::shared_ptr<int> token,
                           std::shared_ptr<std::atomic<int>> calls) {
    return [results, token, calls](const DeviceCommandBlock&, CancelEvent&) {
        const int n = calls->fetch_add(1);
        return results[std::min<std::size_t>(n, results.size() - 1)];
    };
}

class DownloadWorkerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // No worker may outlive its test's target.
        watch.token.reset();
        ASSERT_TRUE(processEventsUntil([this] { return watch.ended(); }));
        EXPECT_FALSE(IsDownloadWorkerRegistered());
    }
    DeviceCommandBlock blockFor(std::uint32_t range = 0) { return {&page, kCmdDownload, range}; }

    MessageRecorder page;
    WorkerWatch watch;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
};

struct Outcome {
    Link link;
    std::vector<int> results;  // the step's results, call by call
    DeviceMessage message;
    std::uint32_t wParam;
    std::int32_t lParam;
    int stepCalls;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << (o.link == Link::Serial ? "serial" : "usb") << " results {";
    for (std::size_t i = 0; i < o.results.size(); ++i) *os << (i ? "," : "") << o.results[i];
    *os << "} -> message 0x" << std::hex << o.message << std::dec << " (" << o.wParam << ", " << o.lParam << ")";
}

class ResultMapping : public DownloadWorkerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ResultMapping, StepResultBecomesOneMessageOnTheUiThread) {
    const Outcome& o = GetParam();
    ASSERT_TRUE(StartDownload(o.link, blockFor(), stepReturning(o.results, watch.take(), calls)));
    ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty() && watch.ended(); }));
    QCoreApplication::processEvents();  // nothing else may follow
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].message, o.message);
    EXPECT_EQ(page.received[0].wParam, o.wParam);
    EXPECT_EQ(page.received[0].lParam, o.lParam);
    EXPECT_TRUE(page.received[0].onOwnThread);
    EXPECT_EQ(calls->load(), o.stepCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResultMapping,
    ::testing::Values(Outcome{Link::Serial, {1}, UM_SERIAL_DOWNLOAD_DONE, 65, 0, 1},
                      Outcome{Link::Serial, {2}, UM_SERIAL_DOWNLOAD_CANCELLED, 65, 0, 1},
                      Outcome{Link::Serial, {3}, UM_SERIAL_DOWNLOAD_FAILED, 0, 1, 1},
                      Outcome{Link::Serial, {0}, UM_SERIAL_DOWNLOAD_FAILED, 0, 0, 1},
                      Outcome{Link::Serial, {-1}, UM_SERIAL_DOWNLOAD_FAILED, 0, 0, 1},
                      Outcome{Link::Serial, {-2, 4, 1}, UM_SERIAL_DOWNLOAD_DONE, 65, 0, 3},
                      Outcome{Link::Usb, {1}, UM_USB_DOWNLOAD_DONE, 65, 0, 1},
                      Outcome{Link::Usb, {2}, UM_USB_DOWNLOAD_CANCELLED, 65, 0, 1},
                      Outcome{Link::Usb, {3}, UM_USB_DOWNLOAD_FAILED, 0, 1, 1},
                      Outcome{Link::Usb, {-1}, UM_USB_DOWNLOAD_FAILED, 0, 0, 1},
                      Outcome{Link::Usb, {5, 3}, UM_USB_DOWNLOAD_FAILED, 0, 1, 2}),
    [](const auto& info) {
        std::string name = info.param.link == Link::Serial ? "Serial" : "Usb";
        for (int r : info.param.results) name += r < 0 ? "_minus" + std::to_string(-r) : "_" + std::to_string(r);
        return name;
    });

TEST_F(DownloadWorkerTest, DonePostedButCancelledSent) {
    // Posted: the worker ends while the UI thread has not looked at its events yet.
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), stepReturning({1}, watch.take(), calls)));
    EXPECT_TRUE(waitWithoutEvents([&] { return watch.ended(); }));
    EXPECT_TRUE(page.received.empty());
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1; }));

    // Sent: the worker stays until the page has handled the message.
    WorkerWatch second;
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), stepReturning({2}, second.take(), calls)));
    EXPECT_FALSE(waitWithoutEvents([&] { return second.ended(); }, 300ms));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && second.ended(); }));
    EXPECT_EQ(page.received[1].message, UM_SERIAL_DOWNLOAD_CANCELLED);
}

TEST_F(DownloadWorkerTest, CancelBeforeTheFirstBlockStillReportsCancelled) {
    for (Link link : {Link::Serial, Link::Usb}) {
        SCOPED_TRACE(link == Link::Serial ? "serial" : "usb");
        page.received.clear();
        calls->store(0);
        std::atomic<int> raised{0}, cleared{0};
        WorkerWatch w;
        ASSERT_TRUE(StartDownload(link, blockFor(), stepReturning({1}, w.take(), calls),
                                  {[&] { ++raised; }, [&] { ++cleared; }}));
        EXPECT_EQ(cleared, 1);  // a flag left from an earlier cancel is gone before the start
        CancelDownload();       // at once: the worker may not even have run yet
        EXPECT_EQ(raised, 1);   // a block in progress would end now
        ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty() && w.ended(); }));
        EXPECT_EQ(calls->load(), 0);
        ASSERT_EQ(page.received.size(), 1u);
        EXPECT_EQ(page.received[0].message,
                  link == Link::Serial ? UM_SERIAL_DOWNLOAD_CANCELLED : UM_USB_DOWNLOAD_CANCELLED);
        EXPECT_EQ(page.received[0].wParam, 65u);
        EXPECT_EQ(cleared, 2);  // cleared again when the worker let go of the library
        CancelDownload();       // too late: must not raise the flag of the idle library
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(DownloadWorkerTest, SecondStartWhileRegisteredDoesNothing) {
    std::atomic<bool> release{false};
    std::atomic<int> secondCalls{0};
    auto blocking = [&release, token = watch.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return 1;
    };
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), std::move(blocking)));
    EXPECT_TRUE(IsDownloadWorkerRegistered());
    auto firstEvent = CurrentCancelEvent();
    EXPECT_FALSE(StartDownload(Link::Usb, blockFor(), [&](const DeviceCommandBlock&, CancelEvent&) {
        ++secondCalls;
        return 1;
    }));
    EXPECT_EQ(CurrentCancelEvent(), firstEvent);  // the running download keeps its event
    release = true;
    ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty() && watch.ended(); }));
    EXPECT_EQ(secondCalls.load(), 0);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].message, UM_SERIAL_DOWNLOAD_DONE);
}

TEST_F(DownloadWorkerTest, TargetMayStartTheNextDownloadFromItsReport) {
    bool restarted = false;
    WorkerWatch next;
    page.onMessage = [&] {
        if (page.received.size() == 1)
            restarted = StartDownload(Link::Serial, blockFor(), stepReturning({1}, next.take(), calls));
    };
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), stepReturning({1}, watch.take(), calls)));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1; }));
    EXPECT_TRUE(restarted);
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && next.ended(); }));
}

TEST_F(DownloadWorkerTest, ReplacedCancelEventStaysUsableAndCancelsNothingNew) {
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), stepReturning({1}, watch.take(), calls)));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    std::shared_ptr<CancelEvent> old = CurrentCancelEvent();
    ASSERT_TRUE(old);

    std::atomic<bool> sawCancel{false};
    WorkerWatch w;
    std::shared_ptr<CancelEvent> seen;
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), [&, token = w.take()](const DeviceCommandBlock&, CancelEvent& ev) {
        sawCancel = ev.waitFor(150ms);
        return 1;
    }));
    EXPECT_NE(CurrentCancelEvent(), old);
    old->set();  // a UI thread still holding the old event may signal it safely
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && w.ended(); }));
    EXPECT_FALSE(sawCancel.load());
    EXPECT_EQ(page.received[1].message, UM_SERIAL_DOWNLOAD_DONE);
}

TEST_F(DownloadWorkerTest, StepSeesBlockAndRunsAtIdlePriority) {
    std::atomic<int> policy{-1};
    std::atomic<std::uint32_t> range{0};
    ASSERT_TRUE(StartDownload(Link::Usb, blockFor(3600), [&, token = watch.take()](const DeviceCommandBlock& b, CancelEvent&) {
        policy = sched_getscheduler(0);
        range = b.range;
        return 1;
    }));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    EXPECT_EQ(policy.load(), SCHED_IDLE);
    EXPECT_EQ(range.load(), 3600u);
}

TEST_F(DownloadWorkerTest, ForgottenWorkerDoesNotClearItsSuccessor) {
    std::atomic<bool> release{false};
    auto blocking = [&release, token = watch.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return 1;
    };
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), std::move(blocking)));
    ForgetDownloadWorker();  // what the view does on 0x401
    EXPECT_FALSE(IsDownloadWorkerRegistered());

    std::atomic<bool> releaseNext{false};
    WorkerWatch next;
    ASSERT_TRUE(StartDownload(Link::Serial, blockFor(), [&releaseNext, token = next.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!releaseNext.load()) std::this_thread::sleep_for(1ms);
        return 1;
    }));
    release = true;
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    EXPECT_TRUE(IsDownloadWorkerRegistered());  // still the second one's
    releaseNext = true;
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && next.ended(); }));
}

TEST_F(DownloadWorkerTest, EmptyStepIsRefused) {
    EXPECT_FALSE(StartDownload(Link::Serial, blockFor(), DownloadStep{}));
    EXPECT_FALSE(IsDownloadWorkerRegistered());
}

}  // namespace
