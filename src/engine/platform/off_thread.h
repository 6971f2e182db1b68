// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a blocking piece of work (a question to the logger) on a thread of its own while
// the calling thread goes on handling its events, so a window keeps painting and the
// desktop never sees it stop answering. The caller's busy rules lock the input meanwhile;
// what the work shows or asks goes through the message service, which hands it to the UI
// thread and waits there.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// Returns once work has returned (an exception it throws comes out here). On the main
// thread of a window program, events are handled meanwhile in a local loop; anywhere else
// (a worker, the command-line tool, no application object) work simply runs on the
// calling thread. The wait ends only with the work: an application told to quit meanwhile
// still has its events handled until then, so a box the work raises never waits forever.
void runOffThread(const std::function<void()>& work);

// The same for work with a result.
template <class F>
auto callOffThread(F&& f) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        runOffThread([&] { f(); });
    } else {
        std::optional<R> result;
        runOffThread([&] { result.emplace(f()); });
        return std::move(*result);
    }
}

// Whether a runOffThread call is in progress on the main thread: a second one would nest
// in its local loop.
bool offThreadRunning();
// Whether the calling thread itself is waiting in runOffThread: whatever it runs now runs
// inside that wait, in the middle of someone else's operation.
bool waitingOffThread();

// The window program's side of the wait, told on the main thread when a local loop starts
// and after it has ended (nested loops are told too): it holds the user's input off its
// windows meanwhile, as a blocked window thread would.
class OffThreadWatcher {
public:
    virtual ~OffThreadWatcher() = default;
    virtual void waitStarted() = 0;
    virtual void waitEnded() = 0;
};
// Installs the watcher (nullptr: none) and returns the one it replaces. Main thread only.
OffThreadWatcher* setOffThreadWatcher(OffThreadWatcher* watcher);

}  // namespace platform
