// SPDX-License-Identifier: GPL-3.0-or-later
// The voltage/pulse file (".ovs"): its content, its bytes and its reader. The layout is
// documented in docs/file-formats.md; CFileOVS (cfileovs.h) writes it, the graph viewer
// and the tests read it here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <datafile/file_time.h>

namespace cfileovs {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'H', 'X', 'L', '3', '0', 'O', 'V', 'S'};
inline constexpr std::uint16_t kLayoutVersion = 1;
inline constexpr std::size_t kChannelNameField = 33;  // up to 32 characters and a zero
inline constexpr std::size_t kUnitTextField = 10;     // up to 9 characters and a zero
inline constexpr std::uint8_t kMaxDecimals = 9;
// Far above the largest logger memory; a larger file is no voltage/pulse file.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// The local time of the time calls and the version numbers, as both file formats keep them.
using datafile::FileTime;
using datafile::Version;
using datafile::fileTimeOf;
using datafile::toTime;

// Everything the writer's calls carry.
struct OvsFile {
    std::uint16_t channelNo = 0;  // RegistChannelNo; 0: none, a file without values
    std::string channelName;      // SetChannelName
    Version version;              // SetVersion
    // SetStatusVal, as given; this program writes recording mode, 0, 1, start method.
    std::array<std::uint8_t, 4> status{};
    std::uint32_t interval = 0;  // SetRecordInterval: seconds, and its second value
    std::uint32_t intervalExtra = 0;
    // SetUnitInfo
    std::string unitText;
    std::int16_t factor = 1;
    std::uint8_t decimals = 0;
    std::int16_t offset = 0;
    std::uint8_t conversionFlag = 0;
    FileTime startTime;                 // SetRecSTime
    std::optional<FileTime> baseTime;   // SetRecSTimeBase, when it was called
    std::int32_t timeOffset = 0;        // SetTimeOffset: seconds, and its second value
    std::int32_t timeOffsetExtra = 0;
    std::uint32_t firstIndex = 0;       // SetRawData: position of the first value, and the values
    std::vector<std::int16_t> values;
    std::int32_t vScrollOffset = 0;     // SetVScrollOffset
    std::uint8_t pulseState = 0;        // SetPulseState
    bool operator==(const OvsFile&) const = default;
};

// Empty when the content can be written as it stands; otherwise what is wrong with it.
std::string validate(const OvsFile& file);
// The bytes of the file; empty when the content does not validate.
std::vector<std::uint8_t> encode(const OvsFile& file);

struct ReadResult {
    std::optional<OvsFile> file;
    std::string error;  // why the bytes are no voltage/pulse file, when file is empty
    explicit operator bool() const { return file.has_value(); }
};

// Checks everything: mark, layout version, sizes and counts, checksum, every field.
// Accepts exactly the bytes that encode() makes.
ReadResult parse(std::span<const std::uint8_t> bytes);
// parse() of a file's bytes; errors begin with the path.
ReadResult readOvsFile(const std::string& path);

// A stored value as the physical quantity in the file's unit:
// - conversion flag 1 (moisture): raw x factor / 10^decimals + offset / 10, the
//   calibration line Y = aX + b with a = factor / 10^decimals and the offset in tenths;
// - otherwise, pulse state 0 or 1 with unit "V" (voltage): raw / 1000, the raw value being
//   signed millivolts;
// - otherwise (pulses, unknown kinds): the raw value.
double physicalValue(const OvsFile& file, std::int16_t raw);

}  // namespace cfileovs
