/*
 * Turns the samples of several curves in a time range into rows of text. The sample times of all
 * curves are first merged into one sorted list without repeats, then each curve is walked once
 * beside that list, giving a text where it has a sample and an empty cell where it has none.
 */
#include "viewers/chartdesk/visible_table.h"

#include <QDateTime>

#include <algorithm>

namespace chartdesk {

QString datePattern(int dateFormat) {
    switch (dateFormat) {
    case 0: return QStringLiteral("MM/dd/yyyy");
    case 1: return QStringLiteral("dd/MM/yyyy");
    default: return QStringLiteral("yyyy/MM/dd");
    }
}

QString localTimeText(double time, int dateFormat) {
    return QDateTime::fromSecsSinceEpoch(qint64(time)).toString(datePattern(dateFormat) + QStringLiteral(" hh:mm:ss"));
}

QString valueText(const Curve& curve, double value) { return QString::number(value, 'f', curve.decimals); }

ValueTable valueTable(const std::vector<const Curve*>& curves, double from, double to, int dateFormat) {
    ValueTable t;
    t.header << QStringLiteral("Date/Time");
    std::vector<SampleRange> ranges;
    for (const Curve* c : curves) {
        t.header << (c->unit.isEmpty() ? c->name : c->name + QStringLiteral(" [") + c->unit + QLatin1Char(']'));
        ranges.push_back(samplesIn(*c, from, to));
        const auto& ts = c->times;
        // The range runs from first up to but not including last.
        t.times.insert(t.times.end(), ts.begin() + long(ranges.back().first), ts.begin() + long(ranges.back().last));
    }
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(t.times.begin(), t.times.end());
    t.times.erase(std::unique(t.times.begin(), t.times.end()), t.times.end());

    // Walk each curve's samples alongside the merged times.
    std::vector<std::size_t> next;
    for (const SampleRange& r : ranges) next.push_back(r.first);
    t.rows.reserve(t.times.size());
    for (double time : t.times) {
        QStringList row{localTimeText(time, dateFormat)};
        for (std::size_t i = 0; i < curves.size(); ++i) {
            // Exact comparison works because the row times are copies of the curves' own. Curves
            // with times 10, 20 and 20, 30 give rows 10, 20, 30; the first curve is empty at 30,
            // the second at 10.
            if (next[i] < ranges[i].last && curves[i]->times[next[i]] == time)
                row << valueText(*curves[i], curves[i]->values[next[i]++]);
            else
                row << QString();
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace chartdesk
