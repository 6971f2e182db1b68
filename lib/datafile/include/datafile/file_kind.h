// SPDX-License-Identifier: GPL-3.0-or-later
// What stands at a path when it is not a regular file: a reader refuses such an input and
// a writer such a target, since a save renames over whatever holds the name (a FIFO, a
// device node) and would put a file in its place.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace datafile {

// "a named pipe", "a folder", "a device", "a socket", or "not a regular file".
const char* kindOfNonRegular(mode_t mode);

// Where a save may go: a regular file (a link to one counts) or a name that is free.
// Otherwise why not: "<kind>, not a regular file".
std::optional<std::string> refusedWriteTarget(const std::string& path);

}  // namespace datafile
