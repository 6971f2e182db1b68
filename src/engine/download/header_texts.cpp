/*
 * Turns a logger's settings header into the strings a page shows. ComposeHeaderTexts reads the
 * fields through the header view and looks codes up in tables, with fixed texts for those the
 * tables lack. The start time takes one of two paths: StartFieldDisplayText formats the bytes in
 * the field, or ComputedStart counts back from the present and the result replaces those bytes.
 * The header is thus both input and output.
 */
#include "engine/download/header_texts.h"

#include "engine/device/battery.h"
#include "engine/device/code_tables.h"
#include "engine/device/start_time.h"
#include "engine/download/data_kind_table.h"

#include <cstdio>

#include <QtGlobal>

#include <loggerlink/record.h>

namespace download {
namespace {

constexpr char kEmptyFieldMonthFirst[] = "01/01/1970 18: 0' 0";
constexpr char kEmptyFieldYearFirst[] = "1970/01/01 18: 0' 0";
constexpr char kUnknown[] = "Unknown";
constexpr std::size_t kFieldTextSize = 20;  // 19 characters and the terminator
constexpr std::uint16_t kFullMemoryReadings = 16000;

// Two's-complement wrap of the logger's 32-bit arithmetic, without signed overflow.
std::int32_t Wrap32(std::int64_t v) {
    // The unsigned steps keep the low 32 bits: 2147483648 comes out as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

bool IsPulseKind(std::uint8_t kind) { return kind == 'H' || kind == 'L'; }

// Only these series report start method and recording mode in codes the page knows.
bool KnownSeries(std::uint8_t code) {
    return code == 'S' || code == 'T' || code == 'X' || code == 'Y' || code == 'Z';
}

std::string MeasuringModeText(std::uint8_t kind) {
    const DownloadKind* k = FindDownloadKind(kind);
    if (!k) return kUnknownMeasuringMode;
    return std::string(k->pageUnit) + "(" + k->pageMode + ")";
}

// The null test must come first: building a std::string from a null pointer is undefined.
std::string OrUnknown(const char* text) { return text ? text : kUnknown; }

// The sampled start the field does not give: the oldest value of this transfer, counted
// back from the newest one, which lies the elapsed seconds before now. A pulse value
// counts the interval that ends at its time stamp.
std::int32_t ComputedStart(device::HeaderView h, std::time_t now) {
    // Two bytes make one value. With 20 bytes, an interval of 60 and 30 elapsed seconds there are
    // 10 values, so the start is now - 9 * 60 - 30 = now - 570, or now - 630 for a pulse kind.
    const std::int64_t values = h.transferBytes() / 2;
    const std::int64_t interval = h.interval();
    const std::int32_t elapsed = static_cast<std::int32_t>(h.elapsedSeconds());
    std::int64_t t = std::int64_t{Wrap32(now)} - (values - 1) * interval - elapsed;
    if (IsPulseKind(h.dataKind())) t -= interval;
    return Wrap32(t);
}

}  // namespace

// Unlike the strftime formats below, %2d pads with blanks: 5 February 2008, 09:05:03 gives " 2/
// 5/2008  9: 5' 3" month first.
std::string TimeDisplayText(std::time_t t, int dateFormat) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    const int year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
    char text[64];
    if (dateFormat == 0)
        std::snprintf(text, sizeof text, "%2d/%2d/%4d %2d:%2d'%2d", month, day, year, tm.tm_hour, tm.tm_min, tm.tm_sec);
    else if (dateFormat == 1)
        std::snprintf(text, sizeof text, "%2d/%2d/%4d %2d:%2d'%2d", day, month, year, tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(text, sizeof text, "%4d/%2d/%2d %2d:%2d'%2d", year, month, day, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// The first byte picks the form: zero for an empty field, kTimeValueForm for a binary time,
// anything else for digits. A field too short for its form gives an empty text.
std::string StartFieldDisplayText(std::span<const std::uint8_t> field, int dateFormat) {
    if (field.empty() || field[0] == 0)
        return dateFormat == 0 || dateFormat == 1 ? kEmptyFieldMonthFirst : kEmptyFieldYearFirst;

    if (field[0] == device::kTimeValueForm) {
        if (field.size() < 5) return {};
        // The value is taken as signed, so one with the top bit set is a time before 1970.
        const std::time_t t = static_cast<std::int32_t>(loggerlink::getU32(field.data() + 1));
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return {};
        const char* format = dateFormat == 0   ? "%m/%d/%Y %H:%M'%S"
                             : dateFormat == 1 ? "%d/%m/%Y %H:%M'%S"
                                               : "%Y/%m/%d %H:%M'%S";
        char text[kFieldTextSize];
        // A signed 32-bit time has a four-digit year, so the text is 10 + 1 + 8 = 19 characters
        // and fits; strftime would return 0 otherwise.
        const std::size_t n = std::strftime(text, sizeof text, format, &tm);
        return std::string(text, n);
    }

    if (field.size() < device::kDigitFormLength) return {};
    // The explicit length keeps zero bytes in the pieces, as the cut comes after rearranging.
    // Digits 200805 followed by zero bytes show "2008/05/" year first but "05/" month first.
    auto digits = [&](std::size_t from, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(field.data() + from), n);
    };
    const std::string year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
    const std::string time = " " + digits(8, 2) + ":" + digits(10, 2) + "'" + digits(12, 2);
    std::string text;
    if (dateFormat == 0) text = month + "/" + day + "/" + year + time;
    else if (dateFormat == 1) text = day + "/" + month + "/" + year + time;
    else text = year + "/" + month + "/" + day + time;
    // What a zero-terminated buffer would show.
    return text.substr(0, text.find('\0'));
}

HeaderTexts ComposeHeaderTexts(device::MutableHeaderView h, int dateFormat, const platform::Clock& clock,
                               std::optional<std::int32_t>* computedStart) {
    HeaderTexts t;
    t.groupName = h.groupName();
    t.unitName = h.unitName();

    const std::uint8_t kind = h.dataKind();
    t.measuringMode = MeasuringModeText(kind);
    if (IsPulseKind(kind)) {
        // A total with the top bit set turns negative here and is shown as 0.
        const auto total = static_cast<std::int32_t>(h.totalOrOffset());
        t.pulseLabel = QT_TRANSLATE_NOOP("hxl", "Total Number of Pulses");
        t.pulseTotal = std::to_string(total < 0 ? 0 : total);
    }
    t.battery = device::BatteryText(h.batteryCounter());

    const bool emptyField = h.startField()[0] == 0;
    const bool filledEndless =
        h.recordingMode() == device::kEndless && h.recordedBytes() / 2 == kFullMemoryReadings;
    // An event log keeps its field as it stands. For a full Endless recording the computed start
    // replaces even a start the field already holds.
    if (kind != 'E' && (emptyField || filledEndless)) {
        const std::int32_t start = ComputedStart(h, clock.now());
        device::WriteDigitForm(h.startField(), start);
        if (computedStart) *computedStart = start;
        t.startDateTime = TimeDisplayText(start, dateFormat);
    } else {
        t.startDateTime = StartFieldDisplayText(h.startField(), dateFormat);
    }

    if (kind == 'E') {
        t.interval = "---";
    } else {
        const char* text = device::IntervalText(h.interval());
        t.interval = text ? text : "????";
    }

    const bool known = KnownSeries(h.seriesCode());
    t.startingMethod = known ? OrUnknown(device::StartMethodText(h.startMethod())) : kUnknown;
    t.recordingMode = known ? OrUnknown(device::RecordingModeText(h.recordingMode())) : kUnknown;
    return t;
}

}  // namespace download
