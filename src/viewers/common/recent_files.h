// SPDX-License-Identifier: GPL-3.0-or-later
// The most recently opened files of a viewer, newest first, kept in the viewer's own section
// of the program profile (the section ReadSettingInt(viewer, ...) reads; values File1..FileN).
#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    explicit RecentFiles(QString viewerName);

    QStringList files() const;  // as stored, at most kMaxFiles
    // Puts path first (once) and saves; returns the store's status (0 = saved).
    long add(const QString& path);
    long remove(const QString& path);
    long clear();

private:
    long save(const QStringList& files);
    QString key() const;

    QString viewerName_;
};

}  // namespace viewer
