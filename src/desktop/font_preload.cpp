// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

// The library keeps the first configuration loaded as its current one, and the toolkit's
// font database takes that one.
FontPreload::FontPreload() : thread_([] { FcInit(); }) {}

FontPreload::~FontPreload() { wait(); }

void FontPreload::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace desktop
