/*
 * Converts a file's start time to epoch seconds, turning toTime's failure value -1 into nullopt.
 */
#include "engine/download/sample_times.h"

namespace download {

std::optional<std::int64_t> firstSampleTime(const cfileovs::OvsFile& file) {
    const std::time_t start = cfileovs::toTime(file.startTime);
    if (start == -1) return std::nullopt;
    return std::int64_t(start);
}

}  // namespace download
