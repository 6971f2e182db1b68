/*
 * Counts events per local minute, hour or day and paints the counts as a bar chart. bucketSizeFor
 * proposes a bucket size for a span, countEvents turns unsorted times into an ascending, gapless
 * list of buckets, and setBuckets hands that list to the widget, which keeps a copy and repaints
 * from it. The size given to setBuckets should be the one the buckets were counted with, since the
 * date labels and the accessible description are worded by it.
 */
#include "viewers/eventlens/timeline.h"

#include "viewers/core/local_time.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>

namespace eventlens {

namespace {

// Local boundaries: a day is from midnight to midnight even across a clock change.
QDateTime bucketStart(qint64 t, BucketSize size) {
    // Seconds become local wall-clock time here: 14:37:52 gives 14:37 for minutes, 14:00 for hours
    // and that date's start for days.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
    if (size == BucketSize::Day) return local.date().startOfDay();
    if (size == BucketSize::Minute) return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
    return QDateTime(local.date(), QTime(local.time().hour(), 0));
}

QDateTime nextBucket(const QDateTime& start, BucketSize size) {
    // Goes by the date rather than adding 86400 seconds, which would drift off midnight after a
    // day of 23 or 25 hours.
    if (size == BucketSize::Day) return start.date().addDays(1).startOfDay();
    return start.addSecs(size == BucketSize::Minute ? 60 : 3600);
}

}  // namespace

BucketSize bucketSizeFor(qint64 spanSeconds) {
    // The limits are inclusive: 10800 seconds still gives minutes, 10801 gives hours.
    if (spanSeconds <= 3 * 3600) return BucketSize::Minute;
    if (spanSeconds <= 7 * 86400) return BucketSize::Hour;
    return BucketSize::Day;
}

QList<Bucket> countEvents(const QList<qint64>& times, BucketSize size) {
    if (times.isEmpty()) return {};
    const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    QList<Bucket> out;
    // Events at 10:05:30 and 10:07:10 give the minutes 10:05, 10:06 and 10:07; 10:08 lies past the
    // last event and ends the loop.
    for (QDateTime b = bucketStart(*lo, size); b.toSecsSinceEpoch() <= *hi; b = nextBucket(b, size)) {
        // Tested before appending, so exactly kMaxBuckets is allowed; one more drops the whole
        // list instead of returning a cut one.
        if (out.size() == kMaxBuckets) return {};
        out.append({b.toSecsSinceEpoch(), 0});
    }
    // The search relies on the buckets ascending, and the step back from its result relies on the
    // first bucket starting no later than the earliest event.
    for (qint64 t : times) {
        // the last bucket starting at or before t
        auto it = std::upper_bound(out.begin(), out.end(), t, [](qint64 v, const Bucket& b) { return v < b.start; });
        (it - 1)->count++;
    }
    return out;
}

TimelineView::TimelineView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TimelineView::setBuckets(const QList<Bucket>& buckets, BucketSize size, int dateOrder) {
    buckets_ = buckets;
    size_ = size;
    dateOrder_ = dateOrder;
    int total = 0;
    for (const Bucket& b : buckets_) total += b.count;
    // The bars are only painted, so this sentence is what a screen reader has to go by.
    setAccessibleDescription(QStringLiteral("%1 events in %2 %3").arg(total).arg(buckets_.size())
                                 .arg(size_ == BucketSize::Day      ? QStringLiteral("days")
                                      : size_ == BucketSize::Hour ? QStringLiteral("hours")
                                                                  : QStringLiteral("minutes")));
    update();
}

QSize TimelineView::sizeHint() const { return {600, 160}; }

void TimelineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = fontMetrics();
    // Room for a five-digit count on the left, half a line above so the top label can be centred
    // on the edge, and a line of dates below.
    const QRect area = rect().adjusted(fm.horizontalAdvance(QStringLiteral("00000")) + 4, fm.height() / 2, -8,
                                       -fm.height() - 6);
    if (buckets_.isEmpty() || area.width() <= 0 || area.height() <= 0) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter, tr("No events to show"));
        return;
    }
    // Starts at 1 so that buckets with no events at all do not divide by zero below.
    int most = 1;
    for (const Bucket& b : buckets_) most = std::max(most, b.count);

    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(0, area.top() - fm.height() / 2, area.left() - 4, fm.height()), Qt::AlignRight, QString::number(most));
    p.drawText(QRect(0, area.bottom() - fm.height() / 2, area.left() - 4, fm.height()), Qt::AlignRight, QStringLiteral("0"));
    p.drawLine(area.bottomLeft(), area.bottomRight());

    const double step = double(area.width()) / buckets_.size();
    for (int i = 0; i < buckets_.size(); ++i) {
        const int h = int(double(buckets_[i].count) / most * area.height());
        // Bars wider than 3 pixels give up 2 of them as a gap: a step of 10 draws 8. Narrower ones
        // touch, and a bar is at least 1 pixel wide even when thousands share the width.
        const QRectF bar(area.left() + i * step + (step > 3 ? 1 : 0), area.bottom() - h, std::max(1.0, step - (step > 3 ? 2 : 0)), h);
        p.fillRect(bar, palette().color(QPalette::Highlight));
    }
    // The first and last bucket's dates under the axis say what span the bars cover.
    auto label = [&](const Bucket& b) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(b.start);
        if (size_ == BucketSize::Day) return viewer::localDateText(t, dateOrder_);
        return viewer::localDateText(t, dateOrder_) +
               t.toLocalTime().toString(size_ == BucketSize::Hour ? QStringLiteral(" HH:00") : QStringLiteral(" HH:mm"));
    };
    const QRect labels(area.left(), area.bottom() + 4, area.width(), fm.height());
    p.drawText(labels, Qt::AlignLeft, label(buckets_.front()));
    if (buckets_.size() > 1) p.drawText(labels, Qt::AlignRight, label(buckets_.back()));
}

}  // namespace eventlens
