#include "viewers/chartdesk/value_table_model.h"

namespace chartdesk {

void ValueTableModel::setTable(ValueTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ValueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.rows.size());
}

int ValueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.header.size());
}

QVariant ValueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    return table_.rows[std::size_t(index.row())].value(index.column());
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return table_.header.value(section);
}

}  // namespace chartdesk
