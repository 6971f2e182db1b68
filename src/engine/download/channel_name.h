// SPDX-License-Identifier: GPL-3.0-or-later
// The channel name of a data file: group and unit name, each made exactly 8 characters
// wide, joined by " / ".
#pragma once

#include <string>

namespace download {

inline constexpr std::size_t kChannelNameBuffer = 33;  // what the file writers take, terminator included

// An empty name stays empty; any other is cut to its first 8 characters or padded with
// blanks to 8. At most 19 characters ("GROUP-01 / UNIT-001").
std::string ComposeChannelName(const std::string& groupName, const std::string& unitName);

}  // namespace download
