/*
 * Keeps the events of all open files in one flat list of rows, where each row points to its file
 * by index, and serves that list as a table. addFile and clear change the set of files inside a
 * model reset; a new date order or new kind names change only shown text and go out as dataChanged
 * for one column. Kind names are cached by logger, and both storing and looking up simplify the
 * spaces in the name first. Sorting reads raw values through kSortRole, while the view gets text.
 */
#include "viewers/eventlens/event_model.h"

#include "viewers/core/local_time.h"

#include <QDateTime>
#include <QFileInfo>

#include <set>
#include <utility>

namespace eventlens {

EventModel::EventModel(QObject* parent) : QAbstractTableModel(parent) {}

void EventModel::addFile(const QString& path, const cfileugd::UgdFile& content, const QString& shownName) {
    beginResetModel();
    const QString shown = shownName.isEmpty() ? QFileInfo(path).fileName() : shownName;
    int index = 0;
    while (index < files_.size() && files_[index].path != path) ++index;
    if (index == files_.size()) {
        files_.append({path, QString::fromStdString(content.channelName), shown});
    } else {
        files_[index].channelName = QString::fromStdString(content.channelName);
        files_[index].shownName = shown;
        // The other files' rows stay and this file keeps its index, so the file numbers in the
        // remaining rows still hold. The new events then go to the end of the list.
        rows_.removeIf([index](const Row& r) { return r.file == index; });
    }
    for (const cfileugd::Event& e : content.events) rows_.append({e.time, e.kind, index});
    const QString logger = files_[index].channelName.simplified();
    if (!logger.isEmpty() && !names_.contains(logger)) names_.insert(logger, readKindNames(logger));
    endResetModel();
}

QStringList EventModel::sharingEvents(const QString& path, const cfileugd::UgdFile& content) const {
    using Event = std::pair<qint64, std::uint8_t>;
    std::set<Event> theirs;
    for (const cfileugd::Event& e : content.events) theirs.insert({e.time, e.kind});
    QStringList names;
    if (theirs.empty()) return names;
    for (int f = 0; f < files_.size(); ++f) {
        if (files_[f].path == path) continue;
        // Matches are counted: with 3 distinct events in content, an open file of 5 distinct
        // events is named when 3 of its rows match, and one of 2 rows when both match. One match
        // among the 5 names nothing.
        std::size_t held = 0, shared = 0;
        for (const Row& r : rows_) {
            if (r.file != f) continue;
            ++held;
            shared += theirs.count({r.time, r.kind});
        }
        if (shared > 0 && (shared == held || shared == theirs.size())) names << files_[f].shownName;
    }
    return names;
}

void EventModel::clear() {
    beginResetModel();
    files_.clear();
    rows_.clear();
    names_.clear();
    endResetModel();
}

void EventModel::setDateOrder(int order) {
    dateOrder_ = order;
    // Without rows there is no last row, and dataChanged needs two valid corners.
    if (!rows_.isEmpty()) emit dataChanged(index(0, TimeColumn), index(rowCount() - 1, TimeColumn));
}

void EventModel::reloadKindNames() {
    names_.clear();
    for (const QString& logger : loggers()) names_.insert(logger, readKindNames(logger));
    if (!rows_.isEmpty()) emit dataChanged(index(0, KindColumn), index(rowCount() - 1, KindColumn));
}

QStringList EventModel::loggers() const {
    QStringList out;
    for (const File& f : files_) {
        const QString logger = f.channelName.simplified();
        if (!logger.isEmpty() && !out.contains(logger)) out.append(logger);
    }
    return out;
}

// The reference points into the cache or to one shared empty entry, so it must not be kept across
// addFile, clear or reloadKindNames.
const KindNames& EventModel::kindNamesOf(const QString& logger) const {
    static const KindNames kNone;
    const auto it = names_.constFind(logger.simplified());
    return it == names_.cend() ? kNone : *it;
}

QString EventModel::kindText(const Row& r) const { return kindNamesOf(files_[r.file].channelName).nameOf(r.kind); }

// Cells of a table have no children, so a valid parent has no rows.
int EventModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int EventModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EventModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& r = rows_[index.row()];
    if (role == kSortRole) {
        switch (index.column()) {
        case TimeColumn: return r.time;
        case KindColumn: return int(r.kind);
        // The path, not the shown name, so files of the same name in different folders sort as
        // separate groups.
        case FileColumn: return files_[r.file].path;
        }
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TimeColumn: return viewer::localDateTimeText(QDateTime::fromSecsSinceEpoch(r.time), dateOrder_);
        case KindColumn: return kindText(r);
        case FileColumn: return files_[r.file].shownName;
        }
    }
    if (role == Qt::ToolTipRole && index.column() == FileColumn) return files_[r.file].path;
    return {};
}

QVariant EventModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn: return tr("Local Time");
    case KindColumn: return tr("Kind");
    case FileColumn: return tr("File");
    }
    return {};
}

}  // namespace eventlens
