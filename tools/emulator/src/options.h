// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of hxl30-emulator.
#pragma once

#include "emulator/config.h"

#include <optional>
#include <string>
#include <vector>

namespace emulator {

struct ProgramOptions {
    LoggerConfig logger;
    std::optional<Prefill> prefill;
    std::string registerAs;       // "COM<n>" or "USB"; empty: do not register
    std::string portMapDir;       // empty: the user's port map
    bool scratchConfig = false;   // private XDG_CONFIG_HOME for this run and the program
    double clockFactor = 1.0;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string dumpState;        // print this state file as JSON and exit
    std::vector<std::string> program;  // after "--": run it, stop when it ends
};

// Parses argv; on a bad option returns nothing and sets error.
std::optional<ProgramOptions> parseOptions(int argc, char** argv, std::string* error);
const char* usageText();

}  // namespace emulator
