// Runs a function on the thread of a Qt object: the stand-in for posted and sent window
// messages. Sending waits until the function has run there (or was dropped with the
// receiving thread's events), so a sender never waits forever.
#pragma once

#include <functional>

class QObject;

namespace platform {

// Queues f for context's thread and returns at once.
void postTo(QObject* context, std::function<void()> f);
// Runs f on context's thread and returns when it has run. On context's own thread f runs
// at once (waiting there would never end).
void sendTo(QObject* context, std::function<void()> f);

}  // namespace platform
