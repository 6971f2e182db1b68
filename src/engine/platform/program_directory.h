// Where the program lies: the help file and the companion programs are looked for there,
// and automatic data files go there while it is writable.
#pragma once

#include <QString>

namespace platform {

// The directory part of an executable's path, without a trailing "/": the last "/" and
// what follows it are cut. A program in the root directory ("/hxl30") yields "", the root
// without its separator, so that dir + "/" + name still names a file there. A path
// without any "/" is returned whole.
QString moduleDirectoryOf(const QString& exePath);

// The directory for automatic data files: programDir while it is a writable directory,
// otherwise $XDG_DATA_HOME/HXL-30 (default ~/.local/share/HXL-30), created when needed.
QString dataFileDirectoryFor(const QString& programDir);
QString dataFileDirectory();

// The directory of the running executable (/proc/self/exe), without a trailing "/".
QString GetModuleDirectory();

// Makes GetModuleDirectory answer dir (given without a trailing "/") instead, so that a
// test can lay out a program directory of its own; an empty dir restores the real one.
// Returns the previous override.
QString setModuleDirectoryOverride(QString dir);

// A file in the program directory.
QString programFilePath(const QString& fileName);

}  // namespace platform
