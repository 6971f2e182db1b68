#include "viewers/eventlens/event_filter.h"

#include "viewers/eventlens/event_model.h"

namespace eventlens {

EventFilter::EventFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    for (std::uint8_t code : kKindCodes) kinds_.insert(code);
    setSortRole(kSortRole);
}

void EventFilter::setKinds(const QSet<std::uint8_t>& kinds) {
    kinds_ = kinds;
    invalidateFilter();
}

void EventFilter::setTimeRange(std::optional<qint64> from, std::optional<qint64> to) {
    from_ = from;
    to_ = to;
    invalidateFilter();
}

void EventFilter::setFilter(const QSet<std::uint8_t>& kinds, std::optional<qint64> from, std::optional<qint64> to) {
    if (kinds == kinds_ && from == from_ && to == to_) return;
    kinds_ = kinds;
    from_ = from;
    to_ = to;
    invalidateFilter();
}

QList<qint64> EventFilter::shownTimes() const {
    const auto* model = static_cast<const EventModel*>(sourceModel());
    QList<qint64> out;
    const int n = rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r) out.append(model->row(mapToSource(index(r, 0)).row()).time);
    return out;
}

bool EventFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* model = static_cast<const EventModel*>(sourceModel());
    const EventModel::Row& r = model->row(sourceRow);
    if (!kinds_.contains(r.kind)) return false;
    if (from_ && r.time < *from_) return false;
    if (to_ && r.time > *to_) return false;
    return true;
}

bool EventFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(kSortRole);
    const QVariant b = right.data(kSortRole);
    if (a != b) {
        if (a.typeId() == QMetaType::QString) return a.toString().localeAwareCompare(b.toString()) < 0;
        return a.toLongLong() < b.toLongLong();
    }
    // Equal keys keep time order, so a sort by kind still reads as a log.
    const auto* model = static_cast<const EventModel*>(sourceModel());
    return model->row(left.row()).time < model->row(right.row()).time;
}

}  // namespace eventlens
