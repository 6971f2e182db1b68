// SPDX-License-Identifier: GPL-3.0-or-later
// The time axis's ticks: local time, labelled as finely as the visible span needs (seconds
// on a short recording, hours and minutes over a day, dates beyond), so that no two
// neighbouring labels read the same. The readings are whole seconds apart at the finest,
// and so are the ticks.
#pragma once

#include <qcustomplot.h>

#include <QString>

namespace chartdesk {

class TimeTicker : public QCPAxisTickerDateTime {
public:
    // dateFormat: the date as the user's stored date order writes it (local_time.h).
    explicit TimeTicker(const QString& dateFormat);
    void setDateFormat(const QString& dateFormat) { date_ = dateFormat; }

protected:
    double getTickStep(const QCPRange& range) override;

private:
    QString date_;
};

}  // namespace chartdesk
