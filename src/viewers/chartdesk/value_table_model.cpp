/*
 * Feeds a Qt table view from a table of times and curve values that it holds as numbers. A new
 * table is swapped in whole, and the cell and heading texts are made only when the view asks for
 * them.
 */
#include "viewers/chartdesk/value_table_model.h"

#include "viewers/core/local_time.h"

#include <cmath>

namespace chartdesk {

void ValueTableModel::setTable(ValueTable table) {
    // The reset pair makes attached views drop their indexes and ask for both counts again, so
    // rows and columns may change together.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ValueTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(table_.times.size());
}

int ValueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.curves.size()) + 1;
}

QVariant ValueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    const std::size_t row = std::size_t(index.row());
    if (index.column() == 0)
        return viewer::localDateTimeText(QDateTime::fromSecsSinceEpoch(qint64(table_.times[row])), dateOrder_);
    // Column 0 is the time, so column 3 shows curve 2.
    const std::size_t c = std::size_t(index.column() - 1);
    const double v = table_.values[row][c];
    return std::isnan(v) ? QString() : valueText(*table_.curves[c], v);
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 0) return QStringLiteral("Date/Time");
    return curveHeading(*table_.curves[std::size_t(section - 1)]);
}

}  // namespace chartdesk
