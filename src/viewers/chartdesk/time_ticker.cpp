// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/chartdesk/time_ticker.h"

#include <algorithm>

namespace chartdesk {

namespace {

constexpr double kMinute = 60;
constexpr double kDay = 86400;

}  // namespace

TimeTicker::TimeTicker(const QString& dateFormat) : date_(dateFormat) {
    setDateTimeSpec(Qt::LocalTime);
    setDateTimeFormat(QStringLiteral("HH:mm\n") + date_);
}

double TimeTicker::getTickStep(const QCPRange& range) {
    // Below a second the ticks would fall between readings and repeat their labels.
    const double step = std::max(1.0, QCPAxisTickerDateTime::getTickStep(range));
    // The labels are made after the step is chosen, with the format set here.
    if (step < kMinute)
        setDateTimeFormat(QStringLiteral("HH:mm:ss\n") + date_);
    else if (step < kDay)
        setDateTimeFormat(QStringLiteral("HH:mm\n") + date_);
    else
        setDateTimeFormat(date_);
    return step;
}

}  // namespace chartdesk
