// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's image format plugins, loaded on a thread while the fonts load. The first image
// read (the menu bar's extension icon, before the first paint) would otherwise open
// every installed plugin on the window's thread.
#pragma once

#include <thread>

namespace desktop {

class ImagePluginPreload {
public:
    ImagePluginPreload();  // after the application object: the plugins' folder comes from it
    ~ImagePluginPreload();  // waits
    ImagePluginPreload(const ImagePluginPreload&) = delete;
    ImagePluginPreload& operator=(const ImagePluginPreload&) = delete;

private:
    std::thread thread_;
};

}  // namespace desktop
