// SPDX-License-Identifier: GPL-3.0-or-later
// The events of every open event file, one row each: local time, kind and the file.
// Opening a file that is already open replaces its events.
#pragma once

#include "cfileugd/ugd_file.h"
#include "viewers/core/event_kinds.h"
#include "viewers/eventlens/kind_names.h"

#include <QHash>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace eventlens {

// Sorting and filtering read this role: seconds since 1970, the kind code, the file's path.
inline constexpr int kSortRole = Qt::UserRole;

class EventModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, KindColumn, FileColumn, ColumnCount };

    struct Row {
        qint64 time = 0;
        std::uint8_t kind = cfileugd::kKindNone;
        int file = 0;  // index into files()
    };
    struct File {
        QString path;
        QString channelName;
        QString shownName;  // in the File column and the title: the file's name, or a series' title
    };

    explicit EventModel(QObject* parent = nullptr);

    // shownName empty: the file's name.
    void addFile(const QString& path, const cfileugd::UgdFile& content, const QString& shownName = {});
    // The shown names of the open sources other than path that hold every event of
    // content, or whose every event content holds: both open, those events show twice.
    QStringList sharingEvents(const QString& path, const cfileugd::UgdFile& content) const;
    void clear();
    void setDateOrder(int order);  // the date-format preference of the time column
    // Reads the user's kind names of every open file's logger again (after they changed).
    void reloadKindNames();
    // The name the kind column shows for row r: the user's, else the kind's own.
    QString kindText(const Row& r) const;
    // The open files' loggers (their channel names, runs of spaces as one), each once, in opening order.
    QStringList loggers() const;
    const KindNames& kindNamesOf(const QString& logger) const;

    const QList<File>& files() const { return files_; }
    const Row& row(int r) const { return rows_[r]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<File> files_;
    QList<Row> rows_;
    QHash<QString, KindNames> names_;  // by logger
    int dateOrder_ = 0;
};

}  // namespace eventlens
