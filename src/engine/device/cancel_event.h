// SPDX-License-Identifier: GPL-3.0-or-later
// A manual-reset event: once set it stays set until reset, and every waiter sees it.
// The download worker waits on one; the UI thread sets it from "Cancel Downloading".
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace device {

class CancelEvent {
public:
    void set();
    void reset();
    bool isSet() const;
    // True when the event is set, at once or within the time-out.
    bool waitFor(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    bool set_ = false;
};

}  // namespace device
