// SPDX-License-Identifier: GPL-3.0-or-later
// The setting codes the logger accepts, shared by the program's code tables and the
// emulator so both agree on what a start may carry.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace loggerlink {

// Recording intervals in seconds, in list order; the code is the number of seconds.
inline constexpr std::array<std::uint16_t, 15> kIntervalSeconds{1,   2,   5,   10,   15,   20,   30,  60,
                                                                 120, 300, 600, 900, 1200, 1800, 3600};

// Preheat codes in list order: seconds of preheating, except 0 (50 ms) and kPreheatOff.
inline constexpr std::uint8_t kPreheatOff = 255;
inline constexpr std::array<std::uint8_t, 12> kPreheatCodes{0, 1, 2, 3, 5, 10, 20, 30, 50, 100, 200, kPreheatOff};

inline constexpr bool isIntervalCode(std::uint16_t seconds) {
    return std::find(kIntervalSeconds.begin(), kIntervalSeconds.end(), seconds) != kIntervalSeconds.end();
}
inline constexpr bool isPreheatCode(std::uint8_t code) {
    return std::find(kPreheatCodes.begin(), kPreheatCodes.end(), code) != kPreheatCodes.end();
}

}  // namespace loggerlink
