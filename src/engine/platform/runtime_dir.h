// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user runtime directory Qt asks for. Without a login session (ssh, su, CI)
// XDG_RUNTIME_DIR is unset and Qt warns each time it looks the directory up; setting it
// up front, the way Qt would, keeps start-up quiet.
#pragma once

#include <QString>

namespace platform {

// Keeps XDG_RUNTIME_DIR when it names a directory of ours with mode 0700. Otherwise
// creates <tempDir>/runtime-<user> with mode 0700 and sets the variable to it; a folder
// already there is used only when it is a real directory of ours with mode 0700, never
// through a symbolic link. Returns the directory now in XDG_RUNTIME_DIR, or an empty
// string when none could be used (the variable is then left as it was, and Qt will say
// why). Call it before the Q*Application is created.
QString ensureRuntimeDirectory();
QString ensureRuntimeDirectoryIn(const QString& tempDir);

}  // namespace platform
