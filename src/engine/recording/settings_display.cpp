/*
 * Turns a logger's settings header into the values a settings page shows, and passes the limits
 * and wireless choice on to the recording options. DisplayOfSettings gets its date fields from
 * DisplayedStartTime, which uses the header's start field or an estimate counted back from the
 * current time. An unknown interval, start method or wireless code leaves the matching field at
 * its default.
 */
#include "engine/recording/settings_display.h"

#include "engine/device/battery.h"
#include "engine/device/code_tables.h"
#include "engine/device/start_time.h"

namespace recording {
namespace {

constexpr std::uint16_t kFullMemoryBytes = 32000;

// Two's-complement wrap of the logger's 32-bit arithmetic, without signed overflow.
std::int32_t Wrap32(std::int64_t v) {
    // For example, 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace

std::int32_t DisplayedStartTime(device::HeaderView h, std::time_t now) {
    const bool emptyField = h.startField()[0] == 0;
    // An endless recording with full memory counts as wrapped, and the estimate replaces its start
    // field. Clearing the lowest bit lets 32001 count as 32000.
    const bool wrapped = h.recordingMode() == device::kEndless &&
                         (h.recordedBytes() & ~std::uint16_t{1}) == kFullMemoryBytes;
    if (!emptyField && !wrapped) return device::StartFieldToTime(h.startField());

    // Each record takes two bytes.
    const std::int32_t n = h.recordedBytes() / 2;
    const std::int32_t elapsed = static_cast<std::int32_t>(h.elapsedSeconds());
    const std::int32_t interval = h.interval();
    const std::int32_t now32 = Wrap32(now);
    if (h.dataKind() == 'E') return Wrap32(std::int64_t{now32} - elapsed);
    // n records span n - 1 intervals. With 6 bytes, an interval of 600 and 100 seconds elapsed, n
    // is 3 and the start is now - 1200 - 100; kinds 'H' and 'L' go back another 600.
    std::int64_t t = std::int64_t{now32} - std::int64_t{interval} * (n - 1) - elapsed;
    if (h.dataKind() == 'H' || h.dataKind() == 'L') t -= interval;
    return Wrap32(t);
}

SettingsDisplay DisplayOfSettings(device::HeaderView h, bool preheatCapable, bool changeChecked,
                                  const platform::Clock& clock) {
    SettingsDisplay d;
    if (const int row = device::FindIntervalIndex(h.interval()); row >= 0) d.intervalIndex = row;
    d.groupName = h.groupName();
    d.unitName = h.unitName();

    std::tm tm{};
    const std::time_t t = DisplayedStartTime(h, clock.now());
    // localtime_r returns null for a time it cannot convert, and d.start then keeps its default.
    if (localtime_r(&t, &tm)) {
        d.start = StartFields{std::to_string(tm.tm_year + 1900), std::to_string(tm.tm_mon + 1),
                              std::to_string(tm.tm_mday),        std::to_string(tm.tm_hour),
                              std::to_string(tm.tm_min),         std::to_string(tm.tm_sec)};
    }

    switch (h.startMethod()) {
    case device::kProgrammedStart: d.programmedStart = true; break;
    case device::kImmediateStart:
    case device::kManualStart: d.programmedStart = false; break;
    default: break;
    }
    d.endless = h.recordingMode() == device::kEndless;
    d.measuringMode = device::MeasuringModeOf(h.dataKind());

    d.limits = device::ReadLimitValues(h);
    d.intervalListEnabled = h.dataKind() != 'E';
    d.batteryText = device::BatteryText(h.batteryCounter());
    // The header stores a restriction and the display a permission, so the values are swapped.
    if (h.wirelessRestriction() == 1) d.wirelessStartPermitted = 0;
    else if (h.wirelessRestriction() == 0) d.wirelessStartPermitted = 1;

    d.preheatIndex = preheatCapable ? device::FindPreheatIndex(h.preheatCode()) : device::kPreheatOffIndex;
    if (changeChecked) {
        d.preheatListEnabled = d.measuringMode == 0;
        // Must follow the lookup above, because it overrides the row found there.
        if (d.measuringMode == 2) d.preheatIndex = 0;  // "50 msec."
    }
    return d;
}

void ApplyToOptions(const SettingsDisplay& d, RecordingOptions& options) {
    options.limitsSet = d.limits.on ? 1 : 0;
    options.upperLimit = d.limits.upper;
    options.lowerLimit = d.limits.lower;
    // Without a known wireless code the option keeps its earlier value.
    if (d.wirelessStartPermitted) options.wirelessStartPermitted = *d.wirelessStartPermitted;
}

}  // namespace recording
