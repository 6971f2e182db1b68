// SPDX-License-Identifier: GPL-3.0-or-later
// How far back a download reaches: the page's count and unit as seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <QtGlobal>

namespace download {

inline constexpr char kInvalidSetting[] = QT_TRANSLATE_NOOP("hxl", "Invalid setting: Enter again");

// Items of the unit list; any other selection (none) gives range 0.
inline constexpr int kUnitHour = 0;
inline constexpr int kUnitDay = 1;

// The range in seconds for "Select Download" (0 = all data); nullopt for a count below 0,
// which the page refuses with kInvalidSetting. The range is 32 bits wide: a product of
// 4294967295 s or more means all data too.
std::optional<std::uint32_t> ComputeRangeSeconds(std::int32_t count, int unitIndex);

}  // namespace download
