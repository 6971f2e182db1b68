// Options that go with the next recording start besides what the Start Recording page
// shows. Program-wide, never stored.
#pragma once

namespace app {

struct RecordingOptions {
    int limitsSet = 0;                // 1 = send the upper and lower limits
    double upperLimit = -1000.0;      // -1000.0 in both = not set
    double lowerLimit = -1000.0;
    int wirelessStartPermitted = 1;   // 1 permitted, 0 forbidden
};

inline constexpr double kLimitNotSet = -1000.0;

RecordingOptions& recordingOptions();
void resetRecordingOptions();

}  // namespace app
