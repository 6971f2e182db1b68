// SPDX-License-Identifier: GPL-3.0-or-later
// The present time for logic that reads "now", so that tests can set it. Seconds since
// 1970; values that go into logger fields must stay within 32 bits.
#pragma once

#include <atomic>
#include <ctime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::time_t now() const = 0;
};

// The operating system's clock.
class SystemClock : public Clock {
public:
    std::time_t now() const override;
};

// One system clock for the whole program.
const Clock& systemClock();

// A clock that shows what it was last set to. May be read from another thread.
class TestClock : public Clock {
public:
    explicit TestClock(std::time_t start = 0) : now_(start) {}
    std::time_t now() const override { return now_.load(); }
    void set(std::time_t t) { now_.store(t); }
    void advance(std::time_t seconds) { now_.fetch_add(seconds); }

private:
    std::atomic<std::time_t> now_;
};

}  // namespace platform
