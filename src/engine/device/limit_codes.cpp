#include "engine/device/limit_codes.h"

#include <cmath>
#include <optional>

namespace device {
namespace {

constexpr std::int64_t kVoltageZero = 16384;
constexpr std::int64_t kMoistureZero = 1000;
constexpr double kVoltageMax = 15.0;
constexpr double kVoltageMin = -15.0;
constexpr double kPulseMax = 32000.0;
constexpr double kMoistureMax = 100.0;

// Decimal fractions are inexact in binary: -8.19 * 1000 gives -8189.999999999999, which
// truncates to the neighbouring millivolt. A scaled value this close to a whole number
// is that number, so a typed limit gets its own code and a decoded one re-encodes to
// the code it came from.
constexpr double kWholeTolerance = 1e-6;

double TruncScaled(double value, double scale) {
    const double scaled = value * scale;
    const double nearest = std::round(scaled);
    return std::fabs(scaled - nearest) < kWholeTolerance ? nearest : std::trunc(scaled);
}

// A truncated value plus the code's zero point as a whole number; nullopt when the
// value is not finite or so large that no integer holds it (casting it is undefined).
std::optional<std::int64_t> ExactCode(double truncated, std::int64_t zero) {
    if (!std::isfinite(truncated) || std::fabs(truncated) > 9.0e18) return std::nullopt;
    return static_cast<std::int64_t>(truncated) + zero;
}

std::optional<std::int64_t> VoltageCode(double volts) {
    return ExactCode(TruncScaled(volts, 1000.0), kVoltageZero);
}
std::optional<std::int64_t> MoistureCode(double percent) {
    return ExactCode(TruncScaled(percent, 10.0), kMoistureZero);
}
std::optional<std::int64_t> PulseCode(double pulses) { return ExactCode(std::trunc(pulses), 0); }

std::uint16_t Low16(std::optional<std::int64_t> code) {
    return code ? static_cast<std::uint16_t>(static_cast<std::uint64_t>(*code) & 0xFFFFu) : 0;
}

bool Fits16(std::optional<std::int64_t> code) { return code && *code >= 0 && *code <= 0xFFFF; }

// One shape for the three Make functions: a code that had to be cut to 16 bits no
// longer stands for its value, so the pair is refused before the code check.
template <class CheckCodes>
LimitCodes MakeCodes(std::optional<std::int64_t> upper, std::optional<std::int64_t> lower,
                     CheckCodes check) {
    LimitCodes codes{Low16(upper), Low16(lower), false};
    codes.ok = Fits16(upper) && Fits16(lower) && check(codes.upper, codes.lower);
    return codes;
}

}  // namespace

std::uint16_t EncodeVoltageLimit(double volts) {
    return Low16(VoltageCode(volts));
}

double DecodeVoltageLimit(std::uint16_t code) {
    return static_cast<double>(static_cast<std::int64_t>(code) - kVoltageZero) * 0.001;
}

std::uint16_t EncodeMoistureLimit(double percent) {
    return Low16(MoistureCode(percent));
}

double DecodeMoistureLimit(std::uint16_t code) {
    return static_cast<double>(static_cast<std::int64_t>(code) - kMoistureZero) / 10.0;
}

bool CheckVoltageLimits(double upper, double lower) {
    return upper > lower && upper <= kVoltageMax && lower >= kVoltageMin;
}

bool CheckPulseLimits(double upper, double lower) {
    const double u = std::trunc(upper);
    const double l = std::trunc(lower);
    return u > l && u <= kPulseMax && l >= 0.0;
}

bool CheckMoistureLimits(double upper, double lower) {
    const double u = std::trunc(upper);
    const double l = std::trunc(lower);
    return u > l && u <= kMoistureMax && l >= 0.0;
}

bool CheckVoltageLimitCodes(std::uint16_t upperCode, std::uint16_t lowerCode) {
    return upperCode > lowerCode && DecodeVoltageLimit(upperCode) <= kVoltageMax &&
           DecodeVoltageLimit(lowerCode) >= kVoltageMin;
}

bool CheckMoistureLimitCodes(std::uint16_t upperCode, std::uint16_t lowerCode) {
    return upperCode > lowerCode && DecodeMoistureLimit(upperCode) <= kMoistureMax &&
           DecodeMoistureLimit(lowerCode) >= 0.0;
}

LimitCodes MakeVoltageLimitCodes(double upper, double lower) {
    return MakeCodes(VoltageCode(upper), VoltageCode(lower), CheckVoltageLimitCodes);
}

LimitCodes MakePulseLimitCodes(double upper, double lower) {
    return MakeCodes(PulseCode(upper), PulseCode(lower),
                     [](std::uint16_t u, std::uint16_t l) { return CheckPulseLimits(u, l); });
}

LimitCodes MakeMoistureLimitCodes(double upper, double lower) {
    return MakeCodes(MoistureCode(upper), MoistureCode(lower), CheckMoistureLimitCodes);
}

LimitCodes MakeLimitCodes(LimitRule rule, double upper, double lower) {
    switch (rule) {
    case LimitRule::Voltage: return MakeVoltageLimitCodes(upper, lower);
    case LimitRule::Pulse: return MakePulseLimitCodes(upper, lower);
    case LimitRule::Moisture: return MakeMoistureLimitCodes(upper, lower);
    case LimitRule::None: break;
    }
    return {};
}

double DecodeLimit(LimitRule rule, std::uint16_t code) {
    switch (rule) {
    case LimitRule::Voltage: return DecodeVoltageLimit(code);
    case LimitRule::Pulse: return static_cast<double>(code);
    case LimitRule::Moisture: return DecodeMoistureLimit(code);
    case LimitRule::None: break;
    }
    return 0.0;
}

LimitValues ReadLimitValues(std::uint8_t dataKind, std::uint16_t upperCode,
                            std::uint16_t lowerCode) {
    if (dataKind == 'E' || (upperCode == 0 && lowerCode == 0)) return {};
    // By the data kind first: 'w' is a moisture recording, so its limits are moisture
    // codes, although the page shows no measuring mode of its own for it (it stays on
    // "instantaneous value", whose rule would read them as volts). Read so, a start that
    // keeps the logger's settings sends back the limits it found, unchanged. Only a
    // character outside the table falls back to the mode the page shows.
    LimitRule rule = LimitRuleOf(dataKind);
    if (rule == LimitRule::None) rule = LimitRuleOfMode(MeasuringModeOf(dataKind));
    return {true, DecodeLimit(rule, upperCode), DecodeLimit(rule, lowerCode)};
}

LimitValues ReadLimitValues(HeaderView header) {
    return ReadLimitValues(header.dataKind(), header.upperLimitCode(), header.lowerLimitCode());
}

}  // namespace device
