/*
 * Converts a UgdFile to the bytes of an event file and back. validate() holds the rules for the
 * content and serves both directions: encode() refuses what it rejects, and parse() runs it last
 * on what it has decoded. encode() and parse() must handle the fields in the same order and
 * widths. readUgdFile() adds bounded reading from disk and puts the path into the errors.
 */
#include "cfileugd/ugd_file.h"

#include <datafile/bytes.h>
#include <datafile/calendar.h>
#include <datafile/crc32.h>
#include <datafile/file_time.h>
#include <datafile/whole_file.h>

#include <algorithm>

namespace cfileugd {
namespace {

using datafile::fitsField;
using datafile::getTime;
using datafile::getVersion;
using datafile::isCalendar;
using datafile::putTime;
using datafile::putVersion;

// Bytes before the event times: see docs/file-formats.md.
constexpr std::size_t kFixedBytes = 115;
// Times and kinds are stored as two separate blocks, so this is an event's share of the size, not
// the distance between records.
constexpr std::size_t kEventBytes = 5;  // a 32-bit time and a kind code
// The checksum is the last field and covers all bytes before it.
constexpr std::size_t kCrcBytes = 4;

ReadResult failed(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

bool isEventKind(std::uint8_t code) {
    // A list rather than a range, because 255 is valid while 3 to 254 are not.
    return code == kKindFirst || code == kKindSecond || code == kKindThird || code == kKindNone;
}

// Returns the first problem found. SaveFile and parse() pass the text on, so it is worded to
// follow a prefix such as "damaged: ".
std::string validate(const UgdFile& f) {
    if (f.channelNo == 0) return "no registered channel";
    if (f.channelCount != 1) return "channel count " + std::to_string(f.channelCount) + "; a file holds one channel";
    if (f.recordNo == 0) return "record number 0";
    if (!fitsField(f.channelName, kChannelNameField)) return "the channel name is longer than 32 characters";
    if (!fitsField(f.unitText, kUnitTextField)) return "the unit text is longer than 9 characters";
    if (f.decimals > kMaxDecimals) return "more than 9 decimals";
    if (f.conversionFlag > 1) return "conversion flag " + std::to_string(f.conversionFlag) + " (0 or 1)";
    const FileTime& t = f.startTime;
    if (!isCalendar(t))
        return "the start time is no calendar date and time";
    // Data channel 0 means that no events were given; it is valid only with an empty list, which
    // the next check enforces.
    if (f.dataChannelNo != 0 && f.dataChannelNo != f.channelNo)
        return "events of channel " + std::to_string(f.dataChannelNo) + ", which is not registered";
    if (!f.events.empty() && f.dataChannelNo == 0) return "events without a channel";
    // Counts the whole file, not only the events, so that a file written here stays within the
    // limit readUgdFile() sets.
    if (kFixedBytes + kEventBytes * f.events.size() + kCrcBytes > kMaxFileBytes) return "too many events";
    for (std::size_t i = 0; i < f.events.size(); ++i) {
        if (f.events[i].time < 0) return "event " + std::to_string(i) + " lies before 1970";
        if (!isEventKind(f.events[i].kind))
            return "event " + std::to_string(i) + " has kind code " + std::to_string(f.events[i].kind);
    }
    return {};
}

std::vector<std::uint8_t> encode(const UgdFile& f) {
    if (!validate(f).empty()) return {};
    datafile::Encoder e;
    // From here to the event count the widths must add up to kFixedBytes, 115. A changed field
    // needs the same change in parse() and in that constant.
    e.bytes(kMagic);
    e.u16(kLayoutVersion);
    e.u16(f.channelNo);
    e.u16(f.channelCount);
    e.u16(f.recordNo);
    e.text(f.channelName, kChannelNameField);
    putVersion(e, f.version);
    e.bytes(f.status);
    e.u16(f.interval);
    e.u16(f.intervalExtra1);
    e.u16(f.intervalExtra2);
    putTime(e, f.startTime);
    e.i32(f.timeOffset);
    e.i32(f.timeOffsetExtra);
    e.i32(f.vScrollOffset);
    e.text(f.unitText, kUnitTextField);
    e.i16(f.factor);
    e.u8(f.decimals);
    e.i16(f.offset);
    e.u8(f.conversionFlag);
    e.u16(f.dataChannelNo);
    e.u32(f.firstIndex);
    // The cast loses nothing, as validate() has bounded the number of events.
    e.u32(static_cast<std::uint32_t>(f.events.size()));
    // With two events the times fill bytes 115 to 122, the kinds 123 and 124, and the checksum 125
    // to 128: 129 bytes in all.
    for (const Event& ev : f.events) e.i32(ev.time);
    for (const Event& ev : f.events) e.u8(ev.kind);
    e.appendCrc();
    return e.take();
}

ReadResult parse(std::span<const std::uint8_t> bytes) {
    datafile::Decoder d(bytes);
    // Guarantees at least 119 bytes, the size of a file without events, and leaves the decoder at
    // the channel number.
    std::string why = datafile::openingError(bytes, kMagic, "an event file", kLayoutVersion, kFixedBytes + kCrcBytes, d);
    if (!why.empty()) return failed(std::move(why));

    UgdFile f;
    f.channelNo = d.u16();
    f.channelCount = d.u16();
    f.recordNo = d.u16();
    // May be nullopt, but that is reported only after the checksum, so that random damage shows up
    // as a mismatch and not as a bad text.
    const auto name = d.text(kChannelNameField);
    f.version = getVersion(d);
    const auto status = d.bytes(f.status.size());
    std::copy(status.begin(), status.end(), f.status.begin());
    f.interval = d.u16();
    f.intervalExtra1 = d.u16();
    f.intervalExtra2 = d.u16();
    f.startTime = getTime(d);
    f.timeOffset = d.i32();
    f.timeOffsetExtra = d.i32();
    f.vScrollOffset = d.i32();
    const auto unit = d.text(kUnitTextField);
    f.factor = d.i16();
    f.decimals = d.u8();
    f.offset = d.i16();
    f.conversionFlag = d.u8();
    f.dataChannelNo = d.u16();
    f.firstIndex = d.u32();
    const std::uint32_t count = d.u32();
    // The fixed part fits (checked above), so nothing so far was short.

    const std::size_t expected = kFixedBytes + kEventBytes * std::size_t{count} + kCrcBytes;
    // The count is compared with the real size before the resize below, so a damaged count cannot
    // cause a huge allocation. Three events, for example, require exactly 115 + 15 + 4 = 134
    // bytes.
    if (bytes.size() < expected)
        return failed("truncated: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                      " expected for " + std::to_string(count) + " events");
    if (bytes.size() > expected)
        return failed("damaged: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                      " expected for " + std::to_string(count) + " events");
    // A second decoder reads the last four bytes, which leaves `d` at the first event time.
    const std::uint32_t stored = datafile::Decoder(bytes.last(kCrcBytes)).u32();
    if (datafile::crc32(bytes.first(bytes.size() - kCrcBytes)) != stored) return failed("damaged: checksum mismatch");

    if (!name) return failed("damaged: the channel name is not a terminated text");
    if (!unit) return failed("damaged: the unit text is not a terminated text");
    f.channelName = *name;
    f.unitText = *unit;
    f.events.resize(count);
    for (Event& ev : f.events) ev.time = d.i32();
    for (Event& ev : f.events) ev.kind = d.u8();
    // A matching checksum shows only that the bytes are unchanged; the values still have to obey
    // the writer's rules.
    if (const std::string why = validate(f); !why.empty()) return failed("damaged: " + why);
    return {std::move(f), {}};
}

ReadResult readUgdFile(const std::string& path) {
    std::string error;
    const auto bytes = datafile::readWholeFile(path, kMaxFileBytes, error);
    // This error already names the path; those of parse() do not and get it below.
    if (!bytes) return failed(error);
    ReadResult r = parse(*bytes);
    if (!r) r.error = path + ": " + r.error;
    return r;
}

}  // namespace cfileugd
