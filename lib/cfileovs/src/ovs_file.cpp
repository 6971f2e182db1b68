/*
 * Turns an OvsFile into bytes and back, and raw values into physical ones. encode() and parse() go
 * through the same fields in the same order, so a change to one needs the same change in the other
 * and in kFixedBytes. Both rely on validate(): encode() before it writes anything, parse() as its
 * last step, so that the reader takes no content the writer would refuse.
 */
#include "cfileovs/ovs_file.h"

#include <datafile/bytes.h>
#include <datafile/calendar.h>
#include <datafile/crc32.h>
#include <datafile/file_time.h>
#include <datafile/whole_file.h>

#include <algorithm>
#include <cmath>

namespace cfileovs {
namespace {

using datafile::fitsField;
using datafile::getTime;
using datafile::getVersion;
using datafile::isCalendar;
using datafile::putTime;
using datafile::putVersion;

// Bytes before the values: see docs/file-formats.md.
constexpr std::size_t kFixedBytes = 127;
// The length of one stored time; the zeros that stand in for a missing base time must fill the
// same space.
constexpr std::size_t kTimeBytes = 12;
constexpr std::size_t kCrcBytes = 4;

ReadResult failed(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// Returns the first fault found, in the order of the tests. CFileOVS::Impl::commit() and parse()
// put their own words in front of this text.
std::string validate(const OvsFile& f) {
    if (!fitsField(f.channelName, kChannelNameField)) return "the channel name is longer than 32 characters";
    if (!fitsField(f.unitText, kUnitTextField)) return "the unit text is longer than 9 characters";
    if (f.decimals > kMaxDecimals) return "more than 9 decimals";
    if (f.conversionFlag > 1) return "conversion flag " + std::to_string(f.conversionFlag) + " (0 or 1)";
    if (!isCalendar(f.startTime)) return "the start time is no calendar date and time";
    if (f.baseTime && !isCalendar(*f.baseTime)) return "the base time is no calendar date and time";
    if (f.channelNo == 0 && !f.values.empty()) return "values without a registered channel";
    if (kFixedBytes + 2 * f.values.size() + kCrcBytes > kMaxFileBytes) return "too many values";
    return {};
}

std::vector<std::uint8_t> encode(const OvsFile& f) {
    if (!validate(f).empty()) return {};
    datafile::Encoder e;
    // The fields up to and including the value count must add up to kFixedBytes: 12 bytes up to
    // the channel number, 45 with the name, 127 at the end. A file of 16000 values takes 127 +
    // 32000 + 4 = 32131 bytes.
    e.bytes(kMagic);
    e.u16(kLayoutVersion);
    e.u16(f.channelNo);
    e.text(f.channelName, kChannelNameField);
    putVersion(e, f.version);
    e.bytes(f.status);
    e.u32(f.interval);
    e.u32(f.intervalExtra);
    e.text(f.unitText, kUnitTextField);
    e.i16(f.factor);
    e.u8(f.decimals);
    e.i16(f.offset);
    e.u8(f.conversionFlag);
    putTime(e, f.startTime);
    // The mark is followed by a time or by as many zeros, so the later fields keep their positions
    // either way.
    e.u8(f.baseTime ? 1 : 0);
    if (f.baseTime)
        putTime(e, *f.baseTime);
    else
        e.bytes(std::array<std::uint8_t, kTimeBytes>{});
    e.i32(f.timeOffset);
    e.i32(f.timeOffsetExtra);
    e.i32(f.vScrollOffset);
    e.u8(f.pulseState);
    e.u32(f.firstIndex);
    e.u32(static_cast<std::uint32_t>(f.values.size()));
    for (const std::int16_t v : f.values) e.i16(v);
    // The checksum has to come last, as parse() computes it over everything before the final four
    // bytes.
    e.appendCrc();
    return e.take();
}

ReadResult parse(std::span<const std::uint8_t> bytes) {
    datafile::Decoder d(bytes);
    std::string why = datafile::openingError(bytes, kMagic, "a voltage/pulse file", kLayoutVersion, kFixedBytes + kCrcBytes, d);
    if (!why.empty()) return failed(std::move(why));

    OvsFile f;
    f.channelNo = d.u16();
    const auto name = d.text(kChannelNameField);
    f.version = getVersion(d);
    const auto status = d.bytes(f.status.size());
    std::copy(status.begin(), status.end(), f.status.begin());
    f.interval = d.u32();
    f.intervalExtra = d.u32();
    const auto unit = d.text(kUnitTextField);
    f.factor = d.i16();
    f.decimals = d.u8();
    f.offset = d.i16();
    f.conversionFlag = d.u8();
    f.startTime = getTime(d);
    const std::uint8_t hasBase = d.u8();
    // The decoder's position is counted from behind the file mark, so the mark's length is added
    // to get an index into bytes.
    const std::size_t baseAt = kMagic.size() + d.position();
    const FileTime base = getTime(d);
    f.timeOffset = d.i32();
    f.timeOffsetExtra = d.i32();
    f.vScrollOffset = d.i32();
    f.pulseState = d.u8();
    f.firstIndex = d.u32();
    const std::uint32_t count = d.u32();
    // The fixed part fits (checked above), so nothing so far was short.

    const std::size_t expected = kFixedBytes + 2 * std::size_t{count} + kCrcBytes;
    // The count is compared with the real size before it sizes the vector below, so a damaged
    // count cannot ask for gigabytes. A count of 100 needs 127 + 200 + 4 = 331 bytes.
    if (bytes.size() < expected)
        return failed("truncated: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                      " expected for " + std::to_string(count) + " values");
    if (bytes.size() > expected)
        return failed("damaged: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                      " expected for " + std::to_string(count) + " values");
    // A second decoder reads the last four bytes, so d stays at the first value.
    const std::uint32_t stored = datafile::Decoder(bytes.last(kCrcBytes)).u32();
    if (datafile::crc32(bytes.first(bytes.size() - kCrcBytes)) != stored) return failed("damaged: checksum mismatch");

    // The texts were read earlier but are judged only now, so that a damaged file is reported by
    // its checksum first.
    if (!name) return failed("damaged: the channel name is not a terminated text");
    if (!unit) return failed("damaged: the unit text is not a terminated text");
    f.channelName = *name;
    f.unitText = *unit;
    if (hasBase > 1) return failed("damaged: base-time mark " + std::to_string(hasBase));
    if (hasBase) {
        f.baseTime = base;
    } else {
        // Without this test, files with different bytes would give the same OvsFile, and encode()
        // could not restore them.
        const auto raw = bytes.subspan(baseAt, kTimeBytes);
        if (std::any_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b != 0; }))
            return failed("damaged: a base time that is not set holds data");
    }
    f.values.resize(count);
    for (auto& v : f.values) v = d.i16();
    if (const std::string why = validate(f); !why.empty()) return failed("damaged: " + why);
    return {std::move(f), {}};
}

ReadResult readOvsFile(const std::string& path) {
    std::string error;
    const auto bytes = datafile::readWholeFile(path, kMaxFileBytes, error);
    if (!bytes) return failed(error);
    ReadResult r = parse(*bytes);
    // Only errors from parse() get the path here; the one from readWholeFile() is passed on
    // unchanged.
    if (!r) r.error = path + ": " + r.error;
    return r;
}

double physicalValue(const OvsFile& f, std::int16_t raw) {
    // The factor is made a double before multiplying, so the division keeps its fraction: raw
    // 1234, factor 5, 2 decimals and offset -15 give 61.7 - 1.5 = 60.2.
    if (f.conversionFlag == 1)
        return raw * static_cast<double>(f.factor) / std::pow(10.0, f.decimals) + f.offset / 10.0;
    // Raw 1500 gives 1.5 here, but stays 1500 with pulse state 2 or a unit text of "mV".
    if ((f.pulseState == 0 || f.pulseState == 1) && f.unitText == "V") return raw / 1000.0;
    return raw;
}

}  // namespace cfileovs
