/*
 * Keeps one shared RecordingOptions object; a reset overwrites it in place, so references stay
 * valid.
 */
#include "engine/recording/recording_options.h"

namespace recording {

RecordingOptions& recordingOptions() {
    static RecordingOptions options;
    return options;
}

void resetRecordingOptions() { recordingOptions() = RecordingOptions{}; }

}  // namespace recording
