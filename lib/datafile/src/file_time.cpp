/*
 * Converts between std::tm, FileTime and time_t, and stores times and versions as untagged fields,
 * so each put function and its get counterpart must keep the same order and widths. The getters
 * report nothing themselves: short input shows in the Decoder's isShort(), odd values in
 * isCalendar().
 */
#include "datafile/file_time.h"

#include "datafile/bytes.h"
#include "datafile/calendar.h"

#include <algorithm>

namespace datafile {

FileTime fileTimeOf(const std::tm& tm, std::int32_t extra) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            normalIsdst(tm.tm_isdst), extra};
}

// mktime takes the fields as local time and normalises them, 31 April becoming 1 May, so only
// isCalendar() tells a real date from a shifted one. extra plays no part.
std::time_t toTime(const FileTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = t.isdst;
    return std::mktime(&tm);
}

bool isCalendar(const FileTime& t) {
    return isCalendarTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.isdst);
}

void putTime(Encoder& e, const FileTime& t) {
    e.i16(static_cast<std::int16_t>(t.year));
    e.u8(static_cast<std::uint8_t>(t.month));
    e.u8(static_cast<std::uint8_t>(t.day));
    e.u8(static_cast<std::uint8_t>(t.hour));
    e.u8(static_cast<std::uint8_t>(t.minute));
    e.u8(static_cast<std::uint8_t>(t.second));
    e.i8(static_cast<std::int8_t>(t.isdst));
    e.i32(t.extra);
}

FileTime getTime(Decoder& d) {
    FileTime t;
    t.year = d.i16();
    t.month = d.u8();
    t.day = d.u8();
    t.hour = d.u8();
    t.minute = d.u8();
    t.second = d.u8();
    t.isdst = d.i8();
    t.extra = d.i32();
    return t;
}

void putVersion(Encoder& e, const Version& v) {
    e.u16(v.format);
    e.u16(v.major);
    e.u16(v.minor);
    e.u16(v.build);
}

Version getVersion(Decoder& d) {
    Version v;
    v.format = d.u16();
    v.major = d.u16();
    v.minor = d.u16();
    v.build = d.u16();
    return v;
}

// Returns an empty string when the opening is good, leaving d just past the layout version. The
// version is compared before minBytes, so a shorter file of another layout is reported as
// unsupported, not truncated. minBytes counts the mark too.
std::string openingError(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mark,
                         const std::string& what, std::uint16_t layoutVersion, std::size_t minBytes,
                         Decoder& d) {
    if (bytes.size() < mark.size() || !std::equal(mark.begin(), mark.end(), bytes.begin()))
        return "not " + what + " (no " + std::string(mark.begin(), mark.end()) + " mark)";
    // A missing mark returns before this, leaving d untouched.
    d = Decoder(bytes.subspan(mark.size()));
    const std::uint16_t layout = d.u16();
    if (d.isShort()) return "truncated: " + std::to_string(bytes.size()) + " bytes";
    if (layout != layoutVersion)
        return "layout version " + std::to_string(layout) + " is not supported (this program reads version " +
               std::to_string(layoutVersion) + ")";
    if (bytes.size() < minBytes)
        return "truncated: " + std::to_string(bytes.size()) + " bytes, at least " + std::to_string(minBytes) +
               " expected";
    return {};
}

// Strictly less leaves room for a closing zero: a field of 9 holds 8 characters. Decoder::text()
// ends at the first zero, so none may stand inside.
bool fitsField(const std::string& s, std::size_t field) {
    return s.size() < field && s.find('\0') == std::string::npos;
}

}  // namespace datafile
