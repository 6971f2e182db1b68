// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a data file whole, with a bound on its size, so that a damaged or foreign file
// cannot make a reader allocate without limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

// The bytes of a regular file of at most maxBytes. nullopt, with error set to
// "Cannot read <path>: <reason>", when it cannot be opened or read, is no regular file or
// is larger. Never blocks: a FIFO or a device is refused without waiting for it.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes,
                                                       std::string& error);

}  // namespace datafile
