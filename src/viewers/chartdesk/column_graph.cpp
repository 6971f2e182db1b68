#include "viewers/chartdesk/column_graph.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace chartdesk {

namespace {

// Below this many samples per pixel column the polyline is cheap and looks the same.
constexpr double kSamplesPerColumn = 2.0;

}  // namespace

ColumnGraph::ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void ColumnGraph::draw(QCPPainter* painter) {
    if (!drawColumns(painter)) QCPGraph::draw(painter);
}

bool ColumnGraph::drawColumns(QCPPainter* painter) {
    QCPAxis* keys = keyAxis();
    QCPAxis* values = valueAxis();
    if (!keys || !values || mDataContainer->isEmpty() || lineStyle() != lsLine || scatterStyle().shape() != QCPScatterStyle::ssNone)
        return false;
    if (painter->modes().testFlag(QCPPainter::pmVectorized) || keys->orientation() != Qt::Horizontal ||
        keys->scaleType() != QCPAxis::stLinear || values->scaleType() != QCPAxis::stLinear)
        return false;
    const QCPRange keyRange = keys->range();
    const QCPRange valueRange = values->range();
    if (keyRange.size() <= 0 || valueRange.size() <= 0) return false;
    // One sample on either side of the range, so the line runs out of the frame.
    const auto begin = mDataContainer->findBegin(keyRange.lower);
    const auto end = mDataContainer->findEnd(keyRange.upper);
    const double left = keys->coordToPixel(keyRange.lower);
    const double width = keys->coordToPixel(keyRange.upper) - left;
    if (double(end - begin) < kSamplesPerColumn * std::abs(width)) return false;

    const double xScale = width / keyRange.size();
    const double bottom = values->coordToPixel(valueRange.lower);
    const double yScale = (values->coordToPixel(valueRange.upper) - bottom) / valueRange.size();
    auto y = [&](double v) { return int(std::lround(bottom + (v - valueRange.lower) * yScale)); };

    QVector<QLine> lines;
    lines.reserve(int(std::abs(width)) + 8);
    struct Column {
        int x;
        double lo, hi, last;
    };
    auto flush = [&](const Column& c, bool hasNext, int nextX, double nextValue) {
        double lo = c.lo, hi = c.hi;
        // The stroke to the next sample: within the column when it is the neighbour, a
        // segment of its own across a gap.
        if (hasNext && nextX == c.x + 1) {
            lo = std::min(lo, nextValue);
            hi = std::max(hi, nextValue);
        } else if (hasNext) {
            lines.append(QLine(c.x, y(c.last), nextX, y(nextValue)));
        }
        lines.append(QLine(c.x, y(lo), c.x, y(hi)));
    };
    Column column{0, 0, 0, 0};
    bool have = false;
    for (auto it = begin; it != end; ++it) {
        const double v = it->value;
        if (std::isnan(v)) continue;
        const int x = int(std::floor(left + (it->key - keyRange.lower) * xScale));
        if (have && x == column.x) {
            column.lo = std::min(column.lo, v);
            column.hi = std::max(column.hi, v);
            column.last = v;
            continue;
        }
        if (have) flush(column, true, x, v);
        column = {x, v, v, v};
        have = true;
    }
    if (have) flush(column, false, 0, 0);

    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawLines(lines);
    return true;
}

}  // namespace chartdesk
