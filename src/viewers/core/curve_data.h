// SPDX-License-Identifier: GPL-3.0-or-later
// One opened voltage/pulse file as the plot shows it: its samples as times (seconds since
// 1970, the file's start time read as local time, plus k intervals) and physical values.
#pragma once

#include "cfileovs/ovs_file.h"

#include <QString>

#include <optional>
#include <vector>

namespace chartdesk {

// Upper and lower limits in a curve's unit; either may be missing.
struct Limits {
    std::optional<double> upper;
    std::optional<double> lower;
    bool any() const { return upper || lower; }
    bool operator==(const Limits&) const = default;
};

struct Curve {
    QString path;
    QString title;  // the window's title for it; empty: the file's name
    QString name;  // displayName() of the channel name
    QString unit;  // trimmed
    int decimals = 0;  // digits a value is shown with
    double interval = 0;  // seconds between readings; 0 for one reading
    Limits limits;  // the logger's, from the recording's settings header; none from a file
    std::vector<double> times;
    std::vector<double> values;
};

struct LoadResult {
    std::optional<Curve> curve;
    QString error;  // "<path>: <reason>" when curve is empty
};

// A file's padded channel name ("GROUP    / UNIT     ") as people read it: each part
// trimmed, empty parts left out; fallback when nothing is left.
QString displayName(const std::string& channelName, const QString& fallback);

// Reads and converts a file; every refusal names the file and the reason.
LoadResult loadCurve(const QString& path);
// The digits a value of the file's kind is shown with.
int curveDecimals(const cfileovs::OvsFile& file);
// The curve of an already read file.
LoadResult curveOf(const cfileovs::OvsFile& file, const QString& path);

// Index range [first, last) of the samples with first <= time <= last.
struct SampleRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first >= last; }
};
SampleRange samplesIn(const Curve& curve, double from, double to);

struct Stats {
    double min = 0;
    double max = 0;
    double mean = 0;
    std::size_t count = 0;
};
// Over the samples of the range; count 0 when there are none.
Stats statsOf(const Curve& curve, SampleRange range);

// The sample nearest to time, or -1 when time lies outside the curve's span (by more
// than half an interval) or the curve is empty.
long nearestSample(const Curve& curve, double time);

}  // namespace chartdesk
