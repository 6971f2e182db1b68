// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's 70-byte settings header, read and written in place inside the libraries'
// reply records (serial record offset 252, USB record offset 344; the fields sit at the
// same offsets in both).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include <loggerlink/record.h>

namespace device {

inline constexpr std::size_t kNameFieldSize = 9;  // up to 8 characters, zero-terminated
inline constexpr std::size_t kNameMaxLength = 8;

// A name field's text: up to its first zero byte, at most 8 characters even when the
// terminator is missing.
std::string ReadNameField(std::span<const std::uint8_t> field);
// Copies the first 8 characters of text and zeroes the rest of the field.
void WriteNameField(std::span<std::uint8_t> field, const std::string& text);

// Byte is std::uint8_t for a writable view, const std::uint8_t for a read-only one.
// The view refers into a record it does not own; keep the record alive while using it.
template <class Byte>
class BasicHeaderView {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, std::uint8_t>);
    static constexpr bool kWritable = !std::is_const_v<Byte>;

public:
    using Bytes = std::span<Byte, loggerlink::hdr::kSize>;

    explicit BasicHeaderView(Bytes bytes) : b_(bytes) {}
    // A writable view may be used where a read-only one is expected.
    template <class Other>
        requires(std::is_const_v<Byte> && !std::is_const_v<Other>)
    BasicHeaderView(BasicHeaderView<Other> other) : b_(other.bytes()) {}

    Bytes bytes() const { return b_; }

    std::uint16_t interval() const { return u16(loggerlink::hdr::kInterval); }
    std::string groupName() const { return ReadNameField(field(loggerlink::hdr::kGroupName)); }
    std::string unitName() const { return ReadNameField(field(loggerlink::hdr::kUnitName)); }
    std::span<Byte, loggerlink::hdr::kStartTimeSize> startField() const {
        return b_.template subspan<loggerlink::hdr::kStartTime, loggerlink::hdr::kStartTimeSize>();
    }
    std::uint8_t dataKind() const { return b_[loggerlink::hdr::kDataKind]; }
    std::uint8_t seriesCode() const { return b_[loggerlink::hdr::kSeriesCode]; }
    // Pulse total ('H', 'L') or moisture offset ('W', 'w'): bits 0-15 at offset 38,
    // bits 16-23 at 61, bits 24-31 at 62. Raw; callers decide what a set bit 31 means.
    std::uint32_t totalOrOffset() const {
        return u16(loggerlink::hdr::kValueLow) |
               (static_cast<std::uint32_t>(b_[loggerlink::hdr::kValueByte2]) << 16) |
               (static_cast<std::uint32_t>(b_[loggerlink::hdr::kValueByte3]) << 24);
    }
    std::uint32_t batteryCounter() const { return loggerlink::getU32(at(loggerlink::hdr::kBattery)); }
    std::uint8_t startMethod() const { return b_[loggerlink::hdr::kStartMethod]; }
    std::uint8_t recordingMode() const { return b_[loggerlink::hdr::kRecMode]; }
    std::uint32_t elapsedSeconds() const { return loggerlink::getU32(at(loggerlink::hdr::kElapsed)); }
    std::uint8_t preheatCode() const { return b_[loggerlink::hdr::kPreheat]; }
    std::uint16_t lowerLimitCode() const { return u16(loggerlink::hdr::kLowerLimit); }
    std::uint16_t upperLimitCode() const { return u16(loggerlink::hdr::kUpperLimit); }
    // 0 permitted, 1 forbidden.
    std::uint8_t wirelessRestriction() const { return b_[loggerlink::hdr::kWireless]; }
    std::uint16_t transferBytes() const { return u16(loggerlink::hdr::kTransferBytes); }
    std::uint16_t recordedBytes() const { return u16(loggerlink::hdr::kRecordedBytes); }
    std::uint16_t moistureFactor() const { return u16(loggerlink::hdr::kMoistureFactor); }

    void setInterval(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kInterval, v); }
    void setGroupName(const std::string& s) const requires kWritable {
        WriteNameField(field(loggerlink::hdr::kGroupName), s);
    }
    void setUnitName(const std::string& s) const requires kWritable {
        WriteNameField(field(loggerlink::hdr::kUnitName), s);
    }
    void setDataKind(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kDataKind] = v; }
    void setSeriesCode(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kSeriesCode] = v; }
    void setTotalOrOffset(std::uint32_t v) const requires kWritable {
        setU16(loggerlink::hdr::kValueLow, static_cast<std::uint16_t>(v));
        b_[loggerlink::hdr::kValueByte2] = static_cast<std::uint8_t>(v >> 16);
        b_[loggerlink::hdr::kValueByte3] = static_cast<std::uint8_t>(v >> 24);
    }
    void setBatteryCounter(std::uint32_t v) const requires kWritable {
        loggerlink::putU32(at(loggerlink::hdr::kBattery), v);
    }
    void setStartMethod(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kStartMethod] = v; }
    void setRecordingMode(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kRecMode] = v; }
    void setElapsedSeconds(std::uint32_t v) const requires kWritable {
        loggerlink::putU32(at(loggerlink::hdr::kElapsed), v);
    }
    void setPreheatCode(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kPreheat] = v; }
    void setLowerLimitCode(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kLowerLimit, v); }
    void setUpperLimitCode(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kUpperLimit, v); }
    void setWirelessRestriction(std::uint8_t v) const requires kWritable { b_[loggerlink::hdr::kWireless] = v; }
    void setTransferBytes(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kTransferBytes, v); }
    void setRecordedBytes(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kRecordedBytes, v); }
    void setMoistureFactor(std::uint16_t v) const requires kWritable { setU16(loggerlink::hdr::kMoistureFactor, v); }

private:
    Byte* at(std::size_t off) const { return b_.data() + off; }
    std::span<Byte, kNameFieldSize> field(std::size_t off) const {
        return std::span<Byte, kNameFieldSize>(at(off), kNameFieldSize);
    }
    std::uint16_t u16(std::size_t off) const { return loggerlink::getU16(at(off)); }
    void setU16(std::size_t off, std::uint16_t v) const requires kWritable { loggerlink::putU16(at(off), v); }

    Bytes b_;
};

using HeaderView = BasicHeaderView<const std::uint8_t>;
using MutableHeaderView = BasicHeaderView<std::uint8_t>;

// The settings header inside each library's reply record.
HeaderView SerialHeader(const loggerlink::SerialReplyRecord& record);
MutableHeaderView SerialHeader(loggerlink::SerialReplyRecord& record);
HeaderView UsbHeader(const loggerlink::PC_GET_DATA_ALL_USB& record);
MutableHeaderView UsbHeader(loggerlink::PC_GET_DATA_ALL_USB& record);

}  // namespace device
