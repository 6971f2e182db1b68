// The value table as a model for the table view, filled when the view is shown or the
// visible range changes while it is.
#pragma once

#include "viewers/chartdesk/visible_table.h"

#include <QAbstractTableModel>

namespace chartdesk {

class ValueTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(ValueTable table);
    const ValueTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ValueTable table_;
};

}  // namespace chartdesk
