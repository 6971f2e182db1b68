// SPDX-License-Identifier: GPL-3.0-or-later
// A report's chart of one curve, painted as vectors: local time along, the curve's value
// up on an axis fitted to its readings and limits, the limits as dashed lines and the
// excursions shaded.
#pragma once

#include "viewers/core/report_content.h"

#include <QRectF>

#include <vector>

class QPainter;

namespace report {

// Round steps for an axis from lo to hi with about count ticks: the ticks' values.
std::vector<double> niceTicks(double lo, double hi, int count);
// The time axis' ticks (seconds since 1970) at whole minutes, hours or days of local time.
std::vector<double> timeTicks(double from, double to, int count);

// Paints the curve's readings between from and to into area (axes and labels inside it).
void paintChart(QPainter& painter, const QRectF& area, const viewer::ReportCurve& curve, double from, double to,
                int dateOrder);

}  // namespace report
