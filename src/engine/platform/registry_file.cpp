#include "engine/platform/registry_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;  // far beyond any real store; bigger is damage
constexpr int kWriteLockWaitMs = 10000;
constexpr int kSetAsideLockWaitMs = 2000;

// QLockFile guards against other processes only; threads of this one take this first.
std::mutex& processFileLock() {
    static std::mutex m;
    return m;
}

}  // namespace

RegistryFile::RegistryFile(QString path) : path_(std::move(path)) {}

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
    s.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

RegistryFile::Snapshot RegistryFile::readFile() const {
    Snapshot snap;
    const auto before = stamp();
    if (!before) {
        snap.status = kRegAccessDenied;
        return snap;
    }
    snap.stamp = *before;
    if (!before->exists) return snap;

    QFile file(path_);
    if (QFileInfo(path_).isDir() || !file.open(QIODevice::ReadOnly)) {
        snap.status = kRegAccessDenied;
        return snap;
    }
    if (file.size() > kMaxFileSize) {
        snap.unparseable = true;
        return snap;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        snap.status = kRegAccessDenied;
        return snap;
    }
    if (auto data = RegistryData::fromText(bytes))
        snap.data = std::move(*data);
    else
        snap.unparseable = true;
    return snap;
}

bool RegistryFile::setAside(const Stamp& seen) {
    if (stamp() != seen) return false;  // someone replaced it meanwhile; read it again
    const QString base =
        path_ + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path_, target)) return false;
    lastSetAside_ = target;
    return true;
}

QString RegistryFile::lastSetAside() const {
    std::lock_guard guard(m_);
    return lastSetAside_;
}

long RegistryFile::query(const QString& keyPath, const QString& valueName, RegistryValue* out) {
    if (!RegistryData::validKeyPath(keyPath) || !RegistryData::validValueName(valueName))
        return kRegNotFound;
    std::lock_guard guard(m_);
    const auto now = stamp();
    if (!now || !cachedStamp_ || *now != *cachedStamp_) {
        Snapshot snap = readFile();
        if (snap.status != kRegOk) {
            cachedStamp_.reset();
            return snap.status;
        }
        cached_ = std::move(snap.data);
        cachedStamp_ = snap.stamp;
        if (snap.unparseable) {
            // Reading goes on with the defaults whether or not the file could be moved now;
            // the next write moves it in any case, under the lock it takes anyway.
            std::lock_guard processGuard(processFileLock());
            QLockFile lock(path_ + QStringLiteral(".lock"));
            if (lock.tryLock(kSetAsideLockWaitMs) && setAside(snap.stamp))
                cachedStamp_ = stamp();
        }
    }
    const RegistryValue* found = cached_.find(keyPath, valueName);
    if (!found) return kRegNotFound;
    if (out) *out = *found;
    return kRegOk;
}

long RegistryFile::set(const QString& keyPath, const QString& valueName, std::uint32_t type,
                       const QByteArray& data) {
    return setMany({Entry{keyPath, RegistryValue{valueName, type, data}}});
}

long RegistryFile::setMany(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        if (!RegistryData::validKeyPath(e.keyPath)) return kRegBadPathname;
        if (!RegistryData::validValueName(e.value.name)) return kRegInvalidParameter;
    }

    std::lock_guard guard(m_);
    std::lock_guard processGuard(processFileLock());
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return kRegAccessDenied;
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kWriteLockWaitMs))
        return lock.error() == QLockFile::LockFailedError ? kRegLockViolation : kRegAccessDenied;

    Snapshot snap = readFile();
    if (snap.status != kRegOk) return snap.status;  // never replace a file we could not read
    if (snap.unparseable && !setAside(snap.stamp)) return kRegAccessDenied;

    for (const Entry& e : entries) snap.data.set(e.keyPath, e.value);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return kRegAccessDenied;
    const QByteArray text = snap.data.toText();
    if (file.write(text) != text.size() || !file.commit()) return kRegAccessDenied;

    cached_ = std::move(snap.data);
    cachedStamp_ = stamp();
    return kRegOk;
}

QString userRegistryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/olvane/hkcu.reg");
}

std::shared_ptr<RegistryFile> userRegistry() {
    static std::mutex m;
    static std::shared_ptr<RegistryFile> current;
    const QString path = userRegistryPath();
    std::lock_guard guard(m);
    if (!current || current->path() != path) current = std::make_shared<RegistryFile>(path);
    return current;
}

}  // namespace platform
