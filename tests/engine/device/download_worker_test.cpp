#include "engine/device/download_worker.h"
#include "engine/device/message_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

namespace device {
void PrintTo(StepResult result, std::ostream* os) { *os << static_cast<int>(result); }
}  // namespace device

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

DownloadStep stepReturning(std::vector<StepResult> results, std::shared_ptr<int> token,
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
        EXPECT_FALSE(session.isRegistered());
    }
    DeviceCommandBlock blockFor(std::uint32_t range = 0) { return {&page, kCmdDownload, range}; }

    MessageRecorder page;
    DownloadSession session;
    WorkerWatch watch;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
};

struct Outcome {
    LinkKind link;
    std::vector<StepResult> results;  // the step's results, call by call
    DeviceMessage message;
    std::uint32_t wParam;
    std::int32_t lParam;
    int stepCalls;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << (o.link == LinkKind::Serial ? "serial" : "usb") << " results {";
    for (std::size_t i = 0; i < o.results.size(); ++i) *os << (i ? "," : "") << static_cast<int>(o.results[i]);
    *os << "} -> message 0x" << std::hex << o.message << std::dec << " (" << o.wParam << ", " << o.lParam << ")";
}

class ResultMapping : public DownloadWorkerTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ResultMapping, StepResultBecomesOneMessageOnTheUiThread) {
    const Outcome& o = GetParam();
    ASSERT_TRUE(session.start(o.link, blockFor(), stepReturning(o.results, watch.take(), calls)));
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
    ::testing::Values(
        Outcome{LinkKind::Serial, {StepResult::Done}, UM_SERIAL_DOWNLOAD_DONE, 65, 0, 1},
        Outcome{LinkKind::Serial, {StepResult::Cancelled}, UM_SERIAL_DOWNLOAD_CANCELLED, 65, 0, 1},
        Outcome{LinkKind::Serial, {StepResult::NoData}, UM_SERIAL_DOWNLOAD_FAILED, 0, 1, 1},
        Outcome{LinkKind::Serial, {StepResult::Failed}, UM_SERIAL_DOWNLOAD_FAILED, 0, 0, 1},
        Outcome{LinkKind::Serial, {StepResult::CommFailed}, UM_SERIAL_DOWNLOAD_FAILED, 0, 0, 1},
        // Values outside the table run the step again, like Again.
        Outcome{LinkKind::Serial, {static_cast<StepResult>(-2), StepResult::Again, StepResult::Done},
                UM_SERIAL_DOWNLOAD_DONE, 65, 0, 3},
        Outcome{LinkKind::Usb, {StepResult::Done}, UM_USB_DOWNLOAD_DONE, 65, 0, 1},
        Outcome{LinkKind::Usb, {StepResult::Cancelled}, UM_USB_DOWNLOAD_CANCELLED, 65, 0, 1},
        Outcome{LinkKind::Usb, {StepResult::NoData}, UM_USB_DOWNLOAD_FAILED, 0, 1, 1},
        Outcome{LinkKind::Usb, {StepResult::CommFailed}, UM_USB_DOWNLOAD_FAILED, 0, 0, 1},
        Outcome{LinkKind::Usb, {static_cast<StepResult>(5), StepResult::NoData}, UM_USB_DOWNLOAD_FAILED, 0, 1, 2}),
    [](const auto& info) {
        std::string name = info.param.link == LinkKind::Serial ? "Serial" : "Usb";
        for (StepResult result : info.param.results) {
            const int r = static_cast<int>(result);
            name += r < 0 ? "_minus" + std::to_string(-r) : "_" + std::to_string(r);
        }
        return name;
    });

TEST_F(DownloadWorkerTest, DonePostedButCancelledSent) {
    // Posted: the worker ends while the UI thread has not looked at its events yet.
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), stepReturning({StepResult::Done}, watch.take(), calls)));
    EXPECT_TRUE(waitWithoutEvents([&] { return watch.ended(); }));
    EXPECT_TRUE(page.received.empty());
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1; }));

    // Sent: the worker stays until the page has handled the message.
    WorkerWatch second;
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), stepReturning({StepResult::Cancelled}, second.take(), calls)));
    EXPECT_FALSE(waitWithoutEvents([&] { return second.ended(); }, 300ms));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && second.ended(); }));
    EXPECT_EQ(page.received[1].message, UM_SERIAL_DOWNLOAD_CANCELLED);
}

