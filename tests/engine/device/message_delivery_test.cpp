// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-offs to a thread that is no longer there.
#include "engine/platform/thread_handoff.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A thread without an event loop, so whatever is queued for it stays unhandled. It makes
// an object, hands out its recipient, waits for go(), lingers a little and ends; the object
// stays for the test to delete.
class EndingThread {
public:
    EndingThread() {
        auto recipient = std::make_shared<std::promise<platform::Recipient>>();
        std::future<platform::Recipient> published = recipient->get_future();
        thread_.reset(QThread::create([this, recipient, go = go_] {
            object_ = std::make_unique<QObject>();
            recipient->set_value(platform::Recipient(object_.get()));
            go->get_future().wait();
            std::this_thread::sleep_for(100ms);
        }));
        thread_->start();
        to = published.get();
    }
    ~EndingThread() {
        if (!thread_->isFinished()) (void)thread_.release();  // a stuck sender may still look at it
    }
    // Lets it end and waits for that; still running when the wait begins.
    bool go() {
        go_->set_value();
        return thread_->wait(5000);
    }

    platform::Recipient to;

private:
    std::shared_ptr<std::promise<void>> go_ = std::make_shared<std::promise<void>>();
    std::unique_ptr<QObject> object_;
    std::unique_ptr<QThread> thread_;
};

// sendTo on a thread of its own, so that a send that never returns fails the test instead
// of hanging it.
class Sender {
public:
    explicit Sender(const platform::Recipient& to) {
        std::thread([to, ran = ran_, done = done_] { done->set_value(platform::sendTo(to, [ran] { ++*ran; })); })
            .detach();  // holds nothing of the test's
    }
    // Whether it returned within the limit, and what.
    std::optional<bool> result() {
        if (future_.wait_for(5s) != std::future_status::ready) return std::nullopt;
        return future_.get();
    }
    int ran() const { return ran_->load(); }

private:
    std::shared_ptr<std::atomic<int>> ran_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::promise<bool>> done_ = std::make_shared<std::promise<bool>>();
    std::future<bool> future_ = done_->get_future();
};

TEST(ThreadHandoff, SendToAnObjectOnAFinishedThreadFails) {
    EndingThread ended;
    ASSERT_TRUE(ended.go());
    Sender sender(ended.to);
    EXPECT_EQ(sender.result(), std::optional<bool>(false));
    EXPECT_FALSE(platform::postTo(ended.to, [] {}));
    EXPECT_EQ(sender.ran(), 0);
}

TEST(ThreadHandoff, SendFailsWhenTheThreadStopsBeforeItsTurn) {
    EndingThread ending;
    Sender sender(ending.to);
    ASSERT_TRUE(ending.go());
    EXPECT_EQ(sender.result(), std::optional<bool>(false));
    EXPECT_EQ(sender.ran(), 0);
}

}  // namespace
