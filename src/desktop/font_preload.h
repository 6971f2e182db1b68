// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration, loaded on a thread while a window program starts. The first
// widget would otherwise load it itself, the largest single wait before a window's first
// paint; a thread started before the application object has it ready by the time the
// window is built.
#pragma once

#include <thread>

namespace desktop {

class FontPreload {
public:
    FontPreload();
    ~FontPreload();  // waits
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Before the first widget: otherwise it loads the configuration a second time.
    void wait();

private:
    std::thread thread_;
};

}  // namespace desktop
