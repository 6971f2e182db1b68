// SPDX-License-Identifier: GPL-3.0-or-later
// "--version" of the programs: answered before any window system is touched, so that it
// works without a display (package checks, scripts, a terminal over ssh).
#pragma once

namespace platform {

// True when the first argument is "--version"; then "<program> <version>" has been
// printed on stdout and the caller ends with 0.
bool printVersionIfAsked(int argc, char** argv, const char* program);

}  // namespace platform
