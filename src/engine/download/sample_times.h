// SPDX-License-Identifier: GPL-3.0-or-later
// The times of a voltage/pulse file's samples, as the graph viewer plots them and the
// archive keeps them: the file's start time read as local time (mktime, daylight saving
// decided by the zone), plus k intervals. Seconds since 1970, UTC.
#pragma once

#include <cfileovs/ovs_file.h>

#include <cstdint>
#include <optional>

namespace download {

// The first sample's time; nullopt when the start time does not exist in this time zone.
std::optional<std::int64_t> firstSampleTime(const cfileovs::OvsFile& file);

inline std::int64_t sampleTime(std::int64_t first, std::uint32_t interval, std::size_t k) {
    return first + std::int64_t(k) * std::int64_t(interval);
}

}  // namespace download
