/*
 * Pins down how limits typed as numbers become the 16-bit codes of a logger and how those codes
 * are read back, for voltage, pulse and moisture. The tests go from the single conversions to the
 * range checks on values and on codes, then to the Make functions, which join conversion and
 * check, and last to ReadLimitValues, which picks the decoding by data kind. Each works on tables
 * of constants, with no shared state.
 */
#include "engine/device/limit_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Used in both directions: the encode tests go from value to code, the decode tests from code to
// value.
struct EncodeCase {
    double value;
    std::uint16_t code;
};

// The code is the whole millivolts plus 16384: 1.5 V gives 1500 + 16384 = 17884. Plain truncation
// of -8.19 * 1000 would give -8189 and the code 8195, one too high, so the conversion has to
// absorb the binary error.
TEST(EncodeVoltageLimit, MillivoltsAboveZeroPoint) {
    const EncodeCase cases[] = {
        {-15, 1384}, {15, 31384}, {0, 16384}, {1.5, 17884}, {-2, 14384},
        {0.0009, 16384}, {-0.0009, 16384},  // toward zero, not down
        {-8.19, 8194},                      // -8.19 * 1000 is -8189.999999999999 in binary
        {49.151, 65535}, {-16.384, 0},
        {49.152, 0}, {-16.385, 65535},      // beyond 16 bits: only the low bits are left
        {kNaN, 0}, {kInf, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(device::EncodeVoltageLimit(c.value), c.code) << c.value;
}

TEST(DecodeVoltageLimit, CodeToVolts) {
    const EncodeCase cases[] = {
        {0.0, 16384}, {-15, 1384}, {15, 31384}, {1.5, 17884}, {-16.384, 0}, {49.151, 65535},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(device::DecodeVoltageLimit(c.code), c.value) << c.code;
}

// The code is the whole tenths plus 1000: 25.5 gives 255 + 1000 = 1255. -0.05 is half a tenth and
// goes toward zero, to 1000. 6453.6 gives 65536, which leaves 0 in 16 bits.
TEST(EncodeMoistureLimit, TenthsAboveZeroPoint) {
    const EncodeCase cases[] = {
        {25.5, 1255}, {25.2, 1252}, {0, 1000}, {100, 2000}, {100.9, 2009}, {2.3, 1023},
        {-0.05, 1000}, {-5.5, 945}, {6453.5, 65535}, {6453.6, 0}, {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(device::EncodeMoistureLimit(c.value), c.code) << c.value;
}

TEST(DecodeMoistureLimit, CodeToPercent) {
    const EncodeCase cases[] = {{25.5, 1255}, {0.0, 1000}, {100.0, 2000}, {-100.0, 0}, {6453.5, 65535}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(device::DecodeMoistureLimit(c.code), c.value) << c.code;
}

// Get Settings decodes the logger's codes and a start with unchanged settings encodes
// them again: every code must come back as it was.
TEST(LimitCodes, EveryCodeSurvivesReadAndResend) {
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
        const auto code = static_cast<std::uint16_t>(c);
        // ASSERT stops at the first code that fails, instead of reporting up to 65536 of them.
        ASSERT_EQ(device::EncodeVoltageLimit(device::DecodeVoltageLimit(code)), code);
        ASSERT_EQ(device::EncodeMoistureLimit(device::DecodeMoistureLimit(code)), code);
    }
}

struct CheckCase {
    double upper;
    double lower;
    bool ok;
};

// Both ends of -15 to 15 are allowed, but the upper limit must be strictly above the lower. Values
// are compared as given, so 0.001 above 0 is enough, and NaN or infinity on either side fails.
TEST(CheckVoltageLimits, OrderAndRange) {
    const CheckCase cases[] = {
        {15, -15, true}, {15.001, 0, false}, {1, 1, false}, {0, -15.001, false},
        {-1, 1, false}, {0.001, 0, true}, {kNaN, 0, false}, {kInf, 0, false}, {0, -kInf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::CheckVoltageLimits(c.upper, c.lower), c.ok) << c.upper << " / " << c.lower;
}

// The fraction is dropped before both the range check and the comparison, so 32000.9 passes as
// 32000, while 0.9 over 0 fails as 0 over 0.
TEST(CheckPulseLimits, WholeNumbers) {
    const CheckCase cases[] = {
        {32000, 0, true}, {32001, 0, false}, {1, 0, true}, {0, 0, false},
        {32000.9, 0, true},  // whole part 32000
        {0.9, 0, false},     // whole parts equal
        {5, -0.5, true},     // whole part of the lower is 0
        {5, -1, false}, {kNaN, 0, false}, {kInf, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::CheckPulseLimits(c.upper, c.lower), c.ok) << c.upper << " / " << c.lower;
}

// Whole percents are compared here, so 25.5 over 25.2 fails as 25 over 25, and 100.9 passes as
// 100. The checks on codes decide both of these the other way.
TEST(CheckMoistureLimits, WholeParts) {
    const CheckCase cases[] = {
        {100.9, 0, true}, {25.5, 25.2, false}, {101, 0, false}, {50, -0.5, true},
        {50, -1, false}, {26.1, 25.9, true}, {kNaN, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::CheckMoistureLimits(c.upper, c.lower), c.ok) << c.upper << " / " << c.lower;
}

struct CodeCheckCase {
    std::uint16_t upper;
    std::uint16_t lower;
    bool ok;
};

// 31384 and 1384 are 15 V and -15 V, and one code beyond either is refused. 0xFFFF would read as
// 49.151 V; taken as a signed -1 it would fail for the wrong reason.
TEST(CheckVoltageLimitCodes, UnsignedOrderAndDecodedRange) {
    const CodeCheckCase cases[] = {
        {31384, 1384, true}, {31385, 1384, false}, {31384, 1383, false},
        {16384, 16384, false}, {1384, 31384, false}, {17884, 14384, true},
        {0xFFFF, 16384, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::CheckVoltageLimitCodes(c.upper, c.lower), c.ok) << c.upper << " / " << c.lower;
}

// 2000 and 1000 are 100 % and 0 %. Codes keep the tenths, so 1255 over 1252 passes although both
// have the whole part 25.
TEST(CheckMoistureLimitCodes, UnsignedOrderAndDecodedRange) {
    const CodeCheckCase cases[] = {
        {2000, 1000, true}, {2001, 1000, false}, {2000, 999, false},
        {1255, 1252, true}, {1000, 1000, false}, {1000, 2000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::CheckMoistureLimitCodes(c.upper, c.lower), c.ok) << c.upper << " / " << c.lower;
}

struct MakeCase {
    double upper;
    double lower;
    device::LimitCodes expected;
};

// The codes are compared even where ok is false: a refused pair still carries its computed codes,
// so callers have to look at ok first.
void ExpectCodes(device::LimitCodes got, const MakeCase& c) {
    EXPECT_EQ(got.upper, c.expected.upper) << c.upper << " / " << c.lower;
    EXPECT_EQ(got.lower, c.expected.lower) << c.upper << " / " << c.lower;
    EXPECT_EQ(got.ok, c.expected.ok) << c.upper << " / " << c.lower;
}

TEST(MakeVoltageLimitCodes, CodesAndAnswer) {
    const MakeCase cases[] = {
        {15, -15, {31384, 1384, true}},
        {1.5, -2, {17884, 14384, true}},
        {15.001, 0, {31385, 16384, false}},
        {0.0005, 0.0001, {16384, 16384, false}},  // the same millivolt
        {kNaN, 0, {0, 16384, false}},
    };
    for (const auto& c : cases) ExpectCodes(device::MakeVoltageLimitCodes(c.upper, c.lower), c);
}

// The first assertion shows that the check on codes alone would let this pair through. The refusal
// therefore has to come from the value before it is cut to 16 bits.
TEST(MakeVoltageLimitCodes, WrappedCodeIsRefusedThoughItsLowBitsPass) {
    // 80 V is 96384, whose low 16 bits 30848 would read back as 14.464 V.
    ASSERT_TRUE(device::CheckVoltageLimitCodes(30848, 16384));
    ExpectCodes(device::MakeVoltageLimitCodes(80, 0), {80, 0, {30848, 16384, false}});
}

// Pulse codes have no zero point: the code is the whole part itself. 65636 - 65536 leaves 100 and
// -65531 + 65536 leaves 5, both in range, so ok must be decided before the wrap.
TEST(MakePulseLimitCodes, CodesAndAnswer) {
    const MakeCase cases[] = {
        {32000, 0, {32000, 0, true}},
        {32001, 0, {32001, 0, false}},
        {100.7, 2.2, {100, 2, true}},
        {65636, 0, {100, 0, false}},      // wraps to a plausible 100
        {100, -65531, {100, 5, false}},   // wraps to a plausible 5
        {1e300, 0, {0, 0, false}},
        {kNaN, 0, {0, 0, false}},
    };
    for (const auto& c : cases) ExpectCodes(device::MakePulseLimitCodes(c.upper, c.lower), c);
}

// 100.9 gives 2009, above the 2000 for 100 %, and is refused here. 6603.6 gives 66036 + 1000 =
// 67036, which wraps to 1500.
TEST(MakeMoistureLimitCodes, CodesAndAnswer) {
    const MakeCase cases[] = {
        {100, 0, {2000, 1000, true}},
        {25.5, 25.2, {1255, 1252, true}},  // the codes are checked, in tenths
        {100.9, 0, {2009, 1000, false}},
        {50, -0.1, {1500, 999, false}},
        {6603.6, 0, {1500, 1000, false}},  // wraps to a plausible 50 %
    };
    for (const auto& c : cases) ExpectCodes(device::MakeMoistureLimitCodes(c.upper, c.lower), c);
}

// The same 1.5 becomes 17884, 1 or 1015 depending on the rule. None converts nothing and refuses.
TEST(MakeLimitCodes, ByRule) {
    ExpectCodes(device::MakeLimitCodes(device::LimitRule::Voltage, 1.5, -2), {1.5, -2, {17884, 14384, true}});
    ExpectCodes(device::MakeLimitCodes(device::LimitRule::Pulse, 1.5, 0), {1.5, 0, {1, 0, true}});
    ExpectCodes(device::MakeLimitCodes(device::LimitRule::Moisture, 1.5, 0), {1.5, 0, {1015, 1000, true}});
    ExpectCodes(device::MakeLimitCodes(device::LimitRule::None, 1.5, 0), {1.5, 0, {0, 0, false}});
}

struct ReadCase {
    char kind;
    std::uint16_t upperCode;
    std::uint16_t lowerCode;
    device::LimitValues expected;
};

// Two codes of 0 mean that the limits are off, whatever the kind, and the values then read as 0.
// Kind 'E' is off even with codes that would be valid volts. The case of the letter makes no
// difference for 'V' and 'W'.
TEST(ReadLimitValues, ByDataKind) {
    const ReadCase cases[] = {
        {'E', 31384, 1384, {false, 0.0, 0.0}},
        {'V', 0, 0, {false, 0.0, 0.0}},
        {'H', 0, 0, {false, 0.0, 0.0}},
        {'W', 0, 0, {false, 0.0, 0.0}},
        {'w', 0, 0, {false, 0.0, 0.0}},
        {'V', 17884, 14384, {true, 1.5, -2.0}},
        {'v', 31384, 1384, {true, 15.0, -15.0}},
        {'V', 16384, 0, {true, 0.0, -16.384}},
        {'H', 32000, 0, {true, 32000.0, 0.0}},  // one code 0 is a limit of 0
        {'L', 500, 20, {true, 500.0, 20.0}},
        {'W', 1255, 1252, {true, 25.5, 25.2}},
        {'w', 1255, 1000, {true, 25.5, 0.0}},    // moisture codes, not volts
        {'?', 17884, 14384, {true, 1.5, -2.0}},  // unknown kinds read as mode 0
    };
    for (const auto& c : cases) {
        const device::LimitValues v = device::ReadLimitValues(static_cast<std::uint8_t>(c.kind),
                                                              c.upperCode, c.lowerCode);
        EXPECT_EQ(v.on, c.expected.on) << c.kind << " " << c.upperCode << " " << c.lowerCode;
        EXPECT_DOUBLE_EQ(v.upper, c.expected.upper) << c.kind << " " << c.upperCode;
        EXPECT_DOUBLE_EQ(v.lower, c.expected.lower) << c.kind << " " << c.lowerCode;
    }
}

}  // namespace
