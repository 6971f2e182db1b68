// SPDX-License-Identifier: GPL-3.0-or-later
// The warning before a recording start that the logger's recorded data will be erased,
// and the user's choice not to see it again ("ConfirmRecStart").
#pragma once

#include <QtGlobal>

namespace recording {

inline constexpr char kStartWarningText[] =
    QT_TRANSLATE_NOOP("hxl", "Warning!\n\nBy starting a new recording session,\nall currently recorded data will be erased.");

// Whether the user has switched the warning off: a start then goes on without it.
bool StartWarningSwitchedOff();

}  // namespace recording
