// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the shown curves inside a time range as a table: one row per sample time
// of any curve, then a value per curve (NaN where that curve has no sample at the time).
// The value table and the CSV export both show it, each with its own number texts.
#pragma once

#include "viewers/core/curve_data.h"

#include <QString>

#include <vector>

namespace chartdesk {

struct ValueTable {
    std::vector<const Curve*> curves;
    std::vector<double> times;
    std::vector<std::vector<double>> values;  // per row, one per curve
};

QString valueText(const Curve& curve, double value);
// "<name> [<unit>]", or the name alone.
QString curveHeading(const Curve& curve);

ValueTable valueTable(const std::vector<const Curve*>& curves, double from, double to);

}  // namespace chartdesk
