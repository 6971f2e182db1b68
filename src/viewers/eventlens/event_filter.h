// SPDX-License-Identifier: GPL-3.0-or-later
// The rows the table shows: events of the chosen kinds within an optional time range
// (both ends included), sorted by the model's sort role so times sort as times.
#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <optional>

namespace eventlens {

class EventFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit EventFilter(QObject* parent = nullptr);

    void setKinds(const QSet<std::uint8_t>& kinds);
    void setTimeRange(std::optional<qint64> from, std::optional<qint64> to);

    // Seconds since 1970 of the rows shown, in the shown order.
    QList<qint64> shownTimes() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QSet<std::uint8_t> kinds_;
    std::optional<qint64> from_;
    std::optional<qint64> to_;
};

}  // namespace eventlens
