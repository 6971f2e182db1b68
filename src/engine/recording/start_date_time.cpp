/*
 * Turns the six typed date and time texts of a programmed start into a checked local time, and
 * turns times back into the texts that are shown. ParseNumberText decides what counts as a number,
 * and every later step builds on it: CheckStartFields explains a refusal with codes and messages,
 * while FieldsLocalTime gives just the time or nothing. ClockTick uses the latter to derive the
 * present and finish texts from one reading of the clock. Nothing is kept between calls; the
 * present comes from the Clock passed in.
 */
#include "engine/recording/start_date_time.h"

#include "engine/device/start_time.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include <QtGlobal>

#include "engine/device/code_tables.h"

namespace recording {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1 to 12, because it indexes the table; callers check the range
// first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Truncated toward zero and kept within int, so huge texts fail the range checks
// instead of overflowing.
int Whole(double value) {
    const double t = std::trunc(value);
    if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(t);
}

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// The local time of a calendar date, or nullopt outside the logger's 32-bit range.
std::optional<std::time_t> LocalTimeOf(int year, int month, int day, int hour, int minute,
                                       int second) {
    // A later year can still fail below: 1950 gives a negative time, and times after 19 January
    // 2038, 03:14:07 UTC do not fit 32 bits.
    if (year < 1900) return std::nullopt;
    const std::time_t t = device::LocalCalendarTime(year, month, day, hour, minute, second);
    // -1 is also mktime's failure; it lies outside the range either way.
    if (t < 0 || t > INT32_MAX) return std::nullopt;
    return t;
}

struct WholeFields {
    int year, month, day, hour, minute, second;
};

std::optional<WholeFields> ParseFields(const StartFields& f) {
    const ParsedNumber p[6] = {ParseNumberText(f.year),   ParseNumberText(f.month),
                               ParseNumberText(f.day),    ParseNumberText(f.hour),
                               ParseNumberText(f.minute), ParseNumberText(f.second)};
    for (const ParsedNumber& n : p)
        if (!n.accepted) return std::nullopt;
    return WholeFields{Whole(p[0].value), Whole(p[1].value), Whole(p[2].value),
                       Whole(p[3].value), Whole(p[4].value), Whole(p[5].value)};
}

std::string Format(const std::tm& tm, const char* pattern) {
    char text[64];
    // strftime returns 0 when the result does not fit, which gives an empty string here instead of
    // undefined buffer contents.
    const std::size_t n = std::strftime(text, sizeof text, pattern, &tm);
    return std::string(text, n);
}

}  // namespace

// One pass notes where the digits, sign and dot stand, then the shape is checked from those
// positions, and only then is the text converted. Blanks may stand before and after the number; an
// exponent, hex digits or a decimal comma end in a refusal at the first such character.
ParsedNumber ParseNumberText(std::string_view text) {
    ParsedNumber result;
    std::size_t firstDigit = std::string_view::npos, lastDigit = 0;
    std::size_t sign = std::string_view::npos, dot = std::string_view::npos;
    int signs = 0, dots = 0;
    bool blankAfterDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            // This refusal keeps the digits counted so far (2 for "12 3"); the other refusals
            // return a fresh result.
            if (blankAfterDigit) return result;  // "12 3"
            if (firstDigit == std::string_view::npos) firstDigit = i;
            lastDigit = i;
            ++result.digits;
        } else if (c == ' ') {
            if (firstDigit != std::string_view::npos) blankAfterDigit = true;
        } else if (c == '+' || c == '-') {
            ++signs;
            sign = i;
        } else if (c == '.') {
            ++dots;
            dot = i;
        } else {
            return ParsedNumber{};
        }
    }
    if (firstDigit == std::string_view::npos) return ParsedNumber{};
    if (signs > 1 || dots > 1) return ParsedNumber{};
    if (dots == 1) {
        // A digit must follow the dot: "1.5" and ".5" pass, "5." does not.
        const bool between = dot > firstDigit && dot < lastDigit;
        const bool leading = dot + 1 == firstDigit;
        if (!between && !leading) return ParsedNumber{};
    }
    if (signs == 1) {
        // A blank between sign and number would make the C library read nothing (0).
        const bool beforeDigit = sign + 1 == firstDigit;
        // The form "-.5": sign at 0, dot at 1, first digit at 2.
        const bool beforeDot = dots == 1 && dot + 1 == firstDigit && sign + 1 == dot;
        if (!beforeDigit && !beforeDot) return ParsedNumber{};
    }

    // from_chars takes neither leading blanks nor a plus sign, and ignores the locale,
    // which strtod would not once a front end has set LC_NUMERIC.
    std::size_t from = text.find_first_not_of(' ');
    if (text[from] == '+') ++from;
    const char* begin = text.data() + from;
    // Ending after the last digit leaves trailing blanks out, so ptr must reach end exactly. A
    // number too large for a double is refused through ec.
    const char* end = text.data() + lastDigit + 1;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return ParsedNumber{};
    result.accepted = true;
    result.value = value;
    return result;
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!InRange(second, 0, 59) || !InRange(minute, 0, 59) || !InRange(hour, 0, 23) ||
        !InRange(day, 1, 31) || !InRange(month, 1, 12) || year < 1900)
        return false;
    // Comes after the range checks, since DaysInMonth needs a valid month.
    if (day > DaysInMonth(year, month)) return false;
    return LocalTimeOf(year, month, day, hour, minute, second).has_value();
}

