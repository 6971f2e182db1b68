// SPDX-License-Identifier: GPL-3.0-or-later
// The exit status of a recording operation's outcome.
#pragma once

#include "cli/exit_codes.h"
#include "engine/recording/logger_control.h"

namespace cli {

inline int ExitStatusOf(recording::LinkOutcome outcome) {
    switch (outcome) {
    case recording::LinkOutcome::Done: return kExitOk;
    case recording::LinkOutcome::NoLogger: return kExitNoLogger;
    case recording::LinkOutcome::Refused: return kExitRefused;
    // Nothing else runs beside a command, so Busy means the link could not be had.
    case recording::LinkOutcome::Busy:
    case recording::LinkOutcome::Failed: break;
    }
    return kExitCommError;
}

}  // namespace cli
