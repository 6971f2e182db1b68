// SPDX-License-Identifier: GPL-3.0-or-later
// The broken-down local times that both file formats keep, as the writers' time calls
// carry them.
#pragma once

#include <ctime>

namespace datafile {

// Whether the fields name a real calendar date and time: year 1 to 9999, month 1 to 12,
// the day within that month (leap years counted), hour 0 to 23, minute 0 to 59, second
// 0 to 60 (a leap second), daylight-saving flag -1 (unknown), 0 or 1.
bool isCalendarTime(int year, int month, int day, int hour, int minute, int second, int isdst);

// The daylight-saving flag as the files keep it: any negative value is -1, any positive 1.
inline int normalIsdst(int isdst) { return isdst < 0 ? -1 : (isdst > 0 ? 1 : 0); }

}  // namespace datafile
