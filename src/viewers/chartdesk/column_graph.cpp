#include "viewers/chartdesk/column_graph.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace chartdesk {

namespace {

// Below this many samples per pixel column the polyline is cheap and looks the same.
constexpr double kSamplesPerColumn = 2.0;

// floor() and lround() as inline arithmetic: the baseline instruction set has no rounding
// instruction, and a library call per sample shows in a redraw.
int floorToInt(double v) {
    const int i = int(v);
    return v < double(i) ? i - 1 : i;
}
int roundToInt(double v) { return floorToInt(v + 0.5); }

bool plainPainter(const QCPPainter* painter) {
    return !painter->modes().testFlag(QCPPainter::pmVectorized) && painter->device() &&
           painter->device()->devicePixelRatioF() == 1.0 && painter->transform().type() <= QTransform::TxTranslate;
}

}  // namespace

ColumnGraph::ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

bool ColumnGraph::drawnAsColumns(const QCPPainter* painter) const {
    QCPAxis* keys = keyAxis();
    QCPAxis* values = valueAxis();
    if (!visible() || !keys || !values || mDataContainer->isEmpty() || lineStyle() != lsLine ||
        scatterStyle().shape() != QCPScatterStyle::ssNone || pen().widthF() > 1 || pen().style() != Qt::SolidLine ||
        pen().color().alpha() != 255)
        return false;
    if (!plainPainter(painter) || keys->orientation() != Qt::Horizontal || keys->scaleType() != QCPAxis::stLinear ||
        values->scaleType() != QCPAxis::stLinear || keys->rangeReversed() || values->rangeReversed())
        return false;
    const QCPRange keyRange = keys->range();
    if (keyRange.size() <= 0 || values->range().size() <= 0) return false;
    const auto begin = mDataContainer->findBegin(keyRange.lower);
    const auto end = mDataContainer->findEnd(keyRange.upper);
    const double width = keys->coordToPixel(keyRange.upper) - keys->coordToPixel(keyRange.lower);
    return double(end - begin) >= kSamplesPerColumn * width;
}

void ColumnGraph::draw(QCPPainter* painter) {
    if (!drawnAsColumns(painter)) QCPGraph::draw(painter);
}

void ColumnGraph::addColumns(QPoint origin, std::vector<Span>& spans, QVector<QLine>& steps) const {
    QCPAxis* keys = keyAxis();
    QCPAxis* values = valueAxis();
    const QCPRange keyRange = keys->range();
    const QCPRange valueRange = values->range();
    // One sample on either side of the range, so the line runs out of the frame.
    const auto begin = mDataContainer->findBegin(keyRange.lower);
    const auto end = mDataContainer->findEnd(keyRange.upper);
    const double left = keys->coordToPixel(keyRange.lower) - origin.x();
    const double xScale = (keys->coordToPixel(keyRange.upper) - origin.x() - left) / keyRange.size();
    const double bottom = values->coordToPixel(valueRange.lower) - origin.y();
    const double yScale = (values->coordToPixel(valueRange.upper) - origin.y() - bottom) / valueRange.size();
    auto y = [&](double v) { return roundToInt(bottom + (v - valueRange.lower) * yScale); };
    const QRgb colour = pen().color().rgba();  // opaque: the same premultiplied

    struct Column {
        int x;
        double lo, hi, last;
    };
    auto flush = [&](const Column& c, bool hasNext, int nextX, double nextValue) {
        double lo = c.lo, hi = c.hi;
        // The stroke to the next sample: within the column when it is the neighbour, a
        // line of its own across a gap.
        if (hasNext && nextX == c.x + 1) {
            lo = std::min(lo, nextValue);
            hi = std::max(hi, nextValue);
        } else if (hasNext) {
            steps.append(QLine(c.x, y(c.last), nextX, y(nextValue)));
        }
        spans.push_back({c.x, y(hi), y(lo), colour});  // a greater value is higher up
    };
    Column column{0, 0, 0, 0};
    bool have = false;
    for (auto it = begin; it != end; ++it) {
        const double v = it->value;
        if (std::isnan(v)) continue;
        const int x = floorToInt(left + (it->key - keyRange.lower) * xScale);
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
}

CurveCanvas::CurveCanvas(QCustomPlot* plot) : QCPLayerable(plot, QStringLiteral("main")) {}

void CurveCanvas::addGraph(ColumnGraph* graph) { graphs_.append(graph); }

void CurveCanvas::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect CurveCanvas::clipRect() const { return mParentPlot->axisRect()->rect(); }

// Band by band: a band's rows stay in the cache while every span crossing it is written.
// The spans are sorted into the bands they cross first (stably, so a later curve still
// lies over an earlier one).
void CurveCanvas::fillSpans(std::size_t first) {
    constexpr int kBandRows = 32;
    const int w = image_.width(), h = image_.height();
    const int bands = (h + kBandRows - 1) / kBandRows;
    bandStart_.assign(std::size_t(bands) + 1, 0);
    for (std::size_t i = first; i < spans_.size(); ++i) {
        ColumnGraph::Span& s = spans_[i];
        s.top = std::max(0, s.top);
        s.bottom = std::min(h - 1, s.bottom);
        if (s.x < 0 || s.x >= w || s.top > s.bottom) continue;
        for (int b = s.top / kBandRows; b <= s.bottom / kBandRows; ++b) ++bandStart_[std::size_t(b) + 1];
    }
    for (int b = 0; b < bands; ++b) bandStart_[std::size_t(b) + 1] += bandStart_[std::size_t(b)];
    order_.resize(std::size_t(bandStart_.back()));
    bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t i = first; i < spans_.size(); ++i) {
        const ColumnGraph::Span& s = spans_[i];
        if (s.x < 0 || s.x >= w || s.top > s.bottom) continue;
        for (int b = s.top / kBandRows; b <= s.bottom / kBandRows; ++b) order_[std::size_t(bandFill_[std::size_t(b)]++)] = std::uint32_t(i);
    }

    const auto stride = qsizetype(image_.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
    for (int b = 0; b < bands; ++b) {
        const int bandTop = b * kBandRows, bandLast = bandTop + kBandRows - 1;
        for (int k = bandStart_[std::size_t(b)]; k < bandStart_[std::size_t(b) + 1]; ++k) {
            const ColumnGraph::Span& s = spans_[order_[std::size_t(k)]];
            const int top = std::max(bandTop, s.top), last = std::min(bandLast, s.bottom);
            QRgb* p = pixels + qsizetype(top) * stride + s.x;
            for (int row = top; row <= last; ++row, p += stride) *p = s.colour;
        }
    }
}

void CurveCanvas::draw(QCPPainter* painter) {
    QList<const ColumnGraph*> dense;
    for (const QPointer<ColumnGraph>& g : graphs_)
        if (g && g->drawnAsColumns(painter)) dense.append(g);
    if (dense.isEmpty()) return;
    const QRect area = clipRect();
    if (area.isEmpty()) return;
    if (image_.size() != area.size()) image_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    spans_.clear();
    QVector<QLine> steps;
    // In the plot's order, so a later curve lies over an earlier one as with the painter.
    for (const ColumnGraph* g : dense) {
        const auto first = spans_.size();
        g->addColumns(area.topLeft(), spans_, steps);
        if (!steps.isEmpty()) {
            // Rare: drawn now, so the order among curves stays.
            fillSpans(first);
            spans_.resize(first);
            QPainter p(&image_);
            p.setPen(QPen(g->pen().color(), 0));
            p.drawLines(steps);
            steps.clear();
        }
    }
    fillSpans(0);
    painter->drawImage(area.topLeft(), image_);
}

}  // namespace chartdesk
