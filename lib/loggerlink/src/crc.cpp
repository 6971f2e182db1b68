/*
 * Computes an 8-bit and a 16-bit CRC, one table lookup per input byte, highest bit first and with
 * no final inversion. The tables are built at compile time.
 */
#include "loggerlink/crc.h"

#include <array>

namespace loggerlink {
namespace {

// Entry i is what remains after shifting byte i through polynomial 0x1021: for i = 1, seven shifts
// give 0x8000 and the eighth gives 0x1021.
constexpr std::array<std::uint16_t, 256> makeCrc16Table() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t c = static_cast<std::uint16_t>(i << 8);
        for (int b = 0; b < 8; ++b) c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> makeCrc8Table() {
    std::array<std::uint8_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint8_t c = static_cast<std::uint8_t>(i);
        for (int b = 0; b < 8; ++b) c = static_cast<std::uint8_t>((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
        t[i] = c;
    }
    return t;
}
constexpr auto kCrc16 = makeCrc16Table();
constexpr auto kCrc8 = makeCrc8Table();

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    // Passing an earlier result as crc continues the sum over data that comes in pieces.
    for (std::uint8_t b : bytes) crc = static_cast<std::uint16_t>((crc << 8) ^ kCrc16[((crc >> 8) ^ b) & 0xFF]);
    return crc;
}

std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (std::uint8_t b : bytes) crc = kCrc8[crc ^ b];
    return crc;
}

}  // namespace loggerlink
