// SPDX-License-Identifier: GPL-3.0-or-later
// Checksums of the wire protocol.
#pragma once

#include <cstdint>
#include <span>

namespace loggerlink {

// CRC-16/CCITT-FALSE: poly 0x1021, init 0xFFFF, not reflected, no final xor. Check 0x29B1.
std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0xFFFF);
// CRC-8/SMBUS: poly 0x07, init 0x00. Check 0xF4.
std::uint8_t crc8(std::span<const std::uint8_t> bytes);

}  // namespace loggerlink
