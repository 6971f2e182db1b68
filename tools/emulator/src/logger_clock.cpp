/*
 * Supplies the current time in whole seconds since the epoch, either straight from the wall clock
 * or running faster or slower by a fixed factor from the moment the clock was built.
 */
#include "emulator/logger_clock.h"

#include <chrono>

namespace emulator {

namespace {
std::int64_t wallMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::int64_t SystemClock::now() const { return wallMicros() / 1'000'000; }

AcceleratedClock::AcceleratedClock(double factor)
    : factor_(factor > 0 ? factor : 1.0), originWall_(wallMicros()) {}

std::int64_t AcceleratedClock::now() const {
    // Only the time since construction is scaled: with factor 60, ten wall seconds become 600.
    const double elapsed = static_cast<double>(wallMicros() - originWall_) * factor_;
    return (originWall_ + static_cast<std::int64_t>(elapsed)) / 1'000'000;
}

}  // namespace emulator