// Goes the given minutes ahead, then second by second to the next mark, a full minute divisible by
// that number. At 10:07:20 with 15 minutes the search begins at 10:22:20 and ends at 10:30:00.
// From 60 minutes up, only minute 0 is a mark.
std::tm DefaultStartTime(const platform::Clock& clock, int minutes) {
    // Zero would divide by zero in the remainder below.
    if (minutes < 1) minutes = 1;
    std::time_t t = clock.now() + 60 * static_cast<std::time_t>(minutes);
    std::tm tm{};
    // A mark comes at the latest at the next full hour; the bound only guards a zone
    // whose calendar never shows one.
    for (int step = 0; step < 2 * 24 * 3600; ++step, ++t) {
        if (!localtime_r(&t, &tm)) break;
        if (tm.tm_sec == 0 && tm.tm_min % minutes == 0) break;
    }
    return tm;
}

StartFields StartFieldsOf(const std::tm& calendar) {
    return StartFields{Format(calendar, "%Y"), Format(calendar, "%m"), Format(calendar, "%d"),
                       Format(calendar, "%H"), Format(calendar, "%M"), Format(calendar, "%S")};
}

// Format 0 puts the month first and any other value the day; StartFieldHint and DatePattern choose
// the same way, so the three must change together.
std::array<DateField, 6> StartFieldOrder(int dateFormat) {
    using enum DateField;
    if (dateFormat == 0) return {Month, Day, Year, Hour, Minute, Second};
    return {Day, Month, Year, Hour, Minute, Second};
}

const char* StartFieldHint(int dateFormat) {
    return dateFormat == 0 ? QT_TRANSLATE_NOOP("hxl", "* Month/Day/Year") : QT_TRANSLATE_NOOP("hxl", "* Day/Month/Year");
}

const char* DatePattern(int dateFormat) {
    return dateFormat == 0 ? "%m / %d / %Y" : "%d / %m / %Y";
}

const char* StartFieldsMessage(int code) {
    switch (code) {
    case kYearWrong: return "Date and time (Year) input error\n\n Input 1970 or more.";
    case kMonthWrong: return "Date and time (Month) input error\n\n Input between 1 to 12.";
    case kDayWrong: return "Date and time (Day)  input error\n\n Input correct date.";
    case kHourWrong: return "Date and time (Hour) input error\n\n Input between 0 to 23.";
    case kMinuteWrong: return "Date and time (Minute) input error\n\n Input between 0 to 59.";
    case kSecondWrong: return "Date and time (Second) input error\n\n Input between 0 to 59.";
    default: return "Error in time setting. \nPlease input again.";
    }
}

