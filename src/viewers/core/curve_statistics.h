// SPDX-License-Identifier: GPL-3.0-or-later
// What a report says about a curve over a range: the statistics of its readings, the gaps
// in its time grid, and its excursions beyond upper and lower limits. Pure functions of the
// curve's times and values; the report, the tool's stats and the graph viewer share them.
#pragma once

#include "viewers/core/curve_data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace viewer {

// Missing grid points between two readings.
struct Gap {
    double after = 0;   // the reading before the gap
    double before = 0;  // the reading after it
    std::size_t missing = 0;
};

struct CurveStatistics {
    std::size_t count = 0;  // readings; everything else is 0 when there are none
    double first = 0;       // times, seconds since 1970
    double last = 0;
    double min = 0;
    double minTime = 0;     // the first reading at the minimum
    double max = 0;
    double maxTime = 0;
    double mean = 0;
    double stdDev = 0;      // of the sample (n - 1); 0 for one reading
    std::vector<Gap> gaps;
    std::size_t missing = 0;  // grid points, over all gaps
};

// Over the readings of range. A step of more than one and a half of the curve's intervals
// between readings is a gap (an interval of 0: no grid, no gaps).
CurveStatistics curveStatistics(const chartdesk::Curve& curve, chartdesk::SampleRange range);

// The limits a logger's settings header holds, in the unit of its readings (volts, pulses,
// percent); none when it holds none, or when the bytes are no header.
chartdesk::Limits headerLimits(std::span<const std::uint8_t> header);

struct Excursion {
    enum Side { Above, Below };
    Side side = Above;
    double start = 0;     // time of its first reading
    double end = 0;       // one interval after its last reading: when the next was due
    double duration = 0;  // end - start
    std::size_t readings = 0;
    double extreme = 0;   // the highest (above) or lowest (below) value
    double extremeTime = 0;
};

struct ExcursionSummary {
    std::vector<Excursion> excursions;  // in time order
    double timeAbove = 0;  // seconds, of the counted excursions
    double timeBelow = 0;
    std::size_t above = 0;
    std::size_t below = 0;
};

// The runs of readings beyond a limit (a reading on a limit is within it). A run ends at a
// reading within the limits, on the other side, or at a gap (nothing is known of the
// missing readings). A run counts only when it has at least delay readings, as a logger's
// alarm delay would have it.
ExcursionSummary findExcursions(const chartdesk::Curve& curve, chartdesk::SampleRange range, const chartdesk::Limits& limits,
                                std::size_t delay = 0);

}  // namespace viewer
