// A curve drawn as a 1-pixel line, fast: where several samples fall into one pixel
// column, the column gets one vertical span from their least to their greatest value
// (joined to the next column's first sample), which is exactly what a 1-pixel polyline
// through them shows. Stroking that polyline costs most of a redraw; the spans are plain
// fills. Zoomed in far enough that samples are wider apart than pixels, in vector output
// (PDF, print) and on axes other than linear, it draws as the ordinary graph.
#pragma once

#include <qcustomplot.h>

namespace chartdesk {

class ColumnGraph : public QCPGraph {
    Q_OBJECT
public:
    ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void draw(QCPPainter* painter) override;

private:
    bool drawColumns(QCPPainter* painter);
};

}  // namespace chartdesk
