// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// What each unattended collection ended with, one line per logger, kept for the person who
// looks later (the Scheduled Downloads dialog) and for scripts.
namespace collect {

struct CollectionLogEntry {
    QDateTime time;          // when the collection of this logger ended (UTC)
    QString logger;          // what identifies the logger to a person: "<group> / <unit> (COM3)" or "(USB)"
    QString outcome;         // "ok", "warning" or "failed"
    qint64 newSamples = 0;   // readings added to the archive
    QStringList messages;    // the warnings or the failure, as printed
};

// $XDG_STATE_HOME/HXL-30/collect.log (XDG_STATE_HOME defaults to ~/.local/state)
QString collectionLogPath();

// Appends one JSON line (camelCase keys: time, logger, outcome, newSamples, messages), under a
// lock file, and keeps only the newest 1000 lines; false when it cannot be written.
bool appendCollectionLog(const CollectionLogEntry& entry);

// The newest `count` entries, newest first; lines that do not parse are skipped.
std::vector<CollectionLogEntry> readCollectionLog(int count);

}  // namespace collect