TEST_F(DownloadWorkerTest, CancelBeforeTheFirstBlockStillReportsCancelled) {
    for (LinkKind link : {LinkKind::Serial, LinkKind::Usb}) {
        SCOPED_TRACE(link == LinkKind::Serial ? "serial" : "usb");
        page.received.clear();
        calls->store(0);
        std::atomic<int> raised{0}, cleared{0};
        WorkerWatch w;
        ASSERT_TRUE(session.start(link, blockFor(), stepReturning({StepResult::Done}, w.take(), calls),
                                  {[&] { ++raised; }, [&] { ++cleared; }}));
        EXPECT_EQ(cleared, 1);  // a flag left from an earlier cancel is gone before the start
        session.cancel();       // at once: the worker may not even have run yet
        EXPECT_EQ(raised, 1);   // a block in progress would end now
        ASSERT_TRUE(processEventsUntil([&] { return !page.received.empty() && w.ended(); }));
        EXPECT_EQ(calls->load(), 0);
        ASSERT_EQ(page.received.size(), 1u);
        EXPECT_EQ(page.received[0].message,
                  link == LinkKind::Serial ? UM_SERIAL_DOWNLOAD_CANCELLED : UM_USB_DOWNLOAD_CANCELLED);
        EXPECT_EQ(page.received[0].wParam, 65u);
        EXPECT_EQ(cleared, 2);  // cleared again when the worker let go of the library
        session.cancel();       // too late: must not raise the flag of the idle library
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(DownloadWorkerTest, SecondStartWhileRegisteredDoesNothing) {
    std::atomic<bool> release{false};
    std::atomic<int> secondCalls{0};
    auto blocking = [&release, token = watch.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return StepResult::Done;
    };
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), std::move(blocking)));
    EXPECT_TRUE(session.isRegistered());
    auto firstEvent = session.cancelEvent();
    EXPECT_FALSE(session.start(LinkKind::Usb, blockFor(), [&](const DeviceCommandBlock&, CancelEvent&) {
        ++secondCalls;
        return StepResult::Done;
    }));
    EXPECT_EQ(session.cancelEvent(), firstEvent);  // the running download keeps its event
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
            restarted = session.start(LinkKind::Serial, blockFor(), stepReturning({StepResult::Done}, next.take(), calls));
    };
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), stepReturning({StepResult::Done}, watch.take(), calls)));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1; }));
    EXPECT_TRUE(restarted);
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && next.ended(); }));
}

TEST_F(DownloadWorkerTest, ReplacedCancelEventStaysUsableAndCancelsNothingNew) {
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), stepReturning({StepResult::Done}, watch.take(), calls)));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    std::shared_ptr<CancelEvent> old = session.cancelEvent();
    ASSERT_TRUE(old);

    std::atomic<bool> sawCancel{false};
    WorkerWatch w;
    std::shared_ptr<CancelEvent> seen;
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), [&, token = w.take()](const DeviceCommandBlock&, CancelEvent& ev) {
        sawCancel = ev.waitFor(150ms);
        return StepResult::Done;
    }));
    EXPECT_NE(session.cancelEvent(), old);
    old->set();  // a UI thread still holding the old event may signal it safely
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && w.ended(); }));
    EXPECT_FALSE(sawCancel.load());
    EXPECT_EQ(page.received[1].message, UM_SERIAL_DOWNLOAD_DONE);
}

TEST_F(DownloadWorkerTest, StepSeesBlockAndRunsAtIdlePriority) {
    std::atomic<int> policy{-1};
    std::atomic<std::uint32_t> range{0};
    ASSERT_TRUE(session.start(LinkKind::Usb, blockFor(3600), [&, token = watch.take()](const DeviceCommandBlock& b, CancelEvent&) {
        policy = sched_getscheduler(0);
        range = b.range;
        return StepResult::Done;
    }));
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    EXPECT_EQ(policy.load(), SCHED_IDLE);
    EXPECT_EQ(range.load(), 3600u);
}

