/*
 * Reads the system time and shares one clock object, built on first use.
 */
#include "engine/platform/clock.h"

namespace platform {

std::time_t SystemClock::now() const { return std::time(nullptr); }

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace platform
