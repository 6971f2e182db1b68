// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian encoding of the file formats, and a decoder that never reads past its
// input: a read beyond the end yields 0 and marks the decoder short, so a parser reads all
// fields and asks once whether they were there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace datafile {

class Encoder {
public:
    void u8(std::uint8_t v) { b_.push_back(v); }
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Grown first, then copied: GCC 12 at -O3 takes insert() of a span into an empty
    // vector for an overflow (-Wstringop-overflow) and would stop a -Werror release build.
    void bytes(std::span<const std::uint8_t> v) {
        const std::size_t at = b_.size();
        b_.resize(at + v.size());
        std::copy(v.begin(), v.end(), b_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The text, then zeros up to fieldSize. The caller has checked that the text is shorter
    // than the field, so that at least one terminating zero follows it.
    void text(const std::string& s, std::size_t fieldSize);
    // The CRC-32 of everything encoded so far.
    void appendCrc();

    std::size_t size() const { return b_.size(); }
    std::vector<std::uint8_t> take() { return std::move(b_); }

private:
    std::vector<std::uint8_t> b_;
};

class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> in) : in_(in) {}

    std::uint8_t u8();
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // n bytes, or an empty span (and short) when fewer are left.
    std::span<const std::uint8_t> bytes(std::size_t n);
    // A text field: the characters before the first zero. nullopt when the field has no
    // zero, or holds anything but zeros after it: a writer never leaves such a field, so it
    // is damage.
    std::optional<std::string> text(std::size_t fieldSize);

    bool isShort() const { return short_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return in_.size() - pos_; }

private:
    bool take(std::size_t n);

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    bool short_ = false;
};

}  // namespace datafile
