// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline: how many events fall into each local minute, hour or day, drawn as bars. Buckets
// run without gaps from the first event's to the last event's, so a quiet day shows as
// an empty bar rather than disappearing.
#pragma once

#include <QList>
#include <QWidget>

namespace eventlens {

enum class BucketSize { Minute, Hour, Day };

// The bars a span of events gets unless the user chose: minutes up to three hours, hours
// up to a week, days beyond, so that a short burst is not one bar.
BucketSize bucketSizeFor(qint64 spanSeconds);

struct Bucket {
    qint64 start = 0;  // seconds since 1970 of the local minute, hour or midnight
    int count = 0;
    bool operator==(const Bucket&) const = default;
};

// times in any order. At most kMaxBuckets; a longer span gets none (the caller says so).
inline constexpr int kMaxBuckets = 5000;
QList<Bucket> countEvents(const QList<qint64>& times, BucketSize size);

class TimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);

    void setBuckets(const QList<Bucket>& buckets, BucketSize size, int dateOrder);
    const QList<Bucket>& buckets() const { return buckets_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Bucket> buckets_;
    BucketSize size_ = BucketSize::Day;
    int dateOrder_ = 0;
};

}  // namespace eventlens
