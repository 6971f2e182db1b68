/*
 * Derives synthetic readings and events by hashing instead of running a generator. uniform mixes
 * seed, index and salt into a fraction, and the sample and event functions shape that fraction
 * into values. Nothing is stored between calls, so they can come in any order.
 */
#include "signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace emulator::signal {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double uniform(std::uint64_t seed, std::uint64_t n, std::uint64_t salt) {
    // The salt separates streams that share an index: noise uses 1 to 3, eventGap 7 and eventKind
    // 9.
    const std::uint64_t h = mix(mix(seed ^ (salt * 0xD1B54A32D192ED03ull)) ^ n);
    // Keeps the top 53 bits and divides by 2^53, so the result stays below 1 and eventGap never
    // takes the logarithm of zero.
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
double noise(std::uint64_t seed, std::uint64_t k) {  // mean 0, spread about +-1
    return (uniform(seed, k, 1) + uniform(seed, k, 2) + uniform(seed, k, 3) - 1.5) * 1.4;
}
double wave(std::int64_t t, double period, double phase = 0) {
    return std::sin(2 * std::numbers::pi * static_cast<double>(t) / period + phase);
}
}  // namespace

double meanPulses(std::uint16_t interval) { return 0.35 * interval; }

double rawSample(char kind, std::uint64_t seed, std::uint64_t k, std::int64_t t,
                 std::uint16_t interval) {
    switch (kind) {
    case 'V':
        return 3300 + 900 * wave(t, 86400) + 140 * wave(t, 5400, 1.3) + 25 * noise(seed, k);
    case 'v':
        return 3300 + 900 * wave(t, 86400) + 110 * wave(t, 5400, 1.3) + 4 * noise(seed, k);
    case 'W':
    case 'w':
        return std::clamp(690 + 110 * wave(t, 172800) + 30 * wave(t, 7200) + 4 * noise(seed, k),
                          0.0, 4095.0);
    case 'H':
    case 'L': {
        // The factor stays between 0.10 and 0.60, so the square root below gets no negative
        // number. An interval of 60 gives means from 6 to 36.
        const double mean = interval * (0.35 + 0.25 * wave(t, 86400));
        return std::max(0.0, std::round(mean + 2 * std::sqrt(mean) * noise(seed, k)));
    }
    default: return 0;
    }
}

std::int64_t eventGap(std::uint64_t seed, std::uint64_t n) {
    const double u = uniform(seed, n, 7);
    if (n % 2 == 1) return 1 + static_cast<std::int64_t>(u * 4);  // pulse width
    // Exponential pause between pulses, mean 60 s, at least 1 s.
    return 1 + static_cast<std::int64_t>(-std::log(1.0 - u) * 60.0);
}

std::uint32_t eventKind(std::uint64_t seed, std::uint64_t n) {
    // Tested before the parity, so a mark replaces an edge instead of being added between two.
    if (uniform(seed, n, 9) < 0.02) return 3;
    return n % 2 == 0 ? 1 : 2;
}

}  // namespace emulator::signal
