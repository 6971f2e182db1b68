/*
 * Converts a start time between the logger's byte field and seconds since 1970. StartFieldToTime
 * picks the form by the first byte and passes digits to DigitFormToTime, which checks them before
 * LocalCalendarTime calls mktime; DigitFormText and WriteDigitForm go the other way. The digit
 * form depends on the local time zone, the time-value form does not.
 */
#include "engine/device/start_time.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include <loggerlink/record.h>

namespace device {
namespace {

// A piece of the digit form, read as a decimal number up to its first non-digit.
int DigitPiece(std::span<const std::uint8_t> field, std::size_t from, std::size_t width) {
    // A non-digit ends the piece: "2x" gives 2 and "xx" gives 0. The caller rejects 0 as a month
    // or day but accepts it as an hour, minute or second.
    int value = 0;
    for (std::size_t i = from; i < from + width; ++i) {
        const std::uint8_t c = field[i];
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// mktime would quietly roll month 13 or 31 April into the next month and show a
// wrong start; such digits come from a damaged record and count as no time.
std::int32_t DigitFormToTime(std::span<const std::uint8_t> field) {
    const int year = DigitPiece(field, 0, 4);
    const int month = DigitPiece(field, 4, 2);
    const int day = DigitPiece(field, 6, 2);
    const int hour = DigitPiece(field, 8, 2);
    const int minute = DigitPiece(field, 10, 2);
    const int second = DigitPiece(field, 12, 2);
    // The month must be tested before DaysInMonth, which uses month - 1 as a table index. 20230229
    // is refused, 20240229 passes.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return 0;

    const std::time_t t = LocalCalendarTime(year, month, day, hour, minute, second);
    // mktime's failure value -1 ends here too.
    if (t <= 0 || t > INT32_MAX) return 0;
    return static_cast<std::int32_t>(t);
}

}  // namespace

std::time_t LocalCalendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::int32_t StartFieldToTime(std::span<const std::uint8_t> field) {
    if (field.empty() || field[0] == 0) return 0;
    if (field[0] == kTimeValueForm) {
        if (field.size() < 5) return 0;
        // The 32 bits are taken as signed, so a stored 0xFFFFFFFF comes back as -1 and not as 0.
        return static_cast<std::int32_t>(loggerlink::getU32(field.data() + 1));
    }
    if (field.size() < kDigitFormLength) return 0;
    return DigitFormToTime(field);
}

std::array<std::uint8_t, kTimeFieldSize> MakeTimeField(std::int32_t seconds) {
    std::array<std::uint8_t, kTimeFieldSize> field{};
    field[0] = kTimeValueForm;
    loggerlink::putU32(field.data() + 1, static_cast<std::uint32_t>(seconds));
    return field;
}

std::optional<std::string> DigitFormText(std::int32_t seconds) {
    const std::time_t t = seconds;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::nullopt;
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
    // The length leaves out the terminating zero: 4 year digits and five pairs make 14.
    if (n != kDigitFormLength) return std::nullopt;
    return std::string(text, n);
}

bool WriteDigitForm(std::span<std::uint8_t> field, std::int32_t seconds) {
    if (field.size() < kDigitFormLength) return false;
    const std::optional<std::string> text = DigitFormText(seconds);
    if (!text) return false;
    std::copy(text->begin(), text->end(), field.begin());
    return true;
}

}  // namespace device
