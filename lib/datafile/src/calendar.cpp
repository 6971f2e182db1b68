/*
 * Checks a date and time against Gregorian month lengths: February has 28 days in 1900, 29 in
 * 2000.
 */
#include "datafile/calendar.h"

namespace datafile {

bool isCalendarTime(int year, int month, int day, int hour, int minute, int second, int isdst) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    // Second 60 admits a leap second; isdst -1 means unknown, as for mktime.
    return day >= 1 && day <= days && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 60 && isdst >= -1 && isdst <= 1;
}

}  // namespace datafile
