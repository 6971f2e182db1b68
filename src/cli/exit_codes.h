// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's exit statuses; docs/hxl30-cli.md lists them for scripts.
#pragma once

namespace cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,        // anything not named below (e.g. a file that cannot be read)
    kExitUsage = 2,          // the command line is wrong
    kExitNoLogger = 3,       // no logger answered, or none is connected
    kExitCommError = 4,      // the logger did not take a request, or the transfer failed
    kExitRefused = 5,        // the input was refused by the program's checks
    kExitCancelled = 6,      // a question was answered No
    kExitStoreFailed = 7,    // the settings store could not be written
    kExitWarning = 8,        // the command did its work, but raised a warning a script should see
    kExitArchiveDamaged = 9, // the archive failed its checks (damaged, or differs from its downloads)
    kExitNotArchived = 10,   // the download was saved, but the archive did not take it
    kExitInterrupted = 130,  // Ctrl+C: 128 + SIGINT, as a shell reports a program it ended
};

struct ExitStatusText {
    int code;
    const char* meaning;
};
// What the manual page and the reference say of each status.
inline constexpr ExitStatusText kExitStatusTexts[] = {
    {kExitOk, "success"},
    {kExitFailure, "any other failure, for example a file that cannot be read or written"},
    {kExitUsage, "the command line is wrong (unknown command or option, a value that does not parse)"},
    {kExitNoLogger, "no logger answered, or none is connected"},
    {kExitCommError, "the logger did not take a request, or a transfer failed"},
    {kExitRefused, "the program's checks refused an input (the message says which)"},
    {kExitCancelled, "a question was answered No (as every question is, without --yes, when there is no terminal)"},
    {kExitStoreFailed, "the settings store could not be written"},
    {kExitWarning, "the work was done, but a warning was raised (collect: a battery, memory or lost-readings warning)"},
    {kExitArchiveDamaged, "the archive failed its checks: it is damaged, or a series differs from its downloads' bytes"},
    {kExitNotArchived, "download: the data were saved, but not archived (the message names the file and the command "
                       "that adds it later)"},
    {kExitInterrupted, "Ctrl+C (SIGINT) ended the command before it was done"},
};

}  // namespace cli
