/*
 * Finds the directory the program runs from and decides where data files go. The directory comes
 * from the override if one is set, otherwise from the executable's path. Data files stay beside
 * the program when that folder is writable and not an installed one; otherwise they go to a folder
 * under the user's data directory, which is created on the way.
 */
#include "engine/platform/program_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::mutex g_overrideMutex;
QString g_override;

QString executablePath() {
    // readlink does not say whether it truncated, so grow the buffer until the link fits.
    for (std::size_t size = 256; size <= 65536; size *= 2) {
        std::vector<char> buf(size);
        // readlink adds no terminator, so the length n is passed on. A result that fills the
        // buffer exactly may be cut short and leads to another try at twice the size.
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) break;
        if (std::size_t(n) < buf.size()) return QFile::decodeName(QByteArray(buf.data(), n));
    }
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

}  // namespace

QString moduleDirectoryOf(const QString& exePath) {
    // "/opt/x/prog" gives "/opt/x" and "/prog" gives an empty string, which stands for the root
    // directory here. A path without a slash comes back unchanged.
    const qsizetype cut = exePath.lastIndexOf(u'/');
    return cut < 0 ? exePath : exePath.left(cut);
}

bool isInstalledProgramDirectory(const QString& programDir) {
    // The layout of the install (cmake/HxlInstall.cmake, docs/help): programs in
    // <prefix>/lib/hxl30, the help in <prefix>/share/hxl30/help.
    const QString dir = QDir::cleanPath(programDir);
    // For "/usr/lib/hxl30" the prefix is "/usr", and "/usr/share/hxl30" must exist too. A folder
    // that merely has the right name does not count as installed.
    const QString tail = QStringLiteral("/lib/hxl30");
    if (!dir.endsWith(tail)) return false;
    const QString prefix = dir.left(dir.size() - tail.size());
    return QFileInfo(prefix + QStringLiteral("/share/hxl30")).isDir();
}

DataFolder dataFolderFor(const QString& programDir) {
    const QString dir = programDir.isEmpty() ? QStringLiteral("/") : programDir;
    DataFolder folder;
    if (isInstalledProgramDirectory(dir)) {
        // A package's folder holds only what the package put there: data written into it
        // as root would outlive the package's removal.
        folder.reason = DataFolder::InstalledProgram;
    } else if (QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0) {
        // The path is returned as given, so the root directory stays empty and joining it with "/"
        // and a name gives no double slash.
        folder.path = programDir;
        return folder;
    } else {
        folder.reason = DataFolder::ProgramFolderNotWritable;
    }
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would depend on the current working directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    folder.path = base + QStringLiteral("/HXL-30");
    QDir().mkpath(folder.path);
    return folder;
}

QString dataFileDirectoryFor(const QString& programDir) { return dataFolderFor(programDir).path; }

QString dataFileDirectory() { return dataFileDirectoryFor(GetModuleDirectory()); }

QString programFilePath(const QString& fileName) {
    return GetModuleDirectory() + u'/' + fileName;
}

QString GetModuleDirectory() {
    {
        // The lock covers only the override and is released before the executable path is looked
        // up.
        std::lock_guard guard(g_overrideMutex);
        if (!g_override.isEmpty()) return g_override;
    }
    return moduleDirectoryOf(executablePath());
}

QString setModuleDirectoryOverride(QString dir) {
    std::lock_guard guard(g_overrideMutex);
    // After the swap dir holds the former override, which the caller can set again later. An empty
    // string brings back the real directory.
    std::swap(g_override, dir);
    return dir;
}

}  // namespace platform
