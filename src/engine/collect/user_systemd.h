// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own systemd, asked through `systemctl --user` (found on PATH), always with an
// argument vector, no shell, and a bounded wait. Blocking: the window program runs it off its thread.
#pragma once

#include <QString>
#include <QStringList>

namespace collect {

struct SystemctlRun {
    bool started = false;  // false: no systemctl could be run
    QString startError;    // why not, when it is there (empty: not installed)
    bool timedOut = false;
    int exitCode = -1;
    QString output;  // standard output, trimmed
    QString errors;  // standard error, trimmed
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

inline constexpr int kSystemctlTimeoutMs = 30000;

// `systemctl --user <arguments...>`; a run past the time-out is killed.
SystemctlRun runUserSystemctl(const QStringList& arguments, int timeoutMs = kSystemctlTimeoutMs);

enum class UserManager {
    Running,      // it answers (running, degraded, starting...)
    Offline,      // none runs for this session, or it cannot be reached
    NoSystemctl,  // systemctl is not installed
};

struct UserManagerState {
    UserManager manager = UserManager::Offline;
    QString detail;  // what systemctl said when it is not running: "offline", an error
};

// From `systemctl --user is-system-running`.
UserManagerState queryUserManager();

// What a failed run said, for a message: its error output, else its output, else its
// status.
QString describeFailure(const SystemctlRun& run);

}  // namespace collect