TEST_F(DownloadWorkerTest, ForgottenWorkerDoesNotClearItsSuccessor) {
    std::atomic<bool> release{false};
    auto blocking = [&release, token = watch.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return StepResult::Done;
    };
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), std::move(blocking)));
    session.forget();  // what the view does on 0x401
    EXPECT_FALSE(session.isRegistered());

    std::atomic<bool> releaseNext{false};
    WorkerWatch next;
    ASSERT_TRUE(session.start(LinkKind::Serial, blockFor(), [&releaseNext, token = next.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!releaseNext.load()) std::this_thread::sleep_for(1ms);
        return StepResult::Done;
    }));
    release = true;
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 1 && watch.ended(); }));
    EXPECT_TRUE(session.isRegistered());  // still the second one's
    releaseNext = true;
    ASSERT_TRUE(processEventsUntil([&] { return page.received.size() == 2 && next.ended(); }));
}

TEST_F(DownloadWorkerTest, EmptyStepIsRefused) {
    EXPECT_FALSE(session.start(LinkKind::Serial, blockFor(), DownloadStep{}));
    EXPECT_FALSE(session.isRegistered());
}

// ---- the target or the session ending during a download ----

// A page that goes away before its report: what reaches it is counted outside it.
struct DoomedPage {
    std::unique_ptr<MessageRecorder> page = std::make_unique<MessageRecorder>();
    std::shared_ptr<std::atomic<int>> delivered = std::make_shared<std::atomic<int>>(0);
    DoomedPage() {
        page->onMessage = [count = delivered] { ++*count; };
    }
    DeviceCommandBlock block() { return {page.get(), kCmdDownload, 0}; }
};

class TargetDeletedDuringDownload : public DownloadWorkerTest, public ::testing::WithParamInterface<StepResult> {};

TEST_P(TargetDeletedDuringDownload, ReportIsDropped) {
    DoomedPage doomed;
    std::atomic<bool> release{false};
    ASSERT_TRUE(session.start(LinkKind::Serial, doomed.block(),
                              [&release, result = GetParam(), token = watch.take()](const DeviceCommandBlock&, CancelEvent&) {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return result;
    }));
    doomed.page.reset();
    release = true;
    // A sent report to a page that is gone must not wait for it either.
    ASSERT_TRUE(waitWithoutEvents([&] { return watch.ended(); }));
    processEventsFor(200ms);
    EXPECT_EQ(doomed.delivered->load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Results, TargetDeletedDuringDownload,
                         ::testing::Values(StepResult::Done, StepResult::Cancelled, StepResult::NoData),
                         [](const auto& info) { return "Result" + std::to_string(static_cast<int>(info.param)); });

TEST_F(DownloadWorkerTest, TargetDeletedWithItsReportQueuedNeverSeesIt) {
    DoomedPage doomed;
    ASSERT_TRUE(session.start(LinkKind::Usb, doomed.block(), stepReturning({StepResult::Done}, watch.take(), calls)));
    ASSERT_TRUE(waitWithoutEvents([&] { return watch.ended(); }));  // posted, not handled yet
    doomed.page.reset();
    processEventsFor(200ms);
    EXPECT_EQ(doomed.delivered->load(), 0);
}

TEST_F(DownloadWorkerTest, EndOfTheSessionCancelsAndJoinsItsWorker) {
    auto own = std::make_unique<DownloadSession>();
    std::atomic<int> raised{0}, cleared{0};
    std::atomic<bool> inStep{false};
    WorkerWatch w;
    // The step reports Cancelled, which is sent to a page on this very thread: the end of
    // the session must not wait for a thread that is waiting for it.
    ASSERT_TRUE(own->start(LinkKind::Serial, blockFor(), [&, token = w.take()](const DeviceCommandBlock&, CancelEvent& ev) {
        inStep = true;
        return ev.waitFor(30s) ? StepResult::Cancelled : StepResult::Done;
    }, {[&] { ++raised; }, [&] { ++cleared; }}));
    ASSERT_TRUE(waitWithoutEvents([&] { return inStep.load(); }));
    own.reset();
    EXPECT_TRUE(w.ended());
    EXPECT_EQ(raised, 1);   // a block in progress in the library ends too
    EXPECT_EQ(cleared, 2);  // and the library is left without the flag
    processEventsFor(200ms);
    EXPECT_TRUE(page.received.empty());  // the given-up message does not come late
}

}  // namespace
