#include "engine/recording/recording_options.h"

namespace app {

RecordingOptions& recordingOptions() {
    static RecordingOptions options;
    return options;
}

void resetRecordingOptions() { recordingOptions() = RecordingOptions{}; }

}  // namespace app
