// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum of both data-file formats.
#pragma once

#include <cstdint>
#include <span>

namespace datafile {

// CRC-32/ISO-HDLC, the one of zlib and PNG: polynomial 0x04C11DB7 reflected, initial
// value and final xor 0xFFFFFFFF. "123456789" gives 0xCBF43926.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace datafile
