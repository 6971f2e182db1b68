/*
 * Translates between the words typed or printed on the command line and the codes, row numbers and
 * date fields the engine works with. The parsers return nullopt for text they do not know and
 * print nothing, leaving the message to the caller. Interval and preheat names are derived from
 * the device tables, while measuring modes have their own table here, indexed by mode. The lists
 * of names are joined with commas, the form in which help texts show them and WordsOfList splits
 * them again.
 */
#include "cli/commands/start_flags.h"

#include "engine/device/code_tables.h"

#include <QRegularExpression>
#include <QString>

#include <array>
#include <charconv>

namespace cli {
namespace {

// name is the word on the command line and is not translated; label is the source text marked for
// translation, which KindLabel returns untranslated.
struct Kind {
    const char* name;
    const char* label;
};
// The position is the mode number: "moisture" is 2. Reordering the rows would change which mode a
// word selects.
constexpr std::array<Kind, device::kMeasuringModeCount> kKinds{{
    {"voltage-instant", QT_TRANSLATE_NOOP("hxl", "Voltage, instantaneous value")},
    {"voltage-average", QT_TRANSLATE_NOOP("hxl", "Voltage, average value")},
    {"moisture", QT_TRANSLATE_NOOP("hxl", "Voltage, moisture")},
    {"pulse-rising", QT_TRANSLATE_NOOP("hxl", "Pulse, Rising")},
    {"pulse-falling", QT_TRANSLATE_NOOP("hxl", "Pulse, Falling")},
    {"event", QT_TRANSLATE_NOOP("hxl", "Pulse, Event")},
}};

// Puts ", " between items, none before the first. A name must not contain a comma itself, or
// WordsOfList would split it in two.
template <class Range, class Name>
std::string JoinNames(const Range& range, Name name) {
    std::string out;
    for (const auto& item : range) {
        if (!out.empty()) out += ", ";
        out += name(item);
    }
    return out;
}

// "12s" / "5m" / "1h": a whole number and its unit.
std::optional<long> DurationSeconds(const std::string& text) {
    // The shortest valid text is one digit and a unit.
    if (text.size() < 2) return std::nullopt;
    const char unit = text.back();
    const long scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : 0;
    if (scale == 0) return std::nullopt;
    long n = 0;
    const char* end = text.data() + text.size() - 1;
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The number must fill everything before the unit, so "1.5h" and "1 m" fail. The cap of 100000
    // is tested before multiplying and holds the result to 360,000,000, which fits a 32-bit long.
    if (ec != std::errc() || ptr != end || n <= 0 || n > 100000) return std::nullopt;
    return n * scale;
}

}  // namespace

std::optional<std::uint16_t> ParseIntervalName(const std::string& text) {
    const std::optional<long> seconds = DurationSeconds(text);
    // Tested before the cast, which would wrap: "19h" is 68400 seconds and would turn into 2864.
    if (!seconds || *seconds > 0xFFFF) return std::nullopt;
    const auto code = static_cast<std::uint16_t>(*seconds);
    if (device::FindIntervalIndex(code) < 0) return std::nullopt;
    return code;
}

std::string IntervalName(std::uint16_t seconds) {
    // The largest unit that divides evenly wins, so hours are tried first: 3600 gives "1h", 5400
    // gives "90m" and 90 gives "90s".
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + "h";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + "m";
    return std::to_string(seconds) + "s";
}

std::string IntervalNames() {
    return JoinNames(device::IntervalRows(), [](const device::IntervalRow& r) { return IntervalName(r.seconds); });
}

std::optional<int> ParseKindName(const std::string& text) {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (text == kKinds[i].name) return static_cast<int>(i);
    return std::nullopt;
}

const char* KindName(int mode) {
    // Outside the table the result is an empty string and not nullptr, so it can be printed or
    // converted without a test.
    return mode >= 0 && mode < device::kMeasuringModeCount ? kKinds[static_cast<std::size_t>(mode)].name : "";
}

const char* KindLabel(int mode) {
    return mode >= 0 && mode < device::kMeasuringModeCount ? kKinds[static_cast<std::size_t>(mode)].label : "";
}

std::string KindNames() {
    return JoinNames(kKinds, [](const Kind& k) { return std::string(k.name); });
}

std::string PreheatName(int row) {
    const auto rows = device::PreheatRows();
    // A row outside the table gives an empty name.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
    const std::uint8_t code = static_cast<std::uint8_t>(rows[static_cast<std::size_t>(row)].code);
    if (code == device::kPreheatOff) return "off";
    // "50 msec." and "10 sec." as 50ms and 10s.
    std::string text = rows[static_cast<std::size_t>(row)].text;
    // Without a blank, find gives npos and substr takes the whole text.
    const std::size_t blank = text.find(' ');
    const std::string number = text.substr(0, blank);
    // Looks for "msec" because "sec" occurs in both units.
    return number + (text.find("msec") != std::string::npos ? "ms" : "s");
}

std::optional<int> ParsePreheatName(const std::string& text) {
    const auto rows = device::PreheatRows();
    // Compares with the names PreheatName makes, so a printed name is read back by the same rule.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (text == PreheatName(static_cast<int>(i))) return static_cast<int>(i);
    return std::nullopt;
}

std::string PreheatNames() {
    std::string out;
    // Counts rows instead of using JoinNames, because PreheatName takes a row number and not the
    // row itself.
    for (std::size_t i = 0; i < device::PreheatRows().size(); ++i) {
        if (!out.empty()) out += ", ";
        out += PreheatName(static_cast<int>(i));
    }
    return out;
}

std::optional<bool> ParseEndless(const std::string& text) {
    if (text == "one-time") return false;
    if (text == "endless") return true;
    return std::nullopt;
}

const char* RecordingModeName(std::uint8_t code) {
    switch (code) {
    case device::kEndless: return "endless";
    case device::kOneTime: return "one-time";
    default: return nullptr;
    }
}

const char* StartMethodName(std::uint8_t code) {
    switch (code) {
    case device::kImmediateStart: return "immediate";
    case device::kProgrammedStart: return "programmed";
    case device::kManualStart: return "manual";
    default: return nullptr;
    }
}

std::optional<recording::StartFields> ParseStartAt(const std::string& text) {
    // Static, so the pattern is compiled once. It fixes only the number of digits:
    // "2026-13-40T25:99" passes here and is left to CheckStartFields.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = shape.match(QString::fromStdString(text));
    if (!m.hasMatch()) return std::nullopt;
    auto part = [&m](int i) { return m.captured(i).toStdString(); };
    // Seconds left out become "00": "2026-12-24T08:00" gives the same fields as
    // "2026-12-24T08:00:00".
    return recording::StartFields{part(1), part(2), part(3), part(4), part(5),
                                  m.hasCaptured(6) ? part(6) : std::string("00")};
}

std::string StartAtText(const recording::StartFields& f) {
    const std::optional<std::time_t> t = recording::FieldsLocalTime(f);
    if (!t) return {};
    std::tm tm{};
    if (!localtime_r(&*t, &tm)) return {};
    char text[32];
    // A four-digit year makes 19 characters, well within the buffer.
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return std::string(text, n);
}

}  // namespace cli
