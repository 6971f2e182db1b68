// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user store file, shared by every program of the family. Reads come from a copy
// kept while the file is unchanged (same inode, size and modification time), since the
// program reads settings before every device operation. Every write re-reads the file
// under a lock file and saves it atomically, so values written by others in the meantime
// are kept and a crash leaves the old or the new file.
//
// A file that is not a store at all reads as empty and is left where it is; the next write
// moves it aside to "<name>.corrupt-<time>" (never overwritten) and starts a new one. A
// store cut short keeps everything complete before the damage; a copy of it goes to
// "<name>.damaged-<time>" once (not again for the same content) and the next write saves
// the repaired file.
#pragma once

#include "engine/platform/registry_data.h"

#include <QString>

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class RegistryFile {
public:
    explicit RegistryFile(QString path);

    const QString& path() const { return path_; }

    // Reads the file into the copy unless the copy is current; the status as query gives it.
    long load();
    // kRegOk and the value, kRegNotFound, or kRegAccessDenied for a file that cannot be read.
    long query(const QString& keyPath, const QString& valueName, RegistryValue* out);
    // kRegOk, kRegBadPathname / kRegInvalidParameter for names the store cannot hold,
    // kRegLockViolation when another writer holds the lock too long, kRegAccessDenied when
    // the file cannot be read or saved (nothing is written then).
    long set(const QString& keyPath, const QString& valueName, std::uint32_t type,
             const QByteArray& data);

    struct Entry {
        QString keyPath;
        RegistryValue value;
    };
    // Several values in one locked read-modify-write: all are saved or none.
    long setMany(const std::vector<Entry>& entries);

    // Where the last file that was not a store was moved (empty when none was).
    QString lastSetAside() const;
    // Where the copy of a damaged store was put by this object (empty when none was).
    QString lastDamagedCopy() const;
    // The file last read is not a store; reads give nothing until a write replaces it.
    bool holdsForeignFile() const;
    // Why the last failed write failed, in words; empty after a successful one.
    QString lastWriteError() const;

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Snapshot {
        long status = kRegOk;
        Stamp stamp;  // taken before the read
        RegistryData data;
        bool unparseable = false;
        QByteArray bytes;  // as read, for the copy of a damaged file
        QString error;     // why status is not kRegOk
    };

    std::optional<Stamp> stamp() const;
    long refresh();  // load() with m_ held
    Snapshot readFile() const;
    // Moves an unparseable file aside unless it changed since it was read. Lock file held.
    bool setAside(const Stamp& seen);
    // Keeps a copy of a damaged file unless one with the same content exists. Lock file held.
    bool copyDamaged(const QByteArray& bytes);
    long fail(long status, const QString& reason);

    const QString path_;
    mutable std::mutex m_;
    std::optional<Stamp> cachedStamp_;
    RegistryData cached_;
    QString lastSetAside_;
    QString lastDamagedCopy_;
    QString lastWriteError_;
    bool foreignFile_ = false;
};

// $XDG_CONFIG_HOME/olvane/hkcu.reg ($XDG_CONFIG_HOME defaults to ~/.config).
QString userRegistryPath();
// The store of the current user; follows a change of XDG_CONFIG_HOME (tests set it).
std::shared_ptr<RegistryFile> userRegistry();
// Loads the user's store on a thread of its own, so that reading a large store overlaps
// the program's own start; a query meanwhile waits for that load instead of reading again.
// The future's end waits for the load.
std::future<long> preloadUserRegistry();

}  // namespace platform
