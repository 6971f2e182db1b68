// SPDX-License-Identifier: GPL-3.0-or-later
// The raster painter splits a tall fill among helper threads, which Qt starts on the first
// such fill: a window's first paint would wait for them to start. One tall line painted
// into an image starts them earlier, while the fonts load.
#pragma once

namespace desktop {

// After the application object; returns once the helpers have drawn their part.
void startPainterThreads();

}  // namespace desktop
