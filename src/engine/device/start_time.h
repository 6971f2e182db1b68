// SPDX-License-Identifier: GPL-3.0-or-later
// The start-time field of the settings header (16 bytes) and of a start request
// (15 bytes). Its first byte tells the form: 0 no time; 0xF0 a 32-bit time value in
// bytes 1-4; anything else 14 ASCII digits YYYYMMDDhhmmss of local time.
// Times are seconds since 1970, 32 bits like the logger's fields.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

namespace device {

inline constexpr std::uint8_t kTimeValueForm = 0xF0;
inline constexpr std::size_t kTimeFieldSize = 15;  // as a start request carries it
inline constexpr std::size_t kDigitFormLength = 14;

// The time of a local calendar date and time, daylight saving by the zone's rules
// (mktime with tm_isdst = -1; -1 when it has none). Fields out of range roll over.
std::time_t LocalCalendarTime(int year, int month, int day, int hour, int minute, int second);

// Seconds since 1970 of the field, 0 when it holds no usable time. The time-value form
// is returned as stored. The digit form is read as local time (daylight saving by the
// zone's rules); impossible dates, times beyond 32 bits and results of 0 or less give 0.
// A field too short for its form gives 0.
std::int32_t StartFieldToTime(std::span<const std::uint8_t> field);

// The time-value form: 0xF0, the seconds (little-endian), ten zero bytes.
std::array<std::uint8_t, kTimeFieldSize> MakeTimeField(std::int32_t seconds);

// The 14 characters "%Y%m%d%H%M%S" of a time in local time; nullopt when the local
// calendar of the time cannot be had or does not make exactly 14 characters.
std::optional<std::string> DigitFormText(std::int32_t seconds);

// Writes the digit form over bytes 0-13 of a field, leaving the rest as it was. Writes
// nothing and answers false when DigitFormText fails or the field is shorter than 14.
bool WriteDigitForm(std::span<std::uint8_t> field, std::int32_t seconds);

}  // namespace device
