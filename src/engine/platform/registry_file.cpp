/*
 * Keeps a registry-like store in one text file that several programs and threads share. Reads go
 * through refresh(), which compares the file's stat data with that of the cached copy and parses
 * the file again only when they differ. Writes skip the cache: setMany() takes the locks, reads
 * the file afresh, applies the entries and replaces the file in one step. Locks are taken in a
 * fixed order: the object's own mutex, then the process-wide one, then the lock file. At the end,
 * userRegistry() hands out one shared object for the current user's path.
 */
#include "engine/platform/registry_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <future>

namespace platform {

namespace {

constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;  // far beyond any real store; bigger is not one
constexpr int kWriteLockWaitMs = 10000;
// Used when a read comes upon a damaged store and wants to copy it. It is shorter than the write
// wait because the read can go on without the copy.
constexpr int kSetAsideLockWaitMs = 2000;

// QLockFile guards against other processes only; threads of this one take this first.
std::mutex& processFileLock() {
    // One mutex for all RegistryFile objects, whatever their path: two objects on the same file
    // have separate m_ mutexes, which would not keep them apart.
    static std::mutex m;
    return m;
}

}  // namespace

RegistryFile::RegistryFile(QString path) : path_(std::move(path)) {}

// Three outcomes: a filled stamp, a stamp with exists false when there is no such file, and
// nullopt when stat failed for another reason, so the state is unknown.
std::optional<RegistryFile::Stamp> RegistryFile::stamp() const {
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Stamp{};
        return std::nullopt;
    }
    Stamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = std::uint64_t(st.st_size);
    // Seconds and nanoseconds become one number, so 5 s and 7 ns give 5000000007. Two saves within
    // the same second can then still differ.
    s.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

RegistryFile::Snapshot RegistryFile::readFile() const {
    Snapshot snap;
    // Taken before the content is read. If the file changes during the read, the cached stamp is
    // the older one and the next refresh() reads again; a stamp taken afterwards could hide that
    // change.
    const auto before = stamp();
    if (!before) {
        snap.status = kRegAccessDenied;
        snap.error = QStringLiteral("its folder cannot be searched (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return snap;
    }
    snap.stamp = *before;
    // A missing file is an empty store with status kRegOk, not an error.
    if (!before->exists) return snap;

    QFile file(path_);
    if (QFileInfo(path_).isDir()) {
        snap.status = kRegAccessDenied;
        snap.error = QStringLiteral("a folder is in the place of the file");
        return snap;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        snap.status = kRegAccessDenied;
        snap.error = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return snap;
    }
    // Counts as "not a store" rather than as a failed read, so a write may move it aside. Its
    // bytes are not loaded.
    if (file.size() > kMaxFileSize) {
        snap.unparseable = true;
        return snap;
    }
    snap.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        snap.status = kRegAccessDenied;
        snap.error = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return snap;
    }
    if (auto data = RegistryData::fromText(snap.bytes))
        snap.data = std::move(*data);
    else
        snap.unparseable = true;
    return snap;
}

bool RegistryFile::setAside(const Stamp& seen) {
    // An unknown stamp (nullopt) also compares unequal, so the file is not moved then either.
    if (stamp() != seen) return false;  // someone replaced it meanwhile; read it again
    const QString base =
        path_ + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // Names taken within the same second get a number: the plain name first, then "-2", "-3" and
    // so on.
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path_, target)) return false;
    lastSetAside_ = target;
    return true;
}

bool RegistryFile::copyDamaged(const QByteArray& bytes) {
    const QFileInfo info(path_);
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    const QDir dir = info.dir();
    for (const QFileInfo& kept : dir.entryInfoList({prefix + u'*'}, QDir::Files)) {
        // The size check spares reading copies that cannot match.
        if (kept.size() != bytes.size()) continue;
        QFile f(kept.filePath());
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return true;  // this damage is known
    }
    const QString base = path_ + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QStringLiteral("-%1").arg(n);
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) return false;
    lastDamagedCopy_ = target;
    return true;
}

// Lets a failing write record its reason and return its status in one statement. Call it with m_
// held.
long RegistryFile::fail(long status, const QString& reason) {
    lastWriteError_ = reason;
    return status;
}

// This getter and the three below take m_ and return copies, since another thread may be in load()
// or setMany().
QString RegistryFile::lastSetAside() const {
    std::lock_guard guard(m_);
    return lastSetAside_;
}

QString RegistryFile::lastDamagedCopy() const {
    std::lock_guard guard(m_);
    return lastDamagedCopy_;
}

bool RegistryFile::holdsForeignFile() const {
    std::lock_guard guard(m_);
    return foreignFile_;
}

QString RegistryFile::lastWriteError() const {
    std::lock_guard guard(m_);
    return lastWriteError_;
}

long RegistryFile::refresh() {
    const auto now = stamp();
    // Also holds for a file that was missing and still is, so an absent store is not looked into
    // again.
    if (now && cachedStamp_ && *now == *cachedStamp_) return kRegOk;
    Snapshot snap = readFile();
    if (snap.status != kRegOk) {
        // Without a stamp the next call has to try the file again, even if nothing about it
        // changed.
        cachedStamp_.reset();
        return snap.status;
    }
    cached_ = std::move(snap.data);
    cachedStamp_ = snap.stamp;
    // A read never moves or rewrites the shared file; a write repairs or replaces it.
    foreignFile_ = snap.unparseable;
    if (cached_.damaged()) {
        std::lock_guard processGuard(processFileLock());
        QLockFile lock(path_ + QStringLiteral(".lock"));
        // The result is not checked: the read succeeds with or without the copy, and setMany()
        // insists on one before it replaces the file.
        if (lock.tryLock(kSetAsideLockWaitMs)) copyDamaged(snap.bytes);
    }
    return kRegOk;
}

