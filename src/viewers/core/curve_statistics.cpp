/*
 * Computes what a report states about a stretch of a curve: summary figures with the gaps, and the
 * runs of readings beyond limits. The two passes each walk the index range once in time order and
 * share one rule for what a gap is, so a hole counted as missing readings also ends an excursion.
 * The limits are the caller's, who can decode them from a logger's header here. No state is kept
 * between calls.
 */
#include "viewers/core/curve_statistics.h"

#include "engine/device/limit_codes.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// The grid points missing between two readings step seconds apart.
std::size_t missingBetween(double step, double interval) {
    // With an interval of 60, a step of 90 is still no gap, while 91 / 60 rounds to 2 and leaves
    // one point missing; a step of 180 leaves two. A step past the threshold rounds to at least 2,
    // so the subtraction cannot wrap below zero.
    if (interval <= 0 || step <= 1.5 * interval) return 0;
    return std::size_t(std::llround(step / interval)) - 1;
}

}  // namespace

CurveStatistics curveStatistics(const chartdesk::Curve& curve, chartdesk::SampleRange range) {
    CurveStatistics s;
    if (range.empty()) return s;
    const std::vector<double>& t = curve.times;
    const std::vector<double>& v = curve.values;
    s.count = range.last - range.first;
    s.first = t[range.first];
    s.last = t[range.last - 1];
    s.min = s.max = v[range.first];
    s.minTime = s.maxTime = t[range.first];
    // Welford's running mean and squared deviations: no cancellation over a year of readings.
    double mean = 0, squares = 0;
    for (std::size_t i = range.first; i < range.last; ++i) {
        const double x = v[i];
        // Strict comparisons keep the time of the first reading when an extreme value occurs
        // again.
        if (x < s.min) s.min = x, s.minTime = t[i];
        if (x > s.max) s.max = x, s.maxTime = t[i];
        const double n = double(i - range.first + 1);
        const double d = x - mean;
        mean += d / n;
        // d is measured from the old mean and x - mean from the new one, so this must follow the
        // update. Values 2 and 4: the second has d = 2, the mean becomes 3, squares 2 * 1 = 2, and
        // stdDev is sqrt(2 / 1).
        squares += d * (x - mean);
        // A gap that ends at the range's first reading lies partly outside the range and is not
        // counted.
        if (i > range.first) {
            if (const std::size_t missing = missingBetween(t[i] - t[i - 1], curve.interval)) {
                s.gaps.push_back({t[i - 1], t[i], missing});
                s.missing += missing;
            }
        }
    }
    s.mean = mean;
    s.stdDev = s.count > 1 ? std::sqrt(squares / double(s.count - 1)) : 0;
    return s;
}

chartdesk::Limits headerLimits(std::span<const std::uint8_t> header) {
    // first<kSize>() requires at least that many bytes, so the length is checked before the view
    // is made.
    if (header.size() != loggerlink::hdr::kSize) return {};
    const device::HeaderView view(header.first<loggerlink::hdr::kSize>());
    const device::LimitValues l = device::ReadLimitValues(view);
    if (!l.on) return {};
    return {l.upper, l.lower};
}

// At most one run is open at a time. With upper 10, interval 60 and delay 2, readings 9, 12, 13, 8
// at times 0, 60, 120, 180 open a run at 60 and end it at 120 + 60 = 180: duration 120, extreme
// 13.
ExcursionSummary findExcursions(const chartdesk::Curve& curve, chartdesk::SampleRange range,
                                const chartdesk::Limits& limits, std::size_t delay) {
    ExcursionSummary out;
    if (!limits.any()) return out;
    const std::vector<double>& t = curve.times;
    const std::vector<double>& v = curve.values;
    // Each reading stands for one interval; a lone reading of a curve without a grid for none.
    const double interval = curve.interval;
    std::optional<Excursion> open;
    auto close = [&] {
        if (!open) return;
        // A shorter run is dropped whole, from the list, the counts and the times. Delays 0 and 1
        // act alike, as an open run has at least one reading.
        if (open->readings >= delay) {
            open->duration = open->end - open->start;
            if (open->side == Excursion::Above) {
                out.timeAbove += open->duration;
                ++out.above;
            } else {
                out.timeBelow += open->duration;
                ++out.below;
            }
            out.excursions.push_back(*open);
        }
        open.reset();
    };
    for (std::size_t i = range.first; i < range.last; ++i) {
        const double x = v[i];
        std::optional<Excursion::Side> side;
        if (limits.upper && x > *limits.upper) side = Excursion::Above;
        else if (limits.lower && x < *limits.lower) side = Excursion::Below;
        const bool afterGap = i > range.first && missingBetween(t[i] - t[i - 1], interval) > 0;
        // Closing comes before opening, so a reading that changes sides or follows a gap ends the
        // old run and starts its own in the same pass.
        if (open && (!side || *side != open->side || afterGap)) close();
        if (!side) continue;
        if (!open) {
            open = Excursion{};
            open->side = *side;
            open->start = t[i];
            open->extreme = x;
            open->extremeTime = t[i];
        }
        ++open->readings;
        open->end = t[i] + interval;
        if (*side == Excursion::Above ? x > open->extreme : x < open->extreme) {
            open->extreme = x;
            open->extremeTime = t[i];
        }
    }
    // A run that lasts to the end of the range has no later reading to close it.
    close();
    return out;
}

}  // namespace viewer
