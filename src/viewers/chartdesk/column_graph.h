// SPDX-License-Identifier: GPL-3.0-or-later
// Curves drawn as 1-pixel lines, fast. Where several samples fall into one pixel column,
// the column gets one vertical span from their least to their greatest value (joined to
// the next column's first sample): exactly the pixels a 1-pixel polyline through them
// covers. Stroking that polyline, or filling 1-pixel-wide spans through the painter, costs
// per pixel row; so the canvas writes the spans of every dense curve straight into one
// image of the plot area and draws that once. The curves' spans are made, and the bands of
// the image's rows written, on several cores.
//
// A curve is drawn as the ordinary graph when it is zoomed in so far that its samples lie
// further apart than pixels, in vector output (PDF, print), on a scaled painter (a
// high-density screen) and on axes other than linear.
#pragma once

#include <qcustomplot.h>

#include <QImage>
#include <QList>
#include <QLine>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace chartdesk {

class ColumnGraph : public QCPGraph {
    Q_OBJECT
public:
    ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // Whether the canvas draws this curve on painter, rather than the graph itself.
    bool drawnAsColumns(const QCPPainter* painter) const;
    struct Span {
        int x, top, bottom;  // pixels of an image whose top left is at the origin given
        QRgb colour;
    };
    // What the columns are made from, read from the graph and its axes.
    struct Columns {
        QCPGraphDataContainer::const_iterator begin, end;
        double left = 0, xScale = 0, keyLower = 0;
        double bottom = 0, yScale = 0, valueLower = 0;
        QRgb colour = 0;
        // A piece of the curve ends at end; the curve itself at curveEnd (piece: true).
        bool piece = false;
        QCPGraphDataContainer::const_iterator curveEnd{};
    };
    Columns columns(QPoint origin) const;
    // The curve in pieces of about `samples` samples, each starting at a pixel column of
    // its own: their columns, made one after the other, are the curve's.
    static std::vector<Columns> pieces(const Columns& c, std::ptrdiff_t samples);
    // The columns in the colour of the pen onto spans; a step across a gap (rare) onto
    // steps. Touches no widget: runs on any thread.
    static void addColumns(const Columns& c, std::vector<Span>& spans, std::vector<QLine>& steps);

protected:
    void draw(QCPPainter* painter) override;
};

class CurveCanvas : public QCPLayerable {
    Q_OBJECT
public:
    explicit CurveCanvas(QCustomPlot* plot);
    void addGraph(ColumnGraph* graph);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    void fillSpans(const std::vector<ColumnGraph::Span>& spans, bool clear);

    QList<QPointer<ColumnGraph>> graphs_;
    QImage image_;  // kept between frames: no allocation per redraw
    std::vector<std::vector<ColumnGraph::Span>> spans_;  // per piece of a dense curve
    std::vector<std::vector<QLine>> steps_;  // per piece
    std::vector<QLine> curveSteps_;          // of the curve being drawn
    std::vector<ColumnGraph::Span> pending_;  // in the curves' order, not yet written
};

}  // namespace chartdesk
