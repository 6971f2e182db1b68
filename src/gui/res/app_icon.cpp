/*
 * Paints the program icon at four sizes, with each coordinate a fraction of the size, so that
 * every pixmap is drawn at its own resolution and not scaled from another. The first call builds
 * the icon in a static and later calls return it, so the GUI application must exist by the first
 * call.
 */
#include "gui/res/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace res {

QIcon appIcon() {
    static const QIcon icon = [] {
        QIcon result;
        for (int size : {16, 32, 48, 64}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal s = size;
            // A logger body with a trace across its display.
            p.setPen(QPen(QColor(30, 60, 110), s / 16.0));
            p.setBrush(QColor(70, 130, 200));
            p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.12, s * 0.12);
            p.setBrush(QColor(235, 245, 235));
            const QRectF screen(s * 0.2, s * 0.25, s * 0.6, s * 0.4);
            p.drawRect(screen);
            QPainterPath trace;
            trace.moveTo(screen.left(), screen.center().y());
            trace.cubicTo(screen.left() + screen.width() * 0.3, screen.top(),
                          screen.left() + screen.width() * 0.6, screen.bottom(), screen.right(),
                          screen.top() + screen.height() * 0.3);
            // At 16 pixels s / 20 is 0.8, so the pen is held at 1; at 64 it is 3.2.
            p.setPen(QPen(QColor(200, 40, 40), qMax(1.0, s / 20.0)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(trace);
            // Painting ends before the icon takes its copy of the pixmap.
            p.end();
            result.addPixmap(pm);
        }
        return result;
    }();
    return icon;
}

}  // namespace res
