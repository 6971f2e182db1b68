// SPDX-License-Identifier: GPL-3.0-or-later
// What both file formats keep alike: the broken-down local time of the writers' time calls,
// the version numbers of SetVersion, and how they are encoded.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace datafile {

class Decoder;
class Encoder;

// A local date and time as the time calls carry it: the calendar fields of a std::tm
// (month 1-12, the year in full) and the call's second value.
struct FileTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int isdst = -1;  // -1 unknown (left to the zone's rules), 0 standard time, 1 daylight saving
    std::int32_t extra = 0;
    bool operator==(const FileTime&) const = default;
};

FileTime fileTimeOf(const std::tm& tm, std::int32_t extra);
// Seconds since 1970 of the local time (mktime, the file's daylight-saving flag); -1 when
// the zone has no such time.
std::time_t toTime(const FileTime& t);
// Whether the fields name a real calendar date and time (see isCalendarTime).
bool isCalendar(const FileTime& t);

struct Version {
    std::uint16_t format = 0;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    bool operator==(const Version&) const = default;
};

// 12 bytes: year (16 bits), month, day, hour, minute, second, daylight-saving flag, the
// second value (32 bits).
void putTime(Encoder& e, const FileTime& t);
FileTime getTime(Decoder& d);

// 8 bytes: format, major, minor, build.
void putVersion(Encoder& e, const Version& v);
Version getVersion(Decoder& d);

// The opening of a file: its mark, then the 16-bit layout version. Empty when the mark
// and the version are this program's and the file holds at least minBytes; otherwise why
// not ("not an event file (no HXL30UGD mark)", "layout version 2 is not supported ...",
// "truncated: ..."). `what` names the kind of file. The decoder is left after the version.
std::string openingError(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mark,
                         const std::string& what, std::uint16_t layoutVersion, std::size_t minBytes,
                         Decoder& afterVersion);

// Whether a text fits a zero-terminated field of `field` bytes and holds no zero itself.
bool fitsField(const std::string& s, std::size_t field);

}  // namespace datafile
