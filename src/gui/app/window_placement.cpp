/*
 * Reads the main window's rectangle from the settings, replaces positions off the desktop and
 * sizes of zero or less, and writes a rectangle back as four settings.
 */
#include "gui/app/window_placement.h"

#include "engine/platform/settings.h"

namespace app {

QRect clampPlacement(QRect stored, QSize desktop) {
    int x = stored.x();
    int y = stored.y();
    int w = stored.width();
    int h = stored.height();
    if (x < 0 || x > desktop.width()) x = 0;
    // On a desktop 1080 high a stored y of 1050 is kept, and 1051 becomes 0.
    if (y < 0 || y > desktop.height() - 30) y = 0;
    if (w <= 0) w = settings::kWidth.defaultValue;
    if (h <= 0) h = settings::kHeight.defaultValue;
    return {x, y, w, h};
}

QRect readStoredPlacement() {
    return {settings::read(settings::kFrameX), settings::read(settings::kFrameY),
            settings::read(settings::kWidth), settings::read(settings::kHeight)};
}

void writePlacement(const QRect& rect) {
    const QRect r = rect.normalized();
    settings::writeAll({{settings::kFrameX, r.left()},
                        {settings::kFrameY, r.top()},
                        {settings::kWidth, r.width()},
                        {settings::kHeight, r.height()}});
}

}  // namespace app
