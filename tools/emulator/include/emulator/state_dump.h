// SPDX-License-Identifier: GPL-3.0-or-later
// A saved logger state (the --state file) as JSON, for people checking what a client
// left in the logger without a client.
#pragma once

#include "emulator/logger.h"

#include <optional>
#include <string>

namespace emulator {

// The logger's settings, header, memory use, battery and memo as one JSON object.
std::string stateToJson(const Logger& logger);

// Reads a state file as it was saved (not run forward to now) and describes it; on a
// missing or damaged file returns nothing and error says why.
std::optional<std::string> dumpStateFile(const std::string& path, std::string* error);

}  // namespace emulator
