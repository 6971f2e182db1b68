// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal JSON object writer for the emulator's log and state dump: the emulator links
// nothing but loggerlink, and these outputs are flat enough not to need more.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <ctime>

namespace emulator::json {

// A JSON string literal. Bytes are taken as Latin-1, so any byte sequence from the logger
// (names are raw bytes) gives valid UTF-8 output: 0x80..0xFF become \u0080..\u00FF.
inline std::string quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

inline std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

// The text of a zero-terminated name field of n bytes (no terminator needed at the end).
inline std::string_view fieldText(const char* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    return {p, len};
}

// Local time in ISO 8601 with its offset, e.g. 2024-05-17T14:46:40.250+02:00; millis < 0
// leaves the fraction out.
inline std::string isoTime(std::int64_t seconds, int millis = -1) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string out = date;
    char buf[16];
    if (millis >= 0) {
        std::snprintf(buf, sizeof buf, ".%03d", millis);
        out += buf;
    }
    const int off = static_cast<int>(tm.tm_gmtoff / 60) % (24 * 60);  // offsets stay within a day
    const int a = off < 0 ? -off : off;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", off < 0 ? '-' : '+', a / 60, a % 60);
    return out + buf;
}

class Object {
public:
    Object& str(std::string_view key, std::string_view value) { return raw(key, quote(value)); }
    Object& num(std::string_view key, std::int64_t value) { return raw(key, std::to_string(value)); }
    Object& unum(std::string_view key, std::uint64_t value) { return raw(key, std::to_string(value)); }
    Object& boolean(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }
    Object& obj(std::string_view key, const Object& value) { return raw(key, value.text()); }
    Object& raw(std::string_view key, std::string_view json) {
        body_ += body_.empty() ? "" : ",";
        body_ += quote(key);
        body_ += ':';
        body_ += json;
        return *this;
    }
    std::string text() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

}  // namespace emulator::json
