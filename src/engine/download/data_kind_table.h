// SPDX-License-Identifier: GPL-3.0-or-later
// What a download makes of the header's data kind: the document channel's unit, pulse
// state and conversion, and the measuring mode text of the Download page.
#pragma once

#include <cstdint>

namespace download {

struct DownloadKind {
    std::uint8_t character;  // header offset 36
    const char* unitText;    // the channel's unit
    std::uint8_t pulseState;
    // Factor, 4 decimals, scaled offset and flag 1 from the header; else 1, 0, 0, 0.
    bool moisture;
    // The page shows "%s(%s)" of these.
    const char* pageUnit;
    const char* pageMode;
};

// The row of a data kind, nullptr for one outside the table. 'E' has a page text but no
// channel: event logs go to an event file, not into the document.
const DownloadKind* FindDownloadKind(std::uint8_t dataKind);

inline constexpr char kUnknownMeasuringMode[] = "??";

}  // namespace download
