/*
 * Computes the reflected CRC-32 that zlib uses, one table lookup per byte.
 */
#include "datafile/crc32.h"

#include <array>

namespace datafile {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Low bit first, to match the bit-reversed polynomial.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    // Empty input gives 0: the two inversions cancel.
    return c ^ 0xFFFFFFFFu;
}

}  // namespace datafile