long RegistryFile::load() {
    std::lock_guard guard(m_);
    return refresh();
}

long RegistryFile::query(const QString& keyPath, const QString& valueName, RegistryValue* out) {
    // A name the store cannot hold cannot be in it, so the file is not touched.
    if (!RegistryData::validKeyPath(keyPath) || !RegistryData::validValueName(valueName))
        return kRegNotFound;
    std::lock_guard guard(m_);
    if (const long status = refresh(); status != kRegOk) return status;
    const RegistryValue* found = cached_.find(keyPath, valueName);
    if (!found) return kRegNotFound;
    // Copied while m_ is held, because found points into cached_, which the next refresh() may
    // replace. A null out just asks whether the value exists.
    if (out) *out = *found;
    return kRegOk;
}

long RegistryFile::set(const QString& keyPath, const QString& valueName, std::uint32_t type,
                       const QByteArray& data) {
    return setMany({Entry{keyPath, RegistryValue{valueName, type, data}}});
}

long RegistryFile::setMany(const std::vector<Entry>& entries) {
    std::lock_guard guard(m_);
    // All names are checked before anything on disk is touched: a bad third entry leaves the first
    // two unwritten too.
    for (const Entry& e : entries) {
        if (!RegistryData::validKeyPath(e.keyPath))
            return fail(kRegBadPathname, QStringLiteral("the key name \"%1\" cannot be stored").arg(e.keyPath));
        if (!RegistryData::validValueName(e.value.name))
            return fail(kRegInvalidParameter, QStringLiteral("the value name cannot be stored"));
    }

    std::lock_guard processGuard(processFileLock());
    const QString folder = QFileInfo(path_).absolutePath();
    // Comes before the lock, as the lock file lives in the same folder.
    if (!QDir().mkpath(folder)) {
        return fail(kRegAccessDenied, QFileInfo(folder).exists()
                                          ? QStringLiteral("%1 is not a folder").arg(folder)
                                          : QStringLiteral("the folder %1 cannot be created").arg(folder));
    }
    const QString lockPath = path_ + QStringLiteral(".lock");
    // QLockFile would wait the whole time for a lock path it can never create.
    if (QFileInfo(lockPath).isDir())
        return fail(kRegAccessDenied, QStringLiteral("the lock file %1 cannot be created: a folder is in its place").arg(lockPath));
    QLockFile lock(lockPath);
    if (!lock.tryLock(kWriteLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return fail(kRegLockViolation, QStringLiteral("another program kept the file locked"));
        return fail(kRegAccessDenied, QStringLiteral("the lock file %1 cannot be created").arg(lockPath));
    }

    // Read under the lock even when the cache looks current, so that values saved by other
    // programs up to now are carried over.
    Snapshot snap = readFile();
    if (snap.status != kRegOk) return fail(snap.status, snap.error);  // never replace a file we could not read
    if (snap.unparseable && !setAside(snap.stamp))
        return fail(kRegAccessDenied, QStringLiteral("the unreadable file in its place cannot be moved aside"));
    if (snap.data.damaged() && !copyDamaged(snap.bytes))
        return fail(kRegAccessDenied, QStringLiteral("no copy of the damaged file can be kept"));

    // After a file was set aside, snap.data is empty and the new store starts with just these
    // entries.
    for (const Entry& e : entries) snap.data.set(e.keyPath, e.value);
    // Writes to a temporary file that takes the place of the old one at commit(); a failure before
    // that leaves the old file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return fail(kRegAccessDenied, file.errorString());
    const QByteArray text = snap.data.toText();
    if (file.write(text) != text.size() || !file.commit()) return fail(kRegAccessDenied, file.errorString());

    cached_ = std::move(snap.data);
    // Taken while the lock file is still held, so another writer that honours it cannot slip in
    // between. If stat fails, the cache has no stamp and the next read goes to the file.
    cachedStamp_ = stamp();
    foreignFile_ = false;
    lastWriteError_.clear();
    return kRegOk;
}

QString userRegistryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an empty one; otherwise the store's place would
    // depend on the current directory.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/olvane/hkcu.reg");
}

std::shared_ptr<RegistryFile> userRegistry() {
    static std::mutex m;
    static std::shared_ptr<RegistryFile> current;
    const QString path = userRegistryPath();
    std::lock_guard guard(m);
    // Holders of the earlier object keep it alive and go on using the old path.
    if (!current || current->path() != path) current = std::make_shared<RegistryFile>(path);
    return current;
}

std::future<long> preloadUserRegistry() {
    // Qt counts as its main thread the first one that asks which thread it is on. Asked here
    // first, before the load's thread touches Qt, so the application object made on this
    // thread later is not "created outside the main() thread" on a busy machine.
    QThread::currentThread();
    // userRegistry() runs on the calling thread, and the captured pointer keeps the store alive
    // during the load. Keep the returned future: dropping it at once blocks until the load is
    // done.
    return std::async(std::launch::async, [store = userRegistry()] { return store->load(); });
}

}  // namespace platform