// Collects a message for every field out of range, from second up to year, but keeps the code of
// the first. Second "60" with month "13" gives two messages and kSecondWrong.
StartFieldsCheck CheckStartFields(const StartFields& fields) {
    struct Row {
        const std::string& text;
        int low, high, code;
    };
    const Row rows[] = {
        {fields.second, 0, 59, kSecondWrong}, {fields.minute, 0, 59, kMinuteWrong},
        {fields.hour, 0, 23, kHourWrong},     {fields.day, 1, 31, kDayWrong},
        {fields.month, 1, 12, kMonthWrong},   {fields.year, 1900, INT_MAX, kYearWrong},
    };
    StartFieldsCheck check;
    auto fail = [&check](int code) {
        if (check.ok()) check.code = code;
        check.messages.emplace_back(StartFieldsMessage(code));
    };
    for (const Row& row : rows) {
        const ParsedNumber n = ParseNumberText(row.text);
        // Fractions are cut before the comparison, so "59.9" seconds count as 59.
        if (!n.accepted || !InRange(Whole(n.value), row.low, row.high)) fail(row.code);
    }
    // The calendar check below needs a month within the table and six readable numbers, both
    // settled by now.
    if (!check.ok()) return check;

    const WholeFields w = *ParseFields(fields);
    // Catches what single ranges cannot, such as 30 February or a date outside the logger's time
    // range.
    if (w.day > DaysInMonth(w.year, w.month) ||
        !LocalTimeOf(w.year, w.month, w.day, w.hour, w.minute, w.second))
        fail(kDateTimeWrong);
    return check;
}

std::optional<std::time_t> FieldsLocalTime(const StartFields& fields) {
    const std::optional<WholeFields> w = ParseFields(fields);
    if (!w || !IsValidDateTime(w->year, w->month, w->day, w->hour, w->minute, w->second))
        return std::nullopt;
    return LocalTimeOf(w->year, w->month, w->day, w->hour, w->minute, w->second);
}

DateTimeTexts DateTimeTextsOf(std::time_t t, int dateFormat) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {kUnknownDate, kUnknownTime};
    return {Format(tm, DatePattern(dateFormat)), Format(tm, kTimePattern)};
}

DateTimeTexts PresentTimeTexts(const platform::Clock& clock, int dateFormat) {
    return DateTimeTextsOf(clock.now(), dateFormat);
}

ClockTickResult ClockTick(const ClockTickInput& input, const platform::Clock& clock) {
    ClockTickResult result;
    const std::optional<std::time_t> fieldsTime = FieldsLocalTime(input.fields);
    // Unreadable fields end the tick even for an Immediate Start; the present texts, start time
    // and interval index then stay at their defaults.
    if (!fieldsTime) {
        result.finish = {kUnknownDate, kUnknownTime};
        return result;
    }
    result.fieldsValid = true;
    const std::time_t now = clock.now();
    result.present = DateTimeTextsOf(now, input.dateFormat);
    const std::time_t start = input.programmedStart ? *fieldsTime : now;
    result.programmedStartTime = start;
    result.intervalIndex = input.intervalIndex;

    const auto rows = device::IntervalRows();
    const bool knownInterval =
        input.intervalIndex >= 0 && static_cast<std::size_t>(input.intervalIndex) < rows.size();
    // Tested first, so an endless recording gets its own text whatever the mode, interval or
    // capacity.
    if (input.endless) {
        result.finish = {kUnknownDate, kUnknownTimeEndless};
    } else if (input.measuringMode == device::kEventMode || !knownInterval ||
               input.memoryCapacity == 0) {
        result.finish = {kUnknownDate, kUnknownTime};
    } else {
        const std::time_t interval = rows[static_cast<std::size_t>(input.intervalIndex)].seconds;
        // The first reading falls on the start itself, hence one interval fewer than readings: 3
        // readings at 600 seconds finish 1200 seconds after the start. A capacity of 0 would put
        // the finish before the start, so it is sorted out above.
        const std::time_t finish = start + interval * (input.memoryCapacity - 1);
        result.finish = DateTimeTextsOf(finish, input.dateFormat);
    }
    return result;
}

}  // namespace recording
