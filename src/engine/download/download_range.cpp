/*
 * Turns hours or days into seconds: 2 days give 172800, while 50000 days, too many for 32 bits,
 * give 0.
 */
#include "engine/download/download_range.h"

namespace download {

std::optional<std::uint32_t> ComputeRangeSeconds(std::int32_t count, int unitIndex) {
    if (count < 0) return std::nullopt;
    std::uint64_t seconds = 0;
    if (unitIndex == kUnitHour) seconds = std::uint64_t(count) * 3600;
    else if (unitIndex == kUnitDay) seconds = std::uint64_t(count) * 86400;
    if (seconds >= 0xFFFFFFFFu) return 0;
    return static_cast<std::uint32_t>(seconds);
}

}  // namespace download
