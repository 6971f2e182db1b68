/*
 * Writes integers low byte first and fixed-width text into a growing buffer, and reads them back.
 * Reads go through take(), which latches short_ at the first overrun; later reads then yield 0 or
 * nothing, so a caller can decode a whole record and check once.
 */
#include "datafile/bytes.h"

#include "datafile/crc32.h"

#include <algorithm>

namespace datafile {

void Encoder::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void Encoder::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Longer text is cut to the field. Text that fills it gets no zero, so Decoder::text() refuses it:
// "abcd" in 4 bytes does not read back.
void Encoder::text(const std::string& s, std::size_t fieldSize) {
    const std::size_t n = std::min(s.size(), fieldSize);
    b_.insert(b_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    b_.insert(b_.end(), fieldSize - n, 0);
}

// The sum is taken before its own four bytes are appended.
void Encoder::appendCrc() { u32(crc32(b_)); }

bool Decoder::take(std::size_t n) {
    if (short_ || n > remaining()) {
        short_ = true;
        return false;
    }
    return true;
}

std::uint8_t Decoder::u8() {
    if (!take(1)) return 0;
    return in_[pos_++];
}

std::uint16_t Decoder::u16() {
    if (!take(2)) return 0;
    const auto v = static_cast<std::uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t Decoder::u32() {
    if (!take(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::span<const std::uint8_t> Decoder::bytes(std::size_t n) {
    if (!take(n)) return {};
    const auto out = in_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::optional<std::string> Decoder::text(std::size_t fieldSize) {
    const auto field = bytes(fieldSize);
    if (field.size() != fieldSize) return std::nullopt;
    const auto end = std::find(field.begin(), field.end(), 0);
    if (end == field.end()) return std::nullopt;
    // Padding must be all zero: 'a', 0, 'b' is refused, not read as "a".
    if (!std::all_of(end, field.end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
    return std::string(field.begin(), end);
}

}  // namespace datafile
