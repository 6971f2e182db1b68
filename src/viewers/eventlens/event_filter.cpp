#include "viewers/eventlens/event_filter.h"

#include "viewers/eventlens/event_model.h"

namespace eventlens {

EventFilter::EventFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    for (std::uint8_t code : kKindCodes) kinds_.insert(code);
    setSortRole(kSortRole);
}

void EventFilter::setKinds(const QSet<std::uint8_t>& kinds) {
    kinds_ = kinds;
    refilter();
}

void EventFilter::setTimeRange(std::optional<qint64> from, std::optional<qint64> to) {
    from_ = from;
    to_ = to;
    refilter();
}

void EventFilter::setFilter(const QSet<std::uint8_t>& kinds, std::optional<qint64> from, std::optional<qint64> to) {
    if (kinds == kinds_ && from == from_ && to == to_) return;
    kinds_ = kinds;
    from_ = from;
    to_ = to;
    refilter();
}

// The rows filtered anew as one layout change. Filtering in place tells the view of every
// run of rows that leaves or comes back, each a pass over its rows: a kind shown in every
// other row of a full file made thousands of them.
void EventFilter::refilter() { invalidate(); }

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
    const auto* model = static_cast<const EventModel*>(sourceModel());
    const EventModel::Row& a = model->row(left.row());
    const EventModel::Row& b = model->row(right.row());
    // Times and kinds straight from the rows: a sort of a full file compares a hundred
    // thousand times, each a refilter.
    switch (left.column()) {
    case EventModel::TimeColumn: return a.time < b.time;
    case EventModel::KindColumn:
        if (a.kind != b.kind) return a.kind < b.kind;
        break;
    default: {
        const QVariant va = left.data(kSortRole), vb = right.data(kSortRole);
        if (va != vb) return va.toString().localeAwareCompare(vb.toString()) < 0;
        break;
    }
    }
    // Equal keys keep time order, so a sort by kind still reads as a log.
    return a.time < b.time;
}

}  // namespace eventlens
