// SPDX-License-Identifier: GPL-3.0-or-later
// The value table as a model for the table view: the local time by the date-format
// preference, then each curve's value with its digits. Filled when the view is shown, and
// when the visible range changes while it is.
#pragma once

#include "viewers/core/visible_table.h"

#include <QAbstractTableModel>

namespace chartdesk {

class ValueTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ValueTableModel(int dateOrder, QObject* parent) : QAbstractTableModel(parent), dateOrder_(dateOrder) {}
    void setTable(ValueTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int dateOrder_;
    ValueTable table_;
};

}  // namespace chartdesk
