// Hand-offs to a thread that is no longer there.
#include "engine/platform/thread_handoff.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct SendOutcome {
    bool returned = false;  // within the time limit
    bool result = false;
};

// sendTo from a thread of its own, so that a send that never returns fails the test instead
// of hanging it. On a time-out, rescue() is given the chance to release the sender.
SendOutcome sendFromAnotherThread(const platform::Recipient& to, std::shared_ptr<std::atomic<int>> ran,
                                  const std::function<void()>& rescue = {}) {
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    std::thread sender([to, ran, done] { done->set_value(platform::sendTo(to, [ran] { ++*ran; })); });
    if (result.wait_for(5s) == std::future_status::ready) {
        sender.join();
        return {true, result.get()};
    }
    if (rescue) {
        rescue();
        sender.join();
    } else {
        sender.detach();  // holds nothing of ours
    }
    return {false, false};
}

TEST(ThreadHandoff, SendToAnObjectOnAFinishedThreadFails) {
    QThread thread;
    QObject object;
    object.moveToThread(&thread);
    thread.start();
    const platform::Recipient to(&object);
    auto ran = std::make_shared<std::atomic<int>>(0);

    SendOutcome live = sendFromAnotherThread(to, ran);
    ASSERT_TRUE(live.returned);
    EXPECT_TRUE(live.result);
    EXPECT_EQ(ran->load(), 1);

    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    SendOutcome late = sendFromAnotherThread(to, ran, [&] {
        thread.start();  // a send queued on the thread would run now
        thread.quit();
        thread.wait();
    });
    EXPECT_TRUE(late.returned);
    EXPECT_FALSE(late.result);
    EXPECT_FALSE(platform::postTo(to, [ran] { ++*ran; }));
    EXPECT_EQ(ran->load(), 1);
    object.moveToThread(QThread::currentThread());  // stopped threads hand their objects over
}

TEST(ThreadHandoff, SendFailsWhenTheThreadStopsBeforeItsTurn) {
    // A thread without an event loop: whatever is queued for it stays unhandled.
    auto recipient = std::make_shared<std::promise<platform::Recipient>>();
    auto sending = std::make_shared<std::promise<void>>();
    std::future<platform::Recipient> published = recipient->get_future();
    std::unique_ptr<QThread> thread(QThread::create([recipient, sending] {
        QObject object;
        recipient->set_value(platform::Recipient(&object));
        sending->get_future().wait();
        std::this_thread::sleep_for(100ms);  // the send is queued by now
    }));
    thread->start();
    const platform::Recipient to = published.get();
    sending->set_value();
    auto ran = std::make_shared<std::atomic<int>>(0);
    SendOutcome outcome = sendFromAnotherThread(to, ran);
    EXPECT_TRUE(outcome.returned);
    EXPECT_FALSE(outcome.result);
    ASSERT_TRUE(thread->wait(5000));
    EXPECT_EQ(ran->load(), 0);
}

}  // namespace
