// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program lies: the help file and the companion programs are looked for there,
// and automatic data files go there while it is writable and not the installed package's
// folder.
#pragma once

#include <QString>

namespace platform {

// The directory part of an executable's path, without a trailing "/": the last "/" and
// what follows it are cut. A program in the root directory ("/hxl30") yields "", the root
// without its separator, so that dir + "/" + name still names a file there. A path
// without any "/" is returned whole.
QString moduleDirectoryOf(const QString& exePath);

// Whether programDir is where the package installs the programs: <prefix>/lib/hxl30
// with the package's shared folder <prefix>/share/hxl30 beside it (the help pages live
// there). A build tree, or a folder the user unpacked the programs into, is not.
bool isInstalledProgramDirectory(const QString& programDir);

// Where automatic data files go, and why there.
struct DataFolder {
    enum Reason {
        ProgramFolder,            // beside the program: a build tree or an unpacked folder
        InstalledProgram,         // the package's folder is no place for data, whoever runs it
        ProgramFolderNotWritable, // beside the program was meant, but it cannot be written
    };
    QString path;
    Reason reason = ProgramFolder;
};
// programDir while it is a writable directory that is not an installed one, otherwise
// $XDG_DATA_HOME/HXL-30 (default ~/.local/share/HXL-30; root's own too), created when
// needed.
DataFolder dataFolderFor(const QString& programDir);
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
