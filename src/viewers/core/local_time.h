// SPDX-License-Identifier: GPL-3.0-or-later
// Local dates and times as the user's date-format preference orders them
// (settings::readDateFormat: 0 month/day/year, 1 day/month/year, any other year/month/day).
#pragma once

#include <QDateTime>
#include <QString>

namespace viewer {

// The Qt format of a date, of a date and time, and of a date and hour for that order.
QString dateFormat(int order);
QString dateTimeFormat(int order);
// The local time of t in that order, e.g. "03/05/2024 14:07:00".
QString localDateTimeText(const QDateTime& t, int order);
QString localDateText(const QDateTime& t, int order);

// The order stored in the settings store, read once per call.
int storedDateOrder();

}  // namespace viewer
