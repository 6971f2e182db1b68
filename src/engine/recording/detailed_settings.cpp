/*
 * Translates between the stored recording options and the texts, marks and choices of a limits
 * dialog. OpenDetailedSettings formats the options for a measuring mode. AcceptDetailedSettings
 * parses and checks what was entered and returns a changed copy, so nothing takes effect until the
 * caller stores it. Both depend on the same mode numbers, which LimitText, LimitsFitMode and
 * LimitUnit each switch on and which must stay in step. No state is kept between calls.
 */
#include "engine/recording/detailed_settings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/device/limit_codes.h"
#include "engine/recording/start_command.h"
#include "engine/recording/start_date_time.h"

namespace recording {
namespace {

// Also the upper bound in HasLimits: the modes with limits are those below it, 0 to 4.
constexpr int kEventMode = 5;

bool HasLimits(int measuringMode) { return measuringMode >= 0 && measuringMode < kEventMode; }

// printf's "%.Nf" without the C locale's decimal point. The buffer holds the widest
// double (309 integer digits).
std::string Fixed(double value, int decimals) {
    // to_chars writes no terminator, so the string ends at the pointer it returns. With 3 decimals
    // the longest text is 1 + 309 + 1 + 3 = 314 characters.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, r.ptr);
}

// "%5d" of the value truncated toward zero, kept within int as the edit cannot show more.
std::string Pulses(double value) {
    double t = std::trunc(value);
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(t)) t = 0.0;
    // The range is tested as double because casting an out-of-range double to int is undefined.
    // For example, -12.7 is truncated to -12 and shown as "  -12".
    const int whole = t >= static_cast<double>(INT_MAX)   ? INT_MAX
                      : t <= static_cast<double>(INT_MIN) ? INT_MIN
                                                          : static_cast<int>(t);
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%5d", whole);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string LimitText(int measuringMode, double value) {
    switch (measuringMode) {
    case 0:
    case 1: return Fixed(value, 3);
    case 2: return Fixed(value, 1);
    case 3:
    case 4: return Pulses(value);
    default: return {};
    }
}

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t CharacterCount(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as "é" adds 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool LimitsFitMode(int measuringMode, double upper, double lower) {
    switch (measuringMode) {
    case 0:
    case 1: return device::CheckVoltageLimits(upper, lower);
    case 2: return device::CheckMoistureLimits(upper, lower);
    case 3:
    case 4: return device::CheckPulseLimits(upper, lower);
    default: return true;
    }
}

// The empty optional is what makes accepted() false; the message goes into refusal.
DetailedSettingsResult Refused(const char* message) { return {std::nullopt, message}; }

}  // namespace

const char* LimitUnit(int measuringMode) {
    switch (measuringMode) {
    case 0:
    case 1: return "V";
    case 2: return "%";
    case 3:
    case 4: return "P";
    default: return "";
    }
}

DetailedSettingsState OpenDetailedSettings(int measuringMode, const RecordingOptions& options) {
    DetailedSettingsState state;
    state.wirelessChoice = options.wirelessStartPermitted != 0 ? kWirelessPermit : kWirelessForbid;
    state.unit = LimitUnit(measuringMode);
    // The wireless choice and the unit are already filled in, because they are shown for modes
    // without limits too.
    if (!HasLimits(measuringMode)) return state;

    state.setLimitsEnabled = true;
    state.setLimits = options.limitsSet != 0;
    state.editsEnabled = state.setLimits;
    // Both values must carry the same marker. In mode 0, an upper limit of 5.0 with a lower limit
    // of 0.0 is a real pair and shows "5.000" and "0.000".
    const bool noLimits = (options.upperLimit == 0.0 && options.lowerLimit == 0.0) ||
                          (options.upperLimit == kLimitNotSet && options.lowerLimit == kLimitNotSet);
    if (!noLimits) {
        state.upperText = LimitText(measuringMode, options.upperLimit);
        state.lowerText = LimitText(measuringMode, options.lowerLimit);
    }
    return state;
}

DetailedSettingsResult AcceptDetailedSettings(int measuringMode, const DetailedSettingsEntry& entry,
                                              const RecordingOptions& current) {
    const auto tooLong = [](const std::string& t) { return CharacterCount(t) > kLimitTextMaxLength; };
    if (tooLong(entry.upperText) || tooLong(entry.lowerText)) return Refused(kLimitTextTooLong);

    // The changes go into a copy, so a refusal further down leaves the caller's options as they
    // were.
    RecordingOptions options = current;
    if (entry.setLimits) {
        const ParsedNumber upper = ParseNumberText(entry.upperText);
        const ParsedNumber lower = ParseNumberText(entry.lowerText);
        if (!upper.accepted || !lower.accepted) return Refused(kLimitsError);
        if (!LimitsFitMode(measuringMode, upper.value, lower.value)) return Refused(kLimitsError);
        options.upperLimit = upper.value;
        options.lowerLimit = lower.value;
        options.limitsSet = 1;
    } else {
        // The texts are not parsed here, so an unticked box accepts even "abc"; only the length
        // check above applies to them.
        options.limitsSet = 0;
        options.upperLimit = kLimitNotSet;
        options.lowerLimit = kLimitNotSet;
    }
    if (entry.wirelessChoice == kWirelessForbid || entry.wirelessChoice == kWirelessPermit)
        options.wirelessStartPermitted = entry.wirelessChoice;
    return {options, {}};
}

}  // namespace recording
