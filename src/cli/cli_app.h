// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line: the common options, the subcommands, and the exit status.
#pragma once

namespace cli {

// Parses and runs one command line; returns the exit status (exit_codes.h).
int RunCommandLine(int argc, char** argv);

}  // namespace cli
