/*
 * Merges the samples of several curves within one time range into rows of distinct times, and
 * makes the number and heading texts. The curves' times are pooled, sorted and made unique before
 * one pass fills the rows. The table keeps the curve pointers it was given, so the curves must
 * outlive it.
 */
#include "viewers/core/visible_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chartdesk {

QString valueText(const Curve& curve, double value) { return QString::number(value, 'f', curve.decimals); }

QString curveHeading(const Curve& c) {
    return c.unit.isEmpty() ? c.name : c.name + QStringLiteral(" [") + c.unit + QLatin1Char(']');
}

ValueTable valueTable(const std::vector<const Curve*>& curves, double from, double to) {
    ValueTable t;
    t.curves = curves;
    std::vector<SampleRange> ranges;
    for (const Curve* c : curves) {
        ranges.push_back(samplesIn(*c, from, to));
        const auto& ts = c->times;
        t.times.insert(t.times.end(), ts.begin() + long(ranges.back().first), ts.begin() + long(ranges.back().last));
    }
    std::sort(t.times.begin(), t.times.end());
    t.times.erase(std::unique(t.times.begin(), t.times.end()), t.times.end());

    // Walk each curve's samples alongside the merged times.
    std::vector<std::size_t> next;
    for (const SampleRange& r : ranges) next.push_back(r.first);
    t.values.reserve(t.times.size());
    // A cursor moves only on a match, so a curve's times must rise without repeats. With A at 1,
    // 2, 4 and B at 2, 3, the rows are 1 (A), 2 (both), 3 (B) and 4 (A), with NaN elsewhere.
    for (double time : t.times) {
        std::vector<double> row(curves.size(), std::numeric_limits<double>::quiet_NaN());
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (next[i] < ranges[i].last && curves[i]->times[next[i]] == time) row[i] = curves[i]->values[next[i]++];
        t.values.push_back(std::move(row));
    }
    return t;
}

}  // namespace chartdesk
