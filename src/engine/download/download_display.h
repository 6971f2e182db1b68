// SPDX-License-Identifier: GPL-3.0-or-later
// What a download shows while it runs: the logger's settings as texts, the progress and
// the data count. The procedure calls it on the download worker thread; a front end
// passes each call on to its own thread (the desktop page queues it to the UI thread).
#pragma once

#include <string>

namespace download {

// The Download page's status texts of a settings header.
struct HeaderTexts {
    std::string groupName;       // 107
    std::string unitName;        // 1306
    std::string startingMethod;  // 252
    std::string recordingMode;   // 227
    std::string startDateTime;   // 192
    std::string interval;        // 193
    std::string measuringMode;   // 228
    std::string battery;         // 256
    // Pulse modes only ("Total Number of Pulses" and the total); empty otherwise.
    std::string pulseLabel;      // 1035
    std::string pulseTotal;      // 1029
    bool operator==(const HeaderTexts&) const = default;
};

inline constexpr int kProgressMax = 1000;

class DownloadDisplay {
public:
    virtual ~DownloadDisplay() = default;
    virtual void showHeader(const HeaderTexts& texts) = 0;
    virtual void setProgressRange(int low, int high) = 0;
    virtual void setProgress(int position) = 0;
    // "%d / %d Data" of done / 2 and total / 2.
    virtual void setDataCount(const std::string& text) = 0;
};

}  // namespace download
