// SPDX-License-Identifier: GPL-3.0-or-later
// The Detailed Settings dialog without its widgets: what it opens with for a measuring
// mode and the recording options, and what its OK makes of the user's entries. The
// dialog writes the options back only when OK accepts them.
#pragma once

#include <optional>
#include <string>

#include "engine/recording/recording_options.h"
#include <QtGlobal>

namespace recording {

// The limit edits take at most this many characters.
inline constexpr int kLimitTextMaxLength = 7;
inline constexpr char kLimitTextTooLong[] = QT_TRANSLATE_NOOP("hxl", "Please enter no more than 7 characters.");

// Wireless choice of the dialog's radio buttons; -1 is "none chosen".
inline constexpr int kWirelessForbid = 0;
inline constexpr int kWirelessPermit = 1;
inline constexpr int kWirelessNone = -1;

// The dialog state in the controls' terms. Both limits share one unit.
struct DetailedSettingsState {
    std::string unit;               // "V", "%", "P" or empty (event mode)
    bool setLimitsEnabled = false;  // the "Set Limits" check box itself
    bool setLimits = false;         // its check mark
    bool editsEnabled = false;      // both limit edits
    std::string upperText;
    std::string lowerText;
    int wirelessChoice = kWirelessNone;
};

// The unit of a measuring mode: 0, 1 "V"; 2 "%"; 3, 4 "P"; any other none.
const char* LimitUnit(int measuringMode);

// What the dialog opens with. Limits of 0.0/0.0 (a logger without limits) and
// -1000.0/-1000.0 (not set) give empty texts; otherwise voltage shows "%3.3f", moisture
// "%2.1f", pulses "%5d" of the value truncated toward zero, all with a "." whatever the
// C locale. The event mode, and any mode outside 0-5, has no limits to set: no unit,
// "Set Limits" unchecked and disabled, empty texts.
DetailedSettingsState OpenDetailedSettings(int measuringMode, const RecordingOptions& options);

// What OK reads from the controls.
struct DetailedSettingsEntry {
    bool setLimits = false;
    std::string upperText;  // UTF-8
    std::string lowerText;
    int wirelessChoice = kWirelessNone;
};

// The options OK leaves, or the message it refuses with (then nothing changes).
struct DetailedSettingsResult {
    std::optional<RecordingOptions> options;
    std::string refusal;
    bool accepted() const { return options.has_value(); }
};

// OK: either text longer than kLimitTextMaxLength characters is refused first, checked
// or not. With "Set Limits" both texts must pass ParseNumberText and the pair the check
// of its measuring mode (voltage 0/1, moisture 2, pulse 3/4; no check for other modes);
// the values are kept as typed, not truncated. Without it the limits are switched off
// (-1000.0). A wireless choice other than 0 or 1 leaves wirelessStartPermitted as it was.
DetailedSettingsResult AcceptDetailedSettings(int measuringMode, const DetailedSettingsEntry& entry,
                                              const RecordingOptions& current);

}  // namespace recording
