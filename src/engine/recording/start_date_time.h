// SPDX-License-Identifier: GPL-3.0-or-later
// The programmed start date and time of the Start Recording page: the strict number
// check of its fields (also used by the limit fields), the default start, the checks
// before a start, the field layout by date-format preference, and what each clock tick
// shows (present time and estimated finish). Local time through the C library, with the
// daylight-saving state left to the zone's rules.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/clock.h"

namespace recording {

struct ParsedNumber {
    bool accepted = false;
    double value = 0.0;
    int digits = 0;  // number of digit characters in the text
};

// Accepts only blanks, one sign, one dot and digits, in the shape "  -12.5  ": blanks
// before the number and after it, the sign directly before the first digit or before a
// dot standing directly before it, the dot before the first digit or between digits.
// "7 5", "7-", "--7", "7.", "1.2.3", "- 5" and texts without a digit are rejected.
// The value is read independently of the C locale.
ParsedNumber ParseNumberText(std::string_view text);

// Whole numbers within range, a day that the month has (Gregorian leap years), and a
// local time that converts to seconds within 1970-01-01 00:00:00 UTC to 2038-01-19
// 03:14:07 UTC, the range of the logger's 32-bit start time.
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);

// The first local time at least `minutes` minutes after now whose minute is divisible by
// `minutes` and whose second is 0 (10 at 09:13:27 gives 09:30:00). `minutes` below 1
// counts as 1. The calendar as localtime_r gives it.
std::tm DefaultStartTime(const platform::Clock& clock, int minutes);

// The six field texts, whatever their place on the page.
struct StartFields {
    std::string year, month, day, hour, minute, second;
};

// The fields zero-padded as strftime gives them ("%Y", "%m", "%d", "%H", "%M", "%S").
StartFields StartFieldsOf(const std::tm& calendar);

enum class DateField { Year, Month, Day, Hour, Minute, Second };

// Edit control ids in page order: date row left to right, then time row.
inline constexpr std::array<int, 6> kStartFieldIds{171, 103, 101, 172, 105, 104};

// Which field each of kStartFieldIds holds: month/day/year for preference 0,
// day/month/year for any other preference; the time row is always hour, minute, second.
std::array<DateField, 6> StartFieldOrder(int dateFormat);
// "* Month/Day/Year" or "* Day/Month/Year".
const char* StartFieldHint(int dateFormat);

// Date and time patterns of the present and finish texts.
const char* DatePattern(int dateFormat);  // "%m / %d / %Y" or "%d / %m / %Y"
inline constexpr char kTimePattern[] = " %H : %M' %S";

// The finish texts when no finish can be given.
inline constexpr char kUnknownDate[] = "?? / ?? / ????";
inline constexpr char kUnknownTimeEndless[] = " ?? : ?? ' ??";
inline constexpr char kUnknownTime[] = " ?? : ?\?' ??";

// Codes of CheckStartFields: the first failing field; -1 a day the month does not have
// or a time outside the 32-bit range.
inline constexpr int kFieldsOk = 0;
inline constexpr int kYearWrong = 1;
inline constexpr int kMonthWrong = 2;
inline constexpr int kDayWrong = 3;
inline constexpr int kHourWrong = 4;
inline constexpr int kMinuteWrong = 5;
inline constexpr int kSecondWrong = 6;
inline constexpr int kDateTimeWrong = -1;

// The user's message for a code (any code not listed gets the general one).
const char* StartFieldsMessage(int code);

struct StartFieldsCheck {
    int code = kFieldsOk;               // the first failure, which decides the message
    std::vector<std::string> messages;  // one per wrong field, in checking order
    bool ok() const { return code == kFieldsOk; }
};

// Checks second, minute, hour, day, month and year in this order (number text, then the
// range of the value truncated toward zero), then the day for its month and the whole
// local time. The last two are checked only when the six single checks passed. A year
// from 1900 to 1969 passes its own check and fails the whole time.
StartFieldsCheck CheckStartFields(const StartFields& fields);

// The fields' local time (values truncated toward zero), or nullopt when a text is
// rejected or IsValidDateTime fails.
std::optional<std::time_t> FieldsLocalTime(const StartFields& fields);

struct DateTimeTexts {
    std::string date;
    std::string time;
    bool operator==(const DateTimeTexts&) const = default;
};

// Local date and time of t in the page's patterns; kUnknownDate and kUnknownTime
// when the local calendar of t cannot be had.
DateTimeTexts DateTimeTextsOf(std::time_t t, int dateFormat);
// The present date and time texts.
DateTimeTexts PresentTimeTexts(const platform::Clock& clock, int dateFormat);

inline constexpr std::uint16_t kMemoryCapacity = 16000;  // readings

// What a clock tick reads from the page.
struct ClockTickInput {
    StartFields fields;
    bool programmedStart = false;  // else Immediate Start
    bool endless = false;          // else One Time
    int measuringMode = 0;         // 0-5, 5 event
    int intervalIndex = 0;         // the interval list's selected row
    int dateFormat = 0;
    std::uint16_t memoryCapacity = kMemoryCapacity;
};

// What a clock tick writes back. With invalid fields only the finish texts change:
// the present texts, the programmed start time and the interval index stay as they were.
struct ClockTickResult {
    bool fieldsValid = false;
    std::optional<DateTimeTexts> present;
    DateTimeTexts finish;
    std::optional<std::time_t> programmedStartTime;  // fields' time, or now for Immediate
    std::optional<int> intervalIndex;
};

// The computations of one tick: finish = start + interval x (capacity - 1) for One
// Time; placeholders for Endless, the event mode, invalid fields and an interval index
// outside the table.
ClockTickResult ClockTick(const ClockTickInput& input, const platform::Clock& clock);

}  // namespace recording
