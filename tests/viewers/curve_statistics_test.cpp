// The statistics, gaps and excursions a report shows, on small curves whose answers can
// be counted by hand; and the limits read from a settings header.
#include "engine/device/settings_record.h"
#include "viewers/core/curve_statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using chartdesk::Curve;
using chartdesk::Limits;
using viewer::Excursion;

constexpr double kT0 = 1'800'000'000;

// Readings one minute apart, or at the given grid steps (a gap is a missing step).
Curve curveOf(std::vector<double> values, std::vector<int> steps = {}) {
    Curve c;
    c.interval = 60;
    for (std::size_t i = 0; i < values.size(); ++i) c.times.push_back(kT0 + 60.0 * (steps.empty() ? int(i) : steps[i]));
    c.values = std::move(values);
    return c;
}

chartdesk::SampleRange whole(const Curve& c) { return {0, c.values.size()}; }

TEST(CurveStatistics, CountsExtremesMeanSpreadAndGaps) {
    // Readings at grid steps 0 1 2 3 4 7 8 9: three grid points missing between 4 and 7.
    const Curve c = curveOf({2, 4, 4, 4, 5, 5, 7, 9}, {0, 1, 2, 3, 4, 7, 8, 9});
    const viewer::CurveStatistics s = viewer::curveStatistics(c, whole(c));
    EXPECT_EQ(s.count, 8u);
    EXPECT_EQ(s.first, kT0);
    EXPECT_EQ(s.last, kT0 + 540);
    EXPECT_EQ(s.min, 2);
    EXPECT_EQ(s.minTime, kT0);
    EXPECT_EQ(s.max, 9);
    EXPECT_EQ(s.maxTime, kT0 + 540);
    EXPECT_DOUBLE_EQ(s.mean, 5);
    EXPECT_NEAR(s.stdDev, std::sqrt(32.0 / 7), 1e-12);  // of the sample: n - 1
    ASSERT_EQ(s.gaps.size(), 1u);
    EXPECT_EQ(s.gaps[0].after, kT0 + 240);
    EXPECT_EQ(s.gaps[0].before, kT0 + 420);
    EXPECT_EQ(s.gaps[0].missing, 2u);
    EXPECT_EQ(s.missing, 2u);

    // The first reading at the extreme gives its time; a part of the curve counts alone.
    const Curve flat = curveOf({3, 1, 1, 3});
    const viewer::CurveStatistics part = viewer::curveStatistics(flat, {1, 4});
    EXPECT_EQ(part.count, 3u);
    EXPECT_EQ(part.minTime, kT0 + 60);
    EXPECT_EQ(part.maxTime, kT0 + 180);
    EXPECT_EQ(viewer::curveStatistics(flat, {2, 2}).count, 0u);
    EXPECT_EQ(viewer::curveStatistics(curveOf({7}), {0, 1}).stdDev, 0);
}

TEST(CurveStatistics, StaysExactOverALongOffsetSeries) {
    // A large offset with a small spread: a sum of squares would cancel away the spread.
    std::vector<double> v;
    for (int i = 0; i < 200000; ++i) v.push_back(1e6 + (i % 2 ? 0.001 : -0.001));
    const Curve c = curveOf(v);
    EXPECT_NEAR(viewer::curveStatistics(c, whole(c)).stdDev, 0.001 * std::sqrt(200000.0 / 199999), 1e-9);
}

struct ExcursionCase {
    const char* name;
    std::vector<double> values;
    std::vector<int> steps;  // grid steps; empty: one after another
    Limits limits;
    std::size_t delay;
    // expected: side, first step, readings, extreme
    struct Run {
        Excursion::Side side;
        int firstStep;
        std::size_t readings;
        double extreme;
    };
    std::vector<Run> runs;
};

