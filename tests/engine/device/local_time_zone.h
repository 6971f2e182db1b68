// SPDX-License-Identifier: GPL-3.0-or-later
// Sets TZ for the lifetime of the object and restores the previous zone afterwards, so
// local-time results do not depend on the machine running the tests.
#pragma once

#include "engine/device/start_time.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// POSIX rules, so the tests need no time zone database.
inline constexpr const char* kUtc = "UTC0";
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";

// Expected times in the tests: the local calendar as the engine turns it into a time.
inline std::time_t Local(int y, int mo, int d, int h, int mi, int s) {
    return device::LocalCalendarTime(y, mo, d, h, mi, s);
}
