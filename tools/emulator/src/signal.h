// SPDX-License-Identifier: GPL-3.0-or-later
// Believable measurements: slow daily and hourly swings plus noise, in each data kind's
// raw unit. Every value is a pure function of (seed, reading number, time), so a long
// stretch can be skipped without generating it and a state file need not hold the RNG.
#pragma once

#include "emulator/logger.h"

#include <cstdint>

namespace emulator::signal {

std::uint64_t mix(std::uint64_t x);
double uniform(std::uint64_t seed, std::uint64_t n, std::uint64_t salt);  // [0, 1)

// Raw reading k taken at time t. 'V'/'v': millivolts before the memo's adjustment,
// 'W'/'w': probe counts, 'H'/'L': pulses counted during the interval.
double rawSample(char kind, std::uint64_t seed, std::uint64_t k, std::int64_t t,
                 std::uint16_t interval);
// Mean pulses per reading, for stretches that are skipped rather than generated.
double meanPulses(std::uint16_t interval);

// Event n of a log: seconds after event n-1 (or after the start, for n = 0), and its
// kind bits. Edges come in rising/falling pairs a few seconds apart, now and then an
// overflow mark (kind 3).
std::int64_t eventGap(std::uint64_t seed, std::uint64_t n);
std::uint32_t eventKind(std::uint64_t seed, std::uint64_t n);
constexpr std::int64_t kMeanEventSpacing = 33;  // average of eventGap, seconds

}  // namespace emulator::signal
