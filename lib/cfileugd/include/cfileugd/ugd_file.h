// SPDX-License-Identifier: GPL-3.0-or-later
// The event file (".ugd"): its content, its bytes and its reader. The layout is
// documented in docs/file-formats.md; CFileUgd (cfileugd.h) writes it, the event viewer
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

namespace cfileugd {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'H', 'X', 'L', '3', '0', 'U', 'G', 'D'};
inline constexpr std::uint16_t kLayoutVersion = 1;
inline constexpr std::size_t kChannelNameField = 33;  // up to 32 characters and a zero
inline constexpr std::size_t kUnitTextField = 10;     // up to 9 characters and a zero
inline constexpr std::uint8_t kMaxDecimals = 9;
// Far above the largest logger memory; a larger file is no event file.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Event kind codes.
inline constexpr std::uint8_t kKindFirst = 0;   // the logger's kind 1
inline constexpr std::uint8_t kKindSecond = 1;  // kind 2
inline constexpr std::uint8_t kKindThird = 2;   // kind 3
inline constexpr std::uint8_t kKindNone = 255;  // kind 0
bool isEventKind(std::uint8_t code);

// The local time of the time calls and the version numbers, as both file formats keep them.
using datafile::FileTime;
using datafile::Version;
using datafile::fileTimeOf;

struct Event {
    std::int32_t time = 0;  // seconds since 1970, not before it
    std::uint8_t kind = kKindNone;
    bool operator==(const Event&) const = default;
};

// Everything the writer's calls carry.
struct UgdFile {
    std::uint16_t channelNo = 0;  // RegistChannelNo: channel number and channel count
    std::uint16_t channelCount = 0;
    std::uint16_t recordNo = 0;   // StartSetRecord
    std::string channelName;      // SetChannelName
    Version version;              // SetVersion
    std::array<std::uint8_t, 2> status{};  // SetStatusVal, as given
    std::uint16_t interval = 0;   // SetRecordInterval: seconds, and its two further values
    std::uint16_t intervalExtra1 = 0;
    std::uint16_t intervalExtra2 = 0;
    FileTime startTime;           // SetRecSTime
    std::int32_t timeOffset = 0;  // SetTimeOffset: seconds, and its second value
    std::int32_t timeOffsetExtra = 0;
    std::int32_t vScrollOffset = 0;  // SetVScrollOffset
    // SetUnitInfo
    std::string unitText;
    std::int16_t factor = 1;
    std::uint8_t decimals = 0;
    std::int16_t offset = 0;
    std::uint8_t conversionFlag = 0;
    // SetRawData: channel, position of the first event, the events in the order given
    std::uint16_t dataChannelNo = 0;
    std::uint32_t firstIndex = 0;
    std::vector<Event> events;
    bool operator==(const UgdFile&) const = default;
};

// Empty when the content can be written as it stands; otherwise what is wrong with it.
std::string validate(const UgdFile& file);
// The bytes of the file; empty when the content does not validate.
std::vector<std::uint8_t> encode(const UgdFile& file);

struct ReadResult {
    std::optional<UgdFile> file;
    std::string error;  // why the bytes are no event file, when file is empty
    explicit operator bool() const { return file.has_value(); }
};

// Checks everything: mark, layout version, sizes and counts, checksum, every field.
// Accepts exactly the bytes that encode() makes.
ReadResult parse(std::span<const std::uint8_t> bytes);
// parse() of a file's bytes; errors begin with the path.
ReadResult readUgdFile(const std::string& path);

}  // namespace cfileugd
