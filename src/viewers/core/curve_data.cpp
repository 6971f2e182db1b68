/*
 * Turns a voltage/pulse file that has been read into the curve the plot draws, and answers
 * questions about that curve by sample index. loadCurve reads a path and hands the file to
 * curveOf, which checks it, fills parallel vectors of times and values, and returns either a curve
 * or an error text. samplesIn maps a time span to a half-open index range, the form statsOf takes.
 * The lookups by time are binary searches, so the times must be in ascending order.
 */
#include "viewers/core/curve_data.h"

#include "engine/download/sample_times.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace chartdesk {

// Digits that show a value of the file's kind without inventing or losing precision.
int curveDecimals(const cfileovs::OvsFile& f) {
    // At least one decimal even when the file's own count is 0; a count of 2 stays 2.
    if (f.conversionFlag == 1) return std::max<int>(f.decimals, 1);  // the offset is in tenths
    if ((f.pulseState == 0 || f.pulseState == 1) && f.unitText == "V") return 3;  // millivolts
    return 0;
}

QString displayName(const std::string& channelName, const QString& fallback) {
    QStringList parts;
    // Blank parts vanish together with their slash: "GROUP /  / UNIT" gives "GROUP / UNIT".
    for (const QString& part : QString::fromStdString(channelName).split(u'/')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) parts << trimmed;
    }
    return parts.isEmpty() ? fallback : parts.join(QStringLiteral(" / "));
}

LoadResult curveOf(const cfileovs::OvsFile& file, const QString& path) {
    LoadResult r;
    if (file.values.empty()) {
        r.error = path + QStringLiteral(": the file holds no values");
        return r;
    }
    const std::optional<std::int64_t> start = download::firstSampleTime(file);
    if (!start) {
        r.error = path + QStringLiteral(": the start time does not exist in this time zone");
        return r;
    }
    // A zero interval would put all the readings at the start time; a single reading needs no
    // interval and passes.
    if (file.interval == 0 && file.values.size() > 1) {
        r.error = path + QStringLiteral(": the recording interval is 0");
        return r;
    }
    Curve c;
    c.path = path;
    c.name = displayName(file.channelName, QFileInfo(path).fileName());
    c.unit = QString::fromStdString(file.unitText).trimmed();
    c.decimals = curveDecimals(file);
    c.interval = double(file.interval);
    c.times.reserve(file.values.size());
    c.values.reserve(file.values.size());
    for (std::size_t k = 0; k < file.values.size(); ++k) {
        c.times.push_back(double(download::sampleTime(*start, file.interval, k)));
        c.values.push_back(cfileovs::physicalValue(file, file.values[k]));
    }
    r.curve = std::move(c);
    return r;
}

LoadResult loadCurve(const QString& path) {
    const cfileovs::ReadResult read = cfileovs::readOvsFile(path.toStdString());
    if (!read) {
        LoadResult r;
        // The reader's errors begin with the path already.
        r.error = QString::fromStdString(read.error);
        if (!r.error.startsWith(path)) r.error = path + QStringLiteral(": ") + r.error;
        return r;
    }
    return curveOf(*read.file, path);
}

SampleRange samplesIn(const Curve& curve, double from, double to) {
    const auto b = std::lower_bound(curve.times.begin(), curve.times.end(), from);
    // Searching from b on keeps e from falling before it, so a reversed span gives an empty range.
    // Times 0, 10, 20 with the span 10 to 20 give [1, 3).
    const auto e = std::upper_bound(b, curve.times.end(), to);
    return {std::size_t(b - curve.times.begin()), std::size_t(e - curve.times.begin())};
}

Stats statsOf(const Curve& curve, SampleRange range) {
    Stats s;
    if (range.empty()) return s;
    s.min = s.max = curve.values[range.first];
    double sum = 0;
    for (std::size_t i = range.first; i < range.last; ++i) {
        const double v = curve.values[i];
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
        sum += v;
    }
    s.count = range.last - range.first;
    s.mean = sum / double(s.count);
    return s;
}

long nearestSample(const Curve& curve, double time) {
    if (curve.times.empty()) return -1;
    // Half of the first step is the margin at both ends: with times 0, 10, 20, a time of 24 gives
    // index 2 and 26 gives -1. A lone reading has no margin and matches only its exact time.
    const double half = curve.times.size() > 1 ? (curve.times[1] - curve.times[0]) / 2 : 0;
    if (time < curve.times.front() - half || time > curve.times.back() + half) return -1;
    const auto it = std::lower_bound(curve.times.begin(), curve.times.end(), time);
    if (it == curve.times.begin()) return 0;
    if (it == curve.times.end()) return long(curve.times.size()) - 1;
    const auto before = it - 1;
    // A tie goes to the earlier sample: 15 between 10 and 20 picks the one at 10.
    return long((time - *before <= *it - time ? before : it) - curve.times.begin());
}

}  // namespace chartdesk
