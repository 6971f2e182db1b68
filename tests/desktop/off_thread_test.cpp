#include "engine/platform/off_thread.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

TEST(RunOffThread, TheWindowThreadHandlesItsEventsWhileTheWorkRuns) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn = caller;
    platform::runOffThread([&] {
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(150ms);
    });
    timer.stop();
    EXPECT_NE(ranOn, caller);
    EXPECT_GT(ticks, 5);  // a blocked thread would have seen at most one
}

TEST(RunOffThread, GivesBackTheResultAndTheException) {
    EXPECT_EQ(platform::callOffThread([] { return 42; }), 42);
    EXPECT_THROW(platform::runOffThread([] { throw std::runtime_error("lost reply"); }), std::runtime_error);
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
