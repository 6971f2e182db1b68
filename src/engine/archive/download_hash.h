// SPDX-License-Identifier: GPL-3.0-or-later
// The SHA-256 a download's bytes keep in the archive, as lower-case hex: of the header
// followed by the data as the link delivered them, or of an imported file's bytes.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

QString downloadBytesHash(const std::vector<std::uint8_t>& header, const std::vector<std::uint8_t>& data);
// nullopt when the file cannot be read.
std::optional<QString> fileBytesHash(const QString& path);

}  // namespace archive
