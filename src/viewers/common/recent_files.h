// SPDX-License-Identifier: GPL-3.0-or-later
// The most recently opened files of a viewer, newest first, kept in the viewer's own section
// of the program profile (the section ReadSettingInt(viewer, ...) reads; values File1..FileN).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QObject;
class QTimer;

namespace viewer {

// How long after opening files a viewer saves them to the list: past the first paint, and
// one save for files opened in quick succession.
inline constexpr int kRecentSaveDelayMs = 300;

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    explicit RecentFiles(QString viewerName);
    // Saves what addLater() left unsaved.
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    QStringList files() const;  // as stored (or to be stored by flush()), at most kMaxFiles
    // Puts path first (once) and saves; returns the store's status (0 = saved).
    long add(const QString& path);
    // The same for files opened together, the last one first, in one store update.
    long addAll(const QStringList& paths);
    // The same, saved by flush() (or at the end): a save rewrites the whole store, which
    // need not stand between opening a file and seeing it.
    void addLater(const QStringList& paths);
    long flush();
    // Whether addLater() left files that flush() has not saved yet.
    bool hasUnsaved() const { return unsaved_.has_value(); }
    long remove(const QString& path);
    long clear();

private:
    long save(const QStringList& files);
    QString key() const;

    QString viewerName_;
    std::optional<QStringList> unsaved_;
};

// Files a window opened now, saved to its list kRecentSaveDelayMs later, once for files
// opened in quick succession; a failed save is told. The timer is made on the first call,
// a child of owner.
void addRecentSoon(RecentFiles& recent, QTimer*& timer, QObject* owner, const QStringList& paths);

}  // namespace viewer
