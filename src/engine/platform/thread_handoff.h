// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a function on the thread of a Qt object: the stand-in for posted and sent window
// messages. The object may be deleted on its own thread at any time; a function that
// arrives after that is dropped, never run, and a sender is told so instead of waiting.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>

class QObject;
class QThread;

namespace platform {

// Where functions go: an object and the thread it lives on. Made on the object's own
// thread; copies may then be used on any thread. Whether the object still exists is looked
// at only on its own thread, just before a function runs there. The object must stay on
// its thread, and the thread object must outlive every call.
class Recipient {
public:
    Recipient() = default;
    explicit Recipient(QObject* object);

private:
    friend bool postTo(const Recipient& to, std::function<void()> f);
    friend bool sendTo(const Recipient& to, std::function<void()> f, std::stop_token stop);
    friend bool sendTo(QObject* context, std::function<void()> f, std::stop_token stop);

    QThread* thread_ = nullptr;
    // Cleared on the object's thread when the object goes; null for an object the caller
    // keeps alive during a send.
    std::shared_ptr<const std::atomic<bool>> alive_;
};

// Queues f for the recipient's thread and returns at once; f runs there if the object still
// exists by then. False when nothing was queued: no object, or its thread is not running.
bool postTo(const Recipient& to, std::function<void()> f);
// Runs f on the recipient's thread and returns true once it has run; on that thread itself
// f runs at once (waiting there would never end). False, without waiting any longer, when
// f will not run: the object is gone, its thread is not running (or stops before f's turn),
// or stop was requested before f started.
bool sendTo(const Recipient& to, std::function<void()> f, std::stop_token stop = {});

// From any thread, to an object the caller knows to be alive until the call returns.
bool sendTo(QObject* context, std::function<void()> f, std::stop_token stop = {});

// How many sendTo calls, on any thread, are waiting now for their function to run (a
// state tests wait for, where a sleep would only guess it).
int sendsWaiting();

}  // namespace platform
