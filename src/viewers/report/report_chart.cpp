/*
 * Paints one curve's report chart with any QPainter and works out round tick values for its two
 * axes. paintChart first fixes the value range and measures the value labels, because their width
 * decides where the plot box begins; the x and y mappings made from that box then place everything
 * else. Painting goes from back to front: shaded excursions, grid and labels, the thinned curve,
 * and the limit lines on top. niceTicks chooses value steps of 1, 2 or 5 times a power of ten,
 * while timeTicks counts from local midnight.
 */
#include "viewers/report/report_chart.h"

#include "viewers/core/local_time.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>

namespace report {

namespace {

// The start of t's local minute, hour (step >= 1 h) or day (step >= 1 d).
double localFloor(double t, double step) {
    // Rounded down rather than cut towards zero, so times before 1970 also go to the earlier
    // second.
    const auto whole = std::time_t(std::floor(t));
    std::tm local{};
    localtime_r(&whole, &local);
    local.tm_sec = 0;
    if (step >= 3600) local.tm_min = 0;
    if (step >= 86400) local.tm_hour = 0;
    // Lets mktime work out whether summer time holds at the new moment; midnight can lie on the
    // other side of a clock change from t.
    local.tm_isdst = -1;
    return double(std::mktime(&local));
}

QString numberText(double v, double step) {
    int digits = 0;
    // Finds the fewest decimals that show the step exactly, six at most. A step of 0.25 is whole
    // only after two shifts (2.5, then 25), so its labels get two decimals.
    while (digits < 6 && std::abs(step * std::pow(10.0, digits) - std::round(step * std::pow(10.0, digits))) > 1e-6)
        ++digits;
    return QString::number(v, 'f', digits);
}

}  // namespace

std::vector<double> niceTicks(double lo, double hi, int count) {
    std::vector<double> ticks;
    // Written as !(hi > lo) so that a NaN bound is turned away too.
    if (!(hi > lo) || count < 1 || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    // From 0 to 37 with count 6, raw is 6.17 and power 1; 1, 2 and 5 are too small, so the step is
    // 10 and the ticks are 0, 10, 20 and 30.
    const double raw = (hi - lo) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw) break;
    }
    // The small tolerance keeps a tick that falls on lo or hi when the division or the repeated
    // adding is off in its last digits.
    for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    return ticks;
}

std::vector<double> timeTicks(double from, double to, int count) {
    std::vector<double> ticks;
    if (!(to > from) || count < 1) return ticks;
    static constexpr std::array<double, 18> kSteps = {60,     120,    300,    600,     900,     1800,
                                                      3600,   7200,   10800,  21600,   43200,   86400,
                                                      172800, 604800, 1209600, 2592000, 5184000, 7776000};
    // The first listed step that is long enough wins: 24 hours with count 6 wants 14400 seconds
    // and gets 21600, so ticks at 0, 6, 12 and 18 o'clock. Spans too long for the list keep its
    // last step and get more ticks than asked for.
    const double wanted = (to - from) / count;
    double step = kSteps.back();
    for (const double s : kSteps)
        if (s >= wanted) {
            step = s;
            break;
        }
    // Steps of days go by the calendar (a clock change makes a day 23 or 25 hours).
    const int days = step >= 86400 ? int(step / 86400) : 0;
    // From the local midnight before, so the ticks fall on round local times.
    double t = localFloor(from, 86400);
    // Ticks between that midnight and from are stepped over, not stored. The cap bounds the list
    // for very long spans.
    while (t <= to && ticks.size() < 1000) {
        if (t >= from) ticks.push_back(t);
        if (days) {
            auto whole = std::time_t(t);
            std::tm local{};
            localtime_r(&whole, &local);
            // The day may run past the end of the month; mktime carries it over, so 31 January
            // plus 1 becomes 1 February.
            local.tm_mday += days;
            local.tm_isdst = -1;
            t = double(std::mktime(&local));
        } else {
            t += step;
        }
    }
    return ticks;
}

