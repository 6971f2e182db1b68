// SPDX-License-Identifier: GPL-3.0-or-later
// Main window placement: read from and written to the "GraphWindow" section.
#pragma once

#include <QRect>
#include <QSize>

namespace app {

// Applies the placement rules to stored values: a position off the desktop (negative,
// right of its right edge, or below its bottom edge minus 30) becomes 0 in that axis; a
// width or height of 0 or less becomes 600 or 563. There is no upper bound.
QRect clampPlacement(QRect stored, QSize desktop);

QRect readStoredPlacement();            // raw stored values, defaults where absent
void writePlacement(const QRect& rect); // normalised, as frameX/frameY/Width/Height

}  // namespace app
