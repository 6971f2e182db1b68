// Runs a function on the thread of a Qt object: the stand-in for posted and sent window
// messages. The object may be deleted on its own thread at any time; a function that
// arrives after that is dropped, never run, and a sender is told so instead of waiting.
#pragma once

#include <QPointer>
#include <QThread>

#include <functional>
#include <stop_token>

class QObject;

namespace platform {

// Where functions go: an object and the thread it lives on, both taken while the object is
// known to be alive (normally on its own thread). Copies may be used on any thread: the
// object itself is looked at only on its own thread, just before a function runs there.
// The object must stay on its thread; the thread object must outlive every call.
class Recipient {
public:
    Recipient() = default;
    explicit Recipient(QObject* object) : object_(object), thread_(object ? object->thread() : nullptr) {}

private:
    friend bool postTo(const Recipient& to, std::function<void()> f);
    friend bool sendTo(const Recipient& to, std::function<void()> f, std::stop_token stop);

    QPointer<QObject> object_;
    QPointer<QThread> thread_;
};

// Queues f for the recipient's thread and returns at once; f runs there if the object still
// exists by then. False when nothing was queued: no object, or its thread is not running.
bool postTo(const Recipient& to, std::function<void()> f);
// Runs f on the recipient's thread and returns true once it has run; on that thread itself
// f runs at once (waiting there would never end). False, without waiting any longer, when
// f will not run: the object is gone, its thread is not running (or stops before f's turn),
// or stop was requested before f started.
bool sendTo(const Recipient& to, std::function<void()> f, std::stop_token stop = {});

// For objects the caller knows to be alive during the call.
inline bool postTo(QObject* context, std::function<void()> f) { return postTo(Recipient(context), std::move(f)); }
inline bool sendTo(QObject* context, std::function<void()> f) { return sendTo(Recipient(context), std::move(f)); }

}  // namespace platform
