// SPDX-License-Identifier: GPL-3.0-or-later
// archive verify: each series rebuilt from its downloads' bytes by the archive's own rules
// (series_grid.h), against the rows it holds, and each download's bytes against the
// SHA-256 they were archived with. An imported file's bytes are not kept: it is rebuilt
// from the file while that still matches its hash, and otherwise taken as it stands.
#pragma once

#include "engine/archive/archive_store.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

// A reading (value: the raw reading) or an event (value: its kind code) that differs.
struct RowDifference {
    std::int64_t seriesId = 0;
    bool event = false;
    std::int64_t time = 0;
    std::optional<int> archived;  // nullopt: the archive lacks it
    std::optional<int> rebuilt;   // nullopt: no download gives it
};

struct DownloadCheck {
    enum class Problem {
        BytesChanged,   // the bytes no longer match their hash: damage
        BytesUnusable,  // the bytes do not make the readings they were archived with: damage
        FileChanged,    // an imported file that no longer matches its hash: taken as it stands
        FileGone,       // an imported file that cannot be read: taken as it stands
        NoHash,         // archived before hashes were kept: rebuilt, but not checked
    };
    std::int64_t seriesId = 0;
    std::int64_t downloadId = 0;
    QString dataFile;
    Problem problem = Problem::BytesChanged;
    bool damage() const { return problem == Problem::BytesChanged || problem == Problem::BytesUnusable; }
};

struct VerifyReport {
    int series = 0;
    int downloads = 0;
    std::int64_t rowsChecked = 0;    // readings and events rebuilt from bytes
    std::int64_t rowsTakenAsIs = 0;  // rows of downloads that could not be rebuilt
    std::vector<RowDifference> differences;
    std::vector<DownloadCheck> downloadChecks;
    bool damaged() const;
};

// Every series, or the one given (an error when it does not exist).
std::optional<VerifyReport> verifyArchive(ArchiveStore& store, std::optional<std::int64_t> series, QString* error);

}  // namespace archive
