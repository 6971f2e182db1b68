// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/painter_threads.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace desktop {

void startPainterThreads() {
    // Some thousand rows: split into as many parts as there are cores. A half-transparent
    // pen takes the blending path, the one that is split.
    constexpr int kRows = 1024;
    QImage image(1, kRows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(0, 0, 0, 128));
    painter.drawLine(0, 0, 0, kRows - 1);
}

}  // namespace desktop
