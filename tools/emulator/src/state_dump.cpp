/*
 * Renders a logger's complete state as one JSON object, from a Logger in memory or from a saved
 * file. For a file, dumpStateFile chooses a configuration, loads the file into a temporary Logger
 * whose clock stands still, and passes that to stateToJson. The file itself is only read.
 */
#include "emulator/state_dump.h"

#include "json_writer.h"

#include <algorithm>

namespace emulator {

namespace hdr = loggerlink::hdr;

namespace {

// Leaving out a default lets compilers that check enum switches point out a new State that has no
// name here.
const char* stateName(Logger::State s) {
    switch (s) {
    case Logger::State::Idle: return "idle";
    case Logger::State::Waiting: return "waiting";
    case Logger::State::Recording: return "recording";
    case Logger::State::Full: return "full";
    case Logger::State::Stopped: return "stopped";
    }
    return "";
}

std::span<const std::uint8_t> bytesOf(const std::array<char, 9>& a) {
    return {reinterpret_cast<const std::uint8_t*>(a.data()), a.size()};
}

// A clock stopped before any saved time, so loading does not run the recording forward.
class FrozenClock final : public Clock {
public:
    std::int64_t now() const override { return 0; }
};

}  // namespace

std::string stateToJson(const Logger& logger) {
    const Logger::Settings& s = logger.settings();
    json::Object settings;
    settings.unum("interval", s.interval)
        .str("groupName", json::fieldText(s.group.data(), s.group.size()))
        .str("groupNameHex", json::hex(bytesOf(s.group)))
        .str("unitName", json::fieldText(s.unit.data(), s.unit.size()))
        .str("unitNameHex", json::hex(bytesOf(s.unit)))
        .unum("dataKind", static_cast<std::uint8_t>(s.dataKind))
        .str("dataKindChar", std::string(1, s.dataKind))
        .unum("startMethod", s.startMethod);
    // A start time of 0 is treated as no start. Both keys are then written as null, so they are
    // present in either case.
    if (logger.startTime() != 0) {
        settings.str("startTime", json::isoTime(logger.startTime())).num("startTimeUnix", logger.startTime());
    } else {
        settings.raw("startTime", "null").raw("startTimeUnix", "null");
    }
    settings.unum("recMode", s.recMode)
        .unum("preheat", s.preheat)
        .unum("upperLimit", s.upperLimit)
        .unum("lowerLimit", s.lowerLimit)
        .unum("wirelessForbidden", s.wirelessForbidden);

    // p points into this local object, so h has to stay in scope until the last header field has
    // been read.
    const Header h = logger.header();
    const std::uint8_t* p = h.data();
    // The value lies in three places: a 16-bit low half and two single bytes. With low half
    // 0x5678, byte 2 0x34 and byte 3 0x12 the result is 0x12345678. The bytes are widened to
    // unsigned before shifting, because a plain byte becomes a signed int and 0x80 or more shifted
    // by 24 would reach its sign bit.
    const std::uint32_t value = loggerlink::getU16(p + hdr::kValueLow) | std::uint32_t{p[hdr::kValueByte2]} << 16 |
                                std::uint32_t{p[hdr::kValueByte3]} << 24;
    // These fields are decoded from the header bytes, not copied from the settings, so the output
    // shows both and a difference between them is visible.
    json::Object header;
    header.str("bytes", json::hex(h))
        .unum("interval", loggerlink::getU16(p + hdr::kInterval))
        .str("groupName", json::fieldText(reinterpret_cast<const char*>(p + hdr::kGroupName), 9))
        .str("unitName", json::fieldText(reinterpret_cast<const char*>(p + hdr::kUnitName), 9))
        .str("startField", json::hex({p + hdr::kStartTime, hdr::kStartTimeSize}))
        .str("dataKind", std::string(1, static_cast<char>(p[hdr::kDataKind])))
        .str("seriesCode", std::string(1, static_cast<char>(p[hdr::kSeriesCode])))
        .unum("value", value)
        .unum("battery", loggerlink::getU32(p + hdr::kBattery))
        .unum("startMethod", p[hdr::kStartMethod])
        .unum("recMode", p[hdr::kRecMode])
        .unum("elapsed", loggerlink::getU32(p + hdr::kElapsed))
        .unum("preheat", p[hdr::kPreheat])
        .unum("lowerLimit", loggerlink::getU16(p + hdr::kLowerLimit))
        .unum("upperLimit", loggerlink::getU16(p + hdr::kUpperLimit))
        .unum("wireless", p[hdr::kWireless])
        .unum("transferBytes", loggerlink::getU16(p + hdr::kTransferBytes))
        .unum("recordedBytes", loggerlink::getU16(p + hdr::kRecordedBytes))
        .unum("moistureFactor", loggerlink::getU16(p + hdr::kMoistureFactor));

    // Selects both the key and the count further down: kind 'E' yields recordedEvents, while 'V',
    // for example, yields recordedReadings. Only one of the two keys appears.
    const bool events = s.dataKind == 'E';
    const Memo& memo = logger.memo();
    json::Object o;
    o.unum("model", logger.config().modelCode)
        .str("savedAt", json::isoTime(logger.now()))
        .num("savedAtUnix", logger.now())
        .str("state", stateName(logger.state()))
        .obj("settings", settings)
        .obj("header", header)
        .unum(events ? "recordedEvents" : "recordedReadings", events ? logger.events().size() : logger.readings().size())
        .unum("recordedBytes", logger.recordedBytes())
        .unum("battery", logger.battery())
        .str("memo", json::hex(memo))
        .boolean("memoNeverWritten", std::all_of(memo.begin(), memo.end(), [](std::uint8_t b) { return b == 0xFF; }));
    return o.text();
}

std::optional<std::string> dumpStateFile(const std::string& path, std::string* error) {
    // The model has to be known before the Logger is built, because load skips the model code in
    // the file and leaves the configuration alone. If no code can be read, the fallback model
    // merely provides a Logger on which load can run and report the error.
    const auto model = Logger::savedModelCode(path);
    LoggerConfig config = model ? LoggerConfig::forModel(*model) : LoggerConfig::hxl30m();
    Logger logger(config, std::make_shared<FrozenClock>());
    if (!logger.load(path, error)) return std::nullopt;
    return stateToJson(logger);
}

}  // namespace emulator
