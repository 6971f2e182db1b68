// SPDX-License-Identifier: GPL-3.0-or-later
// Upper and lower limits: the PC keeps them as real values in the measuring mode's unit
// (volts, pulses, percent), the logger as two 16-bit codes. Conversions to a code
// truncate toward zero after scaling in double precision; a scaled value within 1e-6 of
// a whole number counts as that number, so -8.19 V is code 8194 and not 8195, and every
// code survives decoding and encoding again.
#pragma once

#include <cstdint>

#include "engine/device/code_tables.h"
#include "engine/device/settings_record.h"

namespace device {

// Volts to code: trunc(v * 1000) + 16384, low 16 bits. A value with no 16-bit code
// (below -16.384 V, above 49.151 V, not finite) has wrapped or lost its meaning;
// MakeVoltageLimitCodes refuses those.
std::uint16_t EncodeVoltageLimit(double volts);
double DecodeVoltageLimit(std::uint16_t code);
// Percent to code: trunc(v * 10) + 1000, low 16 bits; same caveat as for volts.
std::uint16_t EncodeMoistureLimit(double percent);
double DecodeMoistureLimit(std::uint16_t code);

// Value checks, as the Detailed Settings dialog makes them.
// Voltage: upper > lower, upper <= 15, lower >= -15.
bool CheckVoltageLimits(double upper, double lower);
// Pulse, on whole numbers (both values are truncated toward zero first, so codes and
// truncated values give the same answer): upper > lower, upper <= 32000, lower >= 0.
bool CheckPulseLimits(double upper, double lower);
// Moisture, on the whole-number parts: trunc(upper) > trunc(lower), <= 100, >= 0.
bool CheckMoistureLimits(double upper, double lower);

// Code checks: unsigned order and the decoded values within the ranges above.
bool CheckVoltageLimitCodes(std::uint16_t upperCode, std::uint16_t lowerCode);
bool CheckMoistureLimitCodes(std::uint16_t upperCode, std::uint16_t lowerCode);

struct LimitCodes {
    std::uint16_t upper = 0;
    std::uint16_t lower = 0;
    bool ok = false;  // the pair may be sent
};

// Codes of a pair of values and whether they may be sent. A value whose code does not
// fit in 16 bits is refused even when its low 16 bits would pass the code check.
LimitCodes MakeVoltageLimitCodes(double upper, double lower);
LimitCodes MakePulseLimitCodes(double upper, double lower);
LimitCodes MakeMoistureLimitCodes(double upper, double lower);
// The Make function of a rule; LimitRule::None gives codes 0, 0 and no.
LimitCodes MakeLimitCodes(LimitRule rule, double upper, double lower);

// Value of a code under a rule (a pulse code is its own value; LimitRule::None gives 0).
double DecodeLimit(LimitRule rule, std::uint16_t code);

struct LimitValues {
    bool on = false;  // RecordingOptions' limitsSet
    double upper = 0.0;
    double lower = 0.0;
};

// Limits as a logger's settings header holds them: the event kind, or both codes 0,
// means limits off with both values 0.0; otherwise both codes decoded by the data kind's
// rule. A character the table does not know is read as measuring mode 0 (voltage), as
// the page shows it.
LimitValues ReadLimitValues(std::uint8_t dataKind, std::uint16_t upperCode,
                            std::uint16_t lowerCode);
LimitValues ReadLimitValues(HeaderView header);

}  // namespace device
