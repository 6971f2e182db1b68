#include "viewers/chartdesk/time_ticker.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cstdlib>

namespace {

// The labels the ticker gives a visible span from 11:00:00 local time on, as the axis asks.
QVector<QString> labelsOver(double seconds) {
    chartdesk::TimeTicker ticker(QStringLiteral("MM/dd/yyyy"));
    const double from = QDateTime(QDate(2027, 1, 4), QTime(11, 0)).toSecsSinceEpoch();
    QVector<double> ticks;
    QVector<QString> labels;
    ticker.generate(QCPRange(from, from + seconds), QLocale::c(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    return labels;
}

TEST(TimeTicker, NeighbouringLabelsNeverReadTheSameFromSecondsToAYear) {
    setenv("TZ", "Europe/Berlin", 1);  // a zone with daylight saving, crossed by the year
    tzset();
    const struct {
        double span;
        const char* firstLabel;  // what the first label's first line holds
    } cases[] = {
        {3, "11:00:0"},       {5, "11:00:0"},  {20, "11:00:"},  {2 * 60, "11:0"},     {3600, "11:"},
        {86400, ""},          {3 * 86400, ""}, {30 * 86400, ""}, {365 * 86400, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const QVector<QString> labels = labelsOver(c.span);
        ASSERT_GE(labels.size(), 2);
        for (qsizetype i = 1; i < labels.size(); ++i)
            EXPECT_NE(labels[i - 1], labels[i]) << labels[i].toStdString();
        EXPECT_TRUE(labels.front().startsWith(QLatin1String(c.firstLabel))) << labels.front().toStdString();
        // Seconds only while the span is short; a date on every label.
        EXPECT_EQ(labels.front().count(QLatin1Char(':')) == 2, c.span < 5 * 60) << labels.front().toStdString();
        for (const QString& l : labels) EXPECT_TRUE(l.contains(QLatin1Char('/'))) << l.toStdString();
    }
    unsetenv("TZ");
    tzset();
}

}  // namespace
