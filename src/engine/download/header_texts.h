// SPDX-License-Identifier: GPL-3.0-or-later
// What the Download page shows of a logger's settings header, and the date and time
// texts it uses. The date-format preference is the program's: 0 month/day/year,
// 1 day/month/year, any other value year/month/day.
#pragma once

#include "engine/device/settings_record.h"
#include "engine/download/download_display.h"
#include "engine/platform/clock.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

namespace download {

// A time as local time, numbers padded with blanks: "%2d/%2d/%4d %2d:%2d'%2d" (month or
// day first) or "%4d/%2d/%2d %2d:%2d'%2d". Empty when the time has no local calendar.
std::string TimeDisplayText(std::time_t t, int dateFormat);

// The start-time field as it stands: an empty field shows a fixed 1970 placeholder, the
// time-value form its local time zero-padded ("%m/%d/%Y %H:%M'%S" and the like), the
// digit form its own digits rearranged ("05/02/2008 09:05'03"). At most 19 characters;
// digits cut short by a zero byte show only what comes before it.
std::string StartFieldDisplayText(std::span<const std::uint8_t> field, int dateFormat);

// The page's status texts for a header. For sampled data whose field holds no start, or
// an Endless recording that has filled the memory, the start is worked out from now and
// the header's counts and written into the start-time field (digit form), so that the
// document built afterwards carries the same start as the page shows. That start also
// goes to *computedStart, when given, as the time it is: in the repeated hour of a clock
// change the digits name two moments. Otherwise *computedStart is left as it was.
HeaderTexts ComposeHeaderTexts(device::MutableHeaderView header, int dateFormat, const platform::Clock& clock,
                               std::optional<std::int32_t>* computedStart = nullptr);

}  // namespace download
