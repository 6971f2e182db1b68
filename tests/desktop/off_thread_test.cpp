/*
 * Checks that work handed to runOffThread leaves the main thread free to handle events while it
 * waits. The caller goes on only when the work is done, and gets its result or its exception.
 * Called from another thread, the work runs in place. The tests watch the wait from inside,
 * through timers and queued calls that run in the nested event loop.
 */
#include "engine/platform/off_thread.h"

#include "engine/platform/thread_handoff.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(RunOffThread, TheWindowThreadHandlesItsEventsWhileTheWorkRuns) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    const auto caller = std::this_thread::get_id();
    // Starts as the caller's own id, so work that never ran fails the check as well.
    std::thread::id ranOn = caller;
    platform::runOffThread([&] {
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(150ms);
    });
    timer.stop();
    EXPECT_NE(ranOn, caller);
    // A 1 ms timer could fire about 150 times in this span; asking for more than 5 leaves room for
    // a slow machine.
    EXPECT_GT(ticks, 5);  // a blocked thread would have seen at most one
}

TEST(RunOffThread, GivesBackTheResultAndTheException) {
    EXPECT_EQ(platform::callOffThread([] { return 42; }), 42);
    EXPECT_THROW(platform::runOffThread([] { throw std::runtime_error("lost reply"); }), std::runtime_error);
    // Work that threw must not leave the state marked as running.
    EXPECT_FALSE(platform::offThreadRunning());
}

TEST(RunOffThread, RunsInPlaceOffTheMainThread) {
    std::thread other([] {
        const auto self = std::this_thread::get_id();
        std::thread::id ranOn;
        platform::runOffThread([&] { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(ranOn, self);
    });
    other.join();
}

TEST(RunOffThread, SaysWhoIsWaitingAndTellsTheWatcher) {
    struct Log : platform::OffThreadWatcher {
        std::vector<std::string> calls;
        void waitStarted() override { calls.push_back("started"); }
        void waitEnded() override { calls.push_back("ended"); }
    } log;
    platform::OffThreadWatcher* previous = platform::setOffThreadWatcher(&log);
    // Both flags start with the opposite of the expected value, so each function must really have
    // run.
    bool uiWaiting = false;
    bool workerWaiting = true;
    // No event loop runs yet, so this fires inside the wait of the next call.
    QTimer::singleShot(0, [&] { uiWaiting = platform::waitingOffThread(); });
    platform::runOffThread([&] {
        workerWaiting = platform::waitingOffThread();
        std::this_thread::sleep_for(50ms);
    });
    EXPECT_THROW(platform::runOffThread([] { throw std::runtime_error("lost reply"); }), std::runtime_error);
    platform::setOffThreadWatcher(previous);
    EXPECT_TRUE(uiWaiting);  // a handler run meanwhile is nested in the wait
    EXPECT_FALSE(workerWaiting);
    EXPECT_FALSE(platform::waitingOffThread());
    // The second pair comes from the work that threw: its wait is reported as ended too.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"started", "ended", "started", "ended"}));
}

TEST(RunOffThread, AQuittingApplicationStillAnswersTheWorkUntilItIsDone) {
    // In the application's own loop, as in the program: a quit ends every loop of the
    // thread, the local one too, while the work still needs this thread.
    bool answered = false;
    bool returned = false;
    QTimer::singleShot(0, [&] {
        platform::runOffThread([&] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                                      Qt::QueuedConnection);
            // Leaves the main thread time to handle the quit before the next request reaches it.
            std::this_thread::sleep_for(50ms);
            // As a message box asked for after the quit.
            answered = platform::sendTo(QCoreApplication::instance(), [] {});
        });
        returned = true;
    });
    QCoreApplication::exec();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(returned);
}
