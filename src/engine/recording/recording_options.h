// SPDX-License-Identifier: GPL-3.0-or-later
// Options that go with the next recording start besides what the Start Recording page
// shows. Program-wide, never stored.
#pragma once

namespace recording {

// The marker of limits that are not set, in both values.
inline constexpr double kLimitNotSet = -1000.0;

struct RecordingOptions {
    int limitsSet = 0;                 // 1 = send the upper and lower limits
    double upperLimit = kLimitNotSet;
    double lowerLimit = kLimitNotSet;
    int wirelessStartPermitted = 1;    // 1 permitted, 0 forbidden
};

RecordingOptions& recordingOptions();
void resetRecordingOptions();

}  // namespace recording
