#include "engine/platform/runtime_dir.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opened without following a link, so the checks apply to the directory itself.
bool isPrivateDirectory(const QByteArray& path, bool fixMode) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Only a directory we have just made is fixed up (an unusual umask); one found with
    // another mode was set that way by someone and is left alone.
    if (ok && (st.st_mode & 07777) != 0700) ok = fixMode && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

QString userName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QFile::decodeName(pw->pw_name);
    return QString::number(::geteuid());
}

}  // namespace

QString ensureRuntimeDirectoryIn(const QString& tempDir) {
    const QByteArray current = qgetenv("XDG_RUNTIME_DIR");
    if (!current.isEmpty() && isPrivateDirectory(current, false)) return QFile::decodeName(current);

    const QString dir = tempDir + QStringLiteral("/runtime-") + userName();
    const QByteArray path = QFile::encodeName(dir);
    const bool created = ::mkdir(path.constData(), 0700) == 0;
    if (!created && errno != EEXIST) return {};
    if (!isPrivateDirectory(path, created)) return {};
    qputenv("XDG_RUNTIME_DIR", path);
    return dir;
}

QString ensureRuntimeDirectory() { return ensureRuntimeDirectoryIn(QDir::tempPath()); }

}  // namespace platform