TEST(CurveExcursions, TableOfCases) {
    const Limits both{10.0, 0.0};
    const std::vector<ExcursionCase> cases = {
        {"on the limits is within", {10, 0, 5, 10}, {}, both, 0, {}},
        {"at the first reading", {11, 5, 5}, {}, both, 0, {{Excursion::Above, 0, 1, 11}}},
        {"at the last reading", {5, 5, -1, -3}, {}, both, 0, {{Excursion::Below, 2, 2, -3}}},
        {"the extreme inside a run", {5, 11, 15, 12, 5}, {}, both, 0, {{Excursion::Above, 1, 3, 15}}},
        {"straight from above to below", {11, -1}, {}, both, 0, {{Excursion::Above, 0, 1, 11}, {Excursion::Below, 1, 1, -1}}},
        {"a gap ends a run", {11, 12, 13, 5}, {0, 1, 4, 5}, both, 0,
         {{Excursion::Above, 0, 2, 12}, {Excursion::Above, 4, 1, 13}}},
        {"a delay longer than the excursion", {5, 11, 11, 5}, {}, both, 3, {}},
        {"a delay the excursion meets", {5, 11, 11, 5, 12}, {}, both, 2, {{Excursion::Above, 1, 2, 11}}},
        {"only an upper limit", {-100, 11}, {}, Limits{10.0, std::nullopt}, 0, {{Excursion::Above, 1, 1, 11}}},
        {"only a lower limit", {100, -1}, {}, Limits{std::nullopt, 0.0}, 0, {{Excursion::Below, 1, 1, -1}}},
        {"no limits", {100, -100}, {}, Limits{}, 0, {}},
    };
    for (const ExcursionCase& k : cases) {
        SCOPED_TRACE(k.name);
        const Curve c = curveOf(k.values, k.steps);
        const viewer::ExcursionSummary s = viewer::findExcursions(c, whole(c), k.limits, k.delay);
        ASSERT_EQ(s.excursions.size(), k.runs.size());
        double above = 0, below = 0;
        for (std::size_t i = 0; i < k.runs.size(); ++i) {
            const Excursion& e = s.excursions[i];
            EXPECT_EQ(e.side, k.runs[i].side);
            EXPECT_EQ(e.start, kT0 + 60.0 * k.runs[i].firstStep);
            EXPECT_EQ(e.readings, k.runs[i].readings);
            // Each reading stands for its interval.
            EXPECT_EQ(e.duration, 60.0 * double(k.runs[i].readings));
            EXPECT_EQ(e.end, e.start + e.duration);
            EXPECT_EQ(e.extreme, k.runs[i].extreme);
            (e.side == Excursion::Above ? above : below) += e.duration;
        }
        EXPECT_EQ(s.timeAbove, above);
        EXPECT_EQ(s.timeBelow, below);
        EXPECT_EQ(s.above + s.below, s.excursions.size());
    }
}

TEST(CurveExcursions, ExtremeTimeAndRangeCutting) {
    const Curve c = curveOf({5, 12, 15, 15, 5, 11});
    const viewer::ExcursionSummary s = viewer::findExcursions(c, whole(c), {10.0, 0.0});
    ASSERT_EQ(s.excursions.size(), 2u);
    EXPECT_EQ(s.excursions[0].extremeTime, kT0 + 120);  // the first reading at the extreme
    // A range beginning inside an excursion starts it at the range's first reading.
    const viewer::ExcursionSummary cut = viewer::findExcursions(c, {3, 5}, {10.0, 0.0});
    ASSERT_EQ(cut.excursions.size(), 1u);
    EXPECT_EQ(cut.excursions[0].start, kT0 + 180);
    EXPECT_EQ(cut.excursions[0].readings, 1u);
}

TEST(HeaderLimits, InTheUnitOfTheDataKind) {
    struct Case {
        char kind;
        std::uint16_t upper, lower;
        std::optional<double> wantUpper, wantLower;
    };
    const Case cases[] = {
        {'H', 50, 10, 50.0, 10.0},             // pulses: the code is the count
        {'W', 1255, 1000, 25.5, 0.0},           // moisture: (code - 1000) / 10 percent
        {'V', 16384 + 1500, 16384 - 500, 1.5, -0.5},  // volts: (code - 16384) / 1000
        {'V', 0, 0, std::nullopt, std::nullopt},  // both codes 0: no limits
        {'E', 50, 10, std::nullopt, std::nullopt},  // an event log has none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        std::array<std::uint8_t, loggerlink::hdr::kSize> bytes{};
        const device::MutableHeaderView h(bytes);
        h.setDataKind(std::uint8_t(k.kind));
        h.setUpperLimitCode(k.upper);
        h.setLowerLimitCode(k.lower);
        const Limits l = viewer::headerLimits(bytes);
        ASSERT_EQ(l.upper.has_value(), k.wantUpper.has_value());
        if (l.upper) {
            EXPECT_NEAR(*l.upper, *k.wantUpper, 1e-9);
            EXPECT_NEAR(*l.lower, *k.wantLower, 1e-9);
        }
    }
    const std::array<std::uint8_t, 10> shortBytes{};
    EXPECT_FALSE(viewer::headerLimits(shortBytes).any());
}

}  // namespace
