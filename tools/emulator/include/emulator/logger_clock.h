// SPDX-License-Identifier: GPL-3.0-or-later
// Where the emulated logger gets its time from. Times are whole seconds since 1970 (UTC),
// like the logger's own fields.
#pragma once

#include <atomic>
#include <cstdint>

namespace emulator {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

// The wall clock.
class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
};

// A clock the test moves by hand. Safe to set from one thread while another reads it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start = 1'715'950'000) : t_(start) {}
    std::int64_t now() const override { return t_.load(); }
    void set(std::int64_t t) { t_.store(t); }
    void advance(std::int64_t seconds) { t_.fetch_add(seconds); }

private:
    std::atomic<std::int64_t> t_;
};

// Wall time sped up by factor from the moment of construction: a demo logger that fills
// its memory in minutes. factor 1 is the wall clock.
class AcceleratedClock final : public Clock {
public:
    explicit AcceleratedClock(double factor);
    std::int64_t now() const override;

private:
    double factor_;
    std::int64_t originWall_;  // wall time at construction, in microseconds
};

}  // namespace emulator
