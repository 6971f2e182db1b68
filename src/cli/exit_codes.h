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
    kExitCancelled = 6,      // the user said no, or Ctrl+C
    kExitStoreFailed = 7,    // the settings store could not be written
};

}  // namespace cli
