// The values of the shown curves inside a time range as a table: one row per sample time
// of any curve, the time first, then a column per curve (empty where that curve has no
// sample at the time). The value table and the CSV export both show it.
#pragma once

#include "viewers/chartdesk/curve_data.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace chartdesk {

struct ValueTable {
    QStringList header;              // "Date/Time", then "<name> [<unit>]" per curve
    std::vector<double> times;       // the row times
    std::vector<QStringList> rows;   // each: the time text, then the value texts
};

// Date pattern of the date-format preference: 0 month/day/year, 1 day/month/year, any
// other year/month/day.
QString datePattern(int dateFormat);
// A time (seconds since 1970) as local date and time by the preference.
QString localTimeText(double time, int dateFormat);
QString valueText(const Curve& curve, double value);

ValueTable valueTable(const std::vector<const Curve*>& curves, double from, double to, int dateFormat);

}  // namespace chartdesk