void paintChart(QPainter& p, const QRectF& area, const viewer::ReportCurve& c, double from, double to, int dateOrder) {
    const chartdesk::Curve& curve = c.curve;
    const chartdesk::SampleRange range = c.range;
    // The value axis fits the readings and the limits.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // The statistics count only when there are readings. With neither readings nor limits lo stays
    // infinite, and the axis falls back to 0 to 1 below.
    if (!range.empty()) lo = c.stats.min, hi = c.stats.max;
    if (c.limits.upper) lo = std::min(lo, *c.limits.upper), hi = std::max(hi, *c.limits.upper);
    if (c.limits.lower) lo = std::min(lo, *c.limits.lower), hi = std::max(hi, *c.limits.lower);
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    // A flat curve would leave no height to divide by: readings all at 5 get 4 to 6, and the
    // margin makes that 3.9 to 6.1.
    if (hi - lo < 1e-9) lo -= 1, hi += 1;
    const double margin = (hi - lo) * 0.05;
    lo -= margin, hi += margin;
    // Keeps the division in x() away from zero when the span is empty.
    if (!(to > from)) to = from + 1;

    const QFontMetricsF fm(p.font());
    const std::vector<double> vticks = niceTicks(lo, hi, 6);
    double labelWidth = 0;
    // The distance between ticks sets the decimals of all value labels, so they have the same
    // number of places.
    const double vstep = vticks.size() > 1 ? vticks[1] - vticks[0] : 1;
    for (const double v : vticks) labelWidth = std::max(labelWidth, fm.horizontalAdvance(numberText(v, vstep)));
    // Gives just the top left corner: the value labels and one line height for the upright unit
    // text come before it. The box leaves two lines at the bottom, for the tick labels and the
    // time label.
    const QRectF plot(area.left() + labelWidth + 8 + fm.height(), area.top() + 4, 0, 0);
    const QRectF box(plot.topLeft(),
                     QPointF(area.right() - 4, area.bottom() - 2 * fm.height() - 8));
    auto x = [&](double t) { return box.left() + (t - from) / (to - from) * box.width(); };
    // Painter coordinates grow downwards, so higher values are subtracted from the bottom edge.
    auto y = [&](double v) { return box.bottom() - (v - lo) / (hi - lo) * box.height(); };

    p.save();
    // Excursions shaded between their limit and the plot's edge.
    for (const viewer::Excursion& e : c.excursions.excursions) {
        // An excursion may begin or end outside the span shown, so it is cut to the box and
        // dropped if nothing remains.
        const double l = std::max(x(e.start), box.left()), r = std::min(x(e.end), box.right());
        if (r <= l) continue;
        const bool above = e.side == viewer::Excursion::Above;
        // An excursion on one side needs that side's limit to be set, as it is read here without a
        // test.
        const double edge = above ? y(*c.limits.upper) : y(*c.limits.lower);
        const QRectF shade = above ? QRectF(QPointF(l, box.top()), QPointF(r, edge))
                                   : QRectF(QPointF(l, edge), QPointF(r, box.bottom()));
        p.fillRect(shade, above ? QColor(230, 80, 60, 60) : QColor(60, 110, 230, 60));
    }

    // Grid and tick labels.
    p.setPen(QPen(QColor(215, 215, 215), 0.5));
    for (const double v : vticks) p.drawLine(QLineF(box.left(), y(v), box.right(), y(v)));
    const std::vector<double> tticks = timeTicks(from, to, 6);
    for (const double t : tticks) p.drawLine(QLineF(x(t), box.top(), x(t), box.bottom()));
    p.setPen(QPen(Qt::black, 0.8));
    p.drawRect(box);
    for (const double v : vticks)
        p.drawText(QRectF(area.left() + fm.height(), y(v) - fm.height() / 2, labelWidth + 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, numberText(v, vstep));
    // Ticks less than a day apart need the time to tell them apart; wider ones show the date
    // alone.
    const bool withTime = tticks.size() > 1 && tticks[1] - tticks[0] < 86400;
    // Minus infinity lets the first label pass the overlap test.
    double labelsEnd = -std::numeric_limits<double>::infinity();
    for (const double t : tticks) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(t));
        const QString text = withTime ? viewer::localDateTimeText(when, dateOrder).left(16)
                                      : viewer::localDateText(when, dateOrder);
        const double w = fm.horizontalAdvance(text) + 8;
        // A label that would touch the one before or stick out is left out (its grid line stays).
        if (x(t) - w / 2 < labelsEnd || x(t) + w / 2 > area.right()) continue;
        p.drawText(QRectF(x(t) - w / 2, box.bottom() + 3, w, fm.height()), Qt::AlignCenter, text);
        labelsEnd = x(t) + w / 2;
    }
    p.drawText(QRectF(box.left(), box.bottom() + 3 + fm.height(), box.width(), fm.height()), Qt::AlignCenter,
               viewer::localTimeLabel(qint64(from), qint64(to)));
    // After the turn the text reads upwards and the rectangle's width runs along the plot's
    // height, so starting at minus half of it centres the unit on the axis.
    p.save();
    p.translate(area.left() + fm.height() * 0.8, box.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-box.height() / 2, -fm.height(), box.height(), fm.height()), Qt::AlignCenter,
               c.curve.unit.isEmpty() ? QStringLiteral("value") : c.curve.unit);
    p.restore();

    // Keeps the curve and the limit lines inside the box; the last restore() lifts the clip again.
    p.setClipRect(box);
    // The readings, at most a few points per column of the plot: the first, lowest, highest
    // and last reading of each, so no peak is lost however many readings there are.
    QPainterPath path;
    bool penDown = false;
    // Two columns per unit of width: a box 500 wide has 1000, so a day is cut into columns of 86.4
    // seconds. Readings one second apart then shrink from about 86 to at most 4 points per column.
    const double columns = std::max(1.0, box.width() * 2);
    const double perColumn = (to - from) / columns;
    std::size_t i = range.first;
    // The range is half open: last is one past the final reading. Each round takes the readings i
    // to j - 1 and goes on from j.
    while (i < range.last) {
        const double column = std::floor((curve.times[i] - from) / perColumn);
        std::size_t j = i, lowAt = i, highAt = i;
        while (j < range.last && std::floor((curve.times[j] - from) / perColumn) == column) {
            // A gap inside a column ends the group early, so the points on its two sides are not
            // joined. The test j > i lets the group's first reading through, without which the
            // outer loop would stand still.
            if (j > i && curve.interval > 0 && curve.times[j] - curve.times[j - 1] > 1.5 * curve.interval) break;
            if (curve.values[j] < curve.values[lowAt]) lowAt = j;
            if (curve.values[j] > curve.values[highAt]) highAt = j;
            ++j;
        }
        // Putting the lowest and highest in order of index keeps the line running forward in time.
        // It also brings equal picks next to each other, so comparing with the previous one is
        // enough; a lone reading yields one point.
        std::array<std::size_t, 4> picks{i, std::min(lowAt, highAt), std::max(lowAt, highAt), j - 1};
        for (std::size_t k = 0; k < picks.size(); ++k) {
            if (k > 0 && picks[k] == picks[k - 1]) continue;
            const QPointF pt(x(curve.times[picks[k]]), y(curve.values[picks[k]]));
            if (penDown) path.lineTo(pt);
            else path.moveTo(pt), penDown = true;
        }
        // A gap in the grid leaves a gap in the line.
        if (j < range.last && curve.interval > 0 && curve.times[j] - curve.times[j - 1] > 1.5 * curve.interval)
            penDown = false;
        i = j;
    }
    p.setPen(QPen(QColor(20, 90, 170), 0.7));
    // With a brush still set by the caller, the open curve would be filled as an area.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A lone reading is a dot.
    if (range.last - range.first == 1)
        p.drawEllipse(QPointF(x(curve.times[range.first]), y(curve.values[range.first])), 1.5, 1.5);

    QPen limitPen(QColor(200, 30, 30), 0.9, Qt::DashLine);
    p.setPen(limitPen);
    for (const std::optional<double>& l : {c.limits.upper, c.limits.lower})
        if (l) p.drawLine(QLineF(box.left(), y(*l), box.right(), y(*l)));
    p.restore();
}

}  // namespace report
