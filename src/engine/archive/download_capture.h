// SPDX-License-Identifier: GPL-3.0-or-later
// What the archive keeps of a download, taken where it is: the settings header and the
// data bytes from the link's reply record (before the library's end clears it), the
// readings or events from the data file just written, read as the viewers read it.
#pragma once

#include "engine/archive/archived_download.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace device {
class Connection;
}

namespace archive {

// An earlier data file (.ovs or .ugd) as an import: no header, no raw data, no model.
// nullopt and *error (naming the file) when it cannot be read or holds nothing.
std::optional<ArchivedDownload> readDataFile(const QString& path, std::int64_t pcTime, QString* error);

// A saved download: the file's rows, and what the connection's reply record adds.
std::optional<ArchivedDownload> captureDownload(device::Connection& connection, bool usb, const QString& dataFile,
                                                std::int64_t pcTime, QString* error);

}  // namespace archive
