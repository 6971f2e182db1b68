#include "viewers/chartdesk/column_graph.h"

#include "viewers/chartdesk/parallel_for.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chartdesk {

namespace {

// Below this many samples per pixel column the polyline is cheap and looks the same.
constexpr double kSamplesPerColumn = 2.0;

// floor() and lround() as inline arithmetic: the baseline instruction set has no rounding
// instruction, and a library call per sample shows in a redraw.
// Pixels far outside any image (a deep zoom of the value axis puts them beyond int) are
// held at a bound with room for the arithmetic that follows; NaN goes to the low one.
int floorToInt(double v) {
    constexpr double kBound = 1 << 30;
    if (!(v > -kBound)) return -(1 << 30);
    if (v > kBound) return 1 << 30;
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

ColumnGraph::Columns ColumnGraph::columns(QPoint origin) const {
    QCPAxis* keys = keyAxis();
    QCPAxis* values = valueAxis();
    const QCPRange keyRange = keys->range();
    const QCPRange valueRange = values->range();
    Columns c;
    // One sample on either side of the range, so the line runs out of the frame.
    c.begin = mDataContainer->findBegin(keyRange.lower);
    c.end = mDataContainer->findEnd(keyRange.upper);
    c.keyLower = keyRange.lower;
    c.left = keys->coordToPixel(keyRange.lower) - origin.x();
    c.xScale = (keys->coordToPixel(keyRange.upper) - origin.x() - c.left) / keyRange.size();
    c.valueLower = valueRange.lower;
    c.bottom = values->coordToPixel(valueRange.lower) - origin.y();
    c.yScale = (values->coordToPixel(valueRange.upper) - origin.y() - c.bottom) / valueRange.size();
    c.colour = pen().color().rgba();  // opaque: the same premultiplied
    return c;
}

std::vector<ColumnGraph::Columns> ColumnGraph::pieces(const Columns& c, std::ptrdiff_t samples) {
    auto x = [&](QCPGraphDataContainer::const_iterator it) { return floorToInt(c.left + (it->key - c.keyLower) * c.xScale); };
    std::vector<Columns> out;
    for (auto from = c.begin; from != c.end;) {
        auto to = c.end - from > 2 * samples ? from + samples : c.end;
        // Never through a column: the next piece starts where the pixel changes.
        while (to != c.end && x(to) == x(to - 1)) ++to;
        Columns p = c;
        p.begin = from;
        p.end = to;
        p.piece = true;
        p.curveEnd = c.end;
        out.push_back(p);
        from = to;
    }
    return out;
}

void ColumnGraph::addColumns(const Columns& c, std::vector<Span>& spans, std::vector<QLine>& steps) {
    auto y = [&](double v) { return roundToInt(c.bottom + (v - c.valueLower) * c.yScale); };

    struct Column {
        int x;
        double lo, hi, last;
    };
    auto flush = [&](const Column& col, bool hasNext, int nextX, double nextValue) {
        double lo = col.lo, hi = col.hi;
        // The stroke to the next sample: within the column when it is the neighbour, a
        // line of its own across a gap.
        if (hasNext && nextX == col.x + 1) {
            lo = std::min(lo, nextValue);
            hi = std::max(hi, nextValue);
        } else if (hasNext) {
            steps.emplace_back(col.x, y(col.last), nextX, y(nextValue));
        }
        spans.push_back({col.x, y(hi), y(lo), c.colour});  // a greater value is higher up
    };
    Column column{0, 0, 0, 0};
    bool have = false;
    for (auto it = c.begin; it != c.end; ++it) {
        const double v = it->value;
        if (std::isnan(v)) continue;
        const int x = floorToInt(c.left + (it->key - c.keyLower) * c.xScale);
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
    if (!have) return;
    // A piece's last column joins the curve's next sample, as it would in one run.
    if (c.piece)
        for (auto it = c.end; it != c.curveEnd; ++it)
            if (!std::isnan(it->value)) {
                flush(column, true, floorToInt(c.left + (it->key - c.keyLower) * c.xScale), it->value);
                return;
            }
    flush(column, false, 0, 0);
}

CurveCanvas::CurveCanvas(QCustomPlot* plot) : QCPLayerable(plot, QStringLiteral("main")) {}

void CurveCanvas::addGraph(ColumnGraph* graph) { graphs_.append(graph); }

void CurveCanvas::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect CurveCanvas::clipRect() const { return mParentPlot->axisRect()->rect(); }

// Band by band of rows, the bands on several cores: each writes the rows of its band of
// every span, in the curves' order, so a later curve still lies over an earlier one.
// The first call clears the image too, each band its own rows.
void CurveCanvas::fillSpans(const std::vector<ColumnGraph::Span>& spans, bool clear) {
    constexpr int kBandRows = 64;
    const int w = image_.width(), h = image_.height();
    const auto stride = qsizetype(image_.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
    parallelFor((h + kBandRows - 1) / kBandRows, [&](int band) {
        const int bandTop = band * kBandRows, bandLast = std::min(h, bandTop + kBandRows) - 1;
        if (clear) std::fill(pixels + qsizetype(bandTop) * stride, pixels + qsizetype(bandLast + 1) * stride, QRgb(0));
        for (const ColumnGraph::Span& s : spans) {
            const int top = std::max(bandTop, s.top), last = std::min(bandLast, s.bottom);
            if (s.x < 0 || s.x >= w || top > last) continue;
            QRgb* p = pixels + qsizetype(top) * stride + s.x;
            for (int row = top; row <= last; ++row, p += stride) *p = s.colour;
        }
    });
}

void CurveCanvas::draw(QCPPainter* painter) {
    QList<const ColumnGraph*> dense;
    for (const QPointer<ColumnGraph>& g : graphs_)
        if (g && g->drawnAsColumns(painter)) dense.append(g);
    if (dense.isEmpty()) return;
    const QRect area = clipRect();
    if (area.isEmpty()) return;
    if (image_.size() != area.size()) image_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A long curve (a year's series) in pieces, so that it too is made on several cores.
    constexpr std::ptrdiff_t kPieceSamples = 65536;
    std::vector<ColumnGraph::Columns> columns;
    std::vector<qsizetype> curveOf;
    for (qsizetype i = 0; i < dense.size(); ++i)
        for (const ColumnGraph::Columns& p : ColumnGraph::pieces(dense[i]->columns(area.topLeft()), kPieceSamples)) {
            columns.push_back(p);
            curveOf.push_back(i);
        }
    spans_.resize(columns.size());
    steps_.resize(columns.size());
    parallelFor(int(columns.size()), [&](int i) {
        spans_[std::size_t(i)].clear();
        steps_[std::size_t(i)].clear();
        ColumnGraph::addColumns(columns[std::size_t(i)], spans_[std::size_t(i)], steps_[std::size_t(i)]);
    });
    // In the plot's order, so a later curve lies over an earlier one as with the painter.
    pending_.clear();
    bool cleared = false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        pending_.insert(pending_.end(), spans_[k].begin(), spans_[k].end());
        curveSteps_.insert(curveSteps_.end(), steps_[k].begin(), steps_[k].end());
        const bool lastOfCurve = k + 1 == columns.size() || curveOf[k + 1] != curveOf[k];
        if (!lastOfCurve || curveSteps_.empty()) continue;
        // Rare: drawn now, so the order among curves stays.
        fillSpans(pending_, !cleared);
        cleared = true;
        pending_.clear();
        QPainter p(&image_);
        p.setPen(QPen(dense[curveOf[k]]->pen().color(), 0));
        p.drawLines(curveSteps_.data(), int(curveSteps_.size()));
        curveSteps_.clear();
    }
    fillSpans(pending_, !cleared);
    painter->drawImage(area.topLeft(), image_);
}

}  // namespace chartdesk
