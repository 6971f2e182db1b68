// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a companion program: an argument vector, never a shell command line, so a path
// with spaces or quotes is one argument as it stands. Results follow the Windows shell's
// numbers, so the texts that show them keep their meaning: above 32 is success, 2 file not
// found, 3 path not found, 5 access denied, 11 not a program. The starter is replaceable
// so that tests see what would be started without starting anything.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

inline constexpr int kShellOk = 42;  // any value above 32 means started
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellBadFormat = 11;

struct ProgramStart {
    QString program;  // a full path, or a name looked up in PATH
    QStringList arguments;
    QString workingDirectory;  // empty: this program's current directory
};

using ProgramStarter = std::function<int(const ProgramStart&)>;

// Starts the program through the installed starter and returns its shell result.
int shellOpen(const ProgramStart& start);
// Installs a starter; an empty one restores the real one. Returns the previous one.
ProgramStarter setProgramStarter(ProgramStarter starter);

// The real starter: the program runs detached and is not waited for.
int startDetached(const ProgramStart& start);

}  // namespace platform
