// SPDX-License-Identifier: GPL-3.0-or-later
// The voltage adjustment: the 1-point and 2-point computations with their bounds, the
// reading fields' texts, and Send and Initialize on emulated loggers over both links,
// checked by the fields the logger ends up with.
#include "engine/calibration/voltage_adjustment.h"

#include "emulated_logger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace calibration;
using namespace calibration_test;
using loggerlink::Cmd;

namespace {

// ---- computations ----

struct OnePointCase {
    const char* name;
    // In the accepted rows the new offset works out as storedOffset + y1 - x1, so swapping x1 and
    // y1 flips the sign of the shift.
    double storedOffset, x1, y1;
    double offset;
    // Null means the computation must succeed. With a text set, the offset column is a filler and
    // is not compared.
    const char* refusal;
};

class OnePoint : public ::testing::TestWithParam<OnePointCase> {};

// EXPECT_STREQ treats two null pointers as equal and a null against a text as different, so the
// one check covers both an unexpected refusal and a missing one. The offset is compared only where
// a value is expected.
TEST_P(OnePoint, ShiftsTheStoredOffsetWithinThirtyVolts) {
    const OnePointCase& c = GetParam();
    const OffsetResult r = ComputeOnePoint(c.storedOffset, c.x1, c.y1);
    EXPECT_STREQ(r.refusal, c.refusal);
    if (!c.refusal) {
        EXPECT_NEAR(r.offset, c.offset, 1e-12);
    }
}

// The bound is inclusive and applies to the sum with the stored offset, not to the shift alone.
// "OnTopOfTheStored" gives -0.5 + 1.0 - 2.0 = -1.5. "StoredPushesItOver" shifts by a mere 0.6 V,
// but 29.5 + 0.6 = 30.1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnePoint,
    ::testing::Values(OnePointCase{"Shift", 0, 10.00, 10.05, 0.05, nullptr},
                      OnePointCase{"OnTopOfTheStored", -0.5, 2.0, 1.0, -1.5, nullptr},
                      OnePointCase{"ExactlyPlus30", 0, 0, 30.00, 30.0, nullptr},
                      OnePointCase{"ExactlyMinus30", 0, 30.00, 0, -30.0, nullptr},
                      OnePointCase{"Plus30_01", 0, 0, 30.01, 0, kOffsetRange},
                      OnePointCase{"Minus30_01", 0, 30.01, 0, 0, kOffsetRange},
                      OnePointCase{"StoredPushesItOver", 29.5, 1.0, 1.6, 0, kOffsetRange}),
    [](const auto& info) { return std::string(info.param.name); });

struct TwoPointCase {
    const char* name;
    Equation stored;
    // The order is first input, first output, second input, second output. {0, 0.1, 10, 12.1}
    // gives a slope of (12.1 - 0.1) / (10 - 0) = 1.2 and an offset of 0.1 - 1.2 x 0 = 0.1.
    Readings readings;
    // Left empty in the refused rows, where neither slope nor offset is compared.
    Equation expected;
    const char* refusal;
};

class TwoPoint : public ::testing::TestWithParam<TwoPointCase> {};

// Several rows break more than one rule, so the refusal text also fixes the order of the checks:
// equal inputs, zero slope, slope range, offset range.
TEST_P(TwoPoint, ChecksInOrderAndCombinesWithTheStored) {
    const TwoPointCase& c = GetParam();
    const AdjustmentResult r = ComputeTwoPoint(c.stored, c.readings);
    EXPECT_STREQ(r.refusal, c.refusal);
    if (!c.refusal) {
        EXPECT_NEAR(r.adjustment.slope, c.expected.slope, 1e-12);
        EXPECT_NEAR(r.adjustment.offset, c.expected.offset, 1e-12);
    }
}

// Slope 1 and offset 0 leave the new line unchanged when combined, so the rows that use it show
// the result of the readings alone.
constexpr Equation kNeutral{1.0, 0.0};

// With a stored equation the slopes multiply and the offsets add: "OnTopOfTheStored" has 1.2 and 1
// from its readings, giving 1.1 x 1.2 = 1.32 and -0.5 + 1 = 0.5. Slopes from 0.5 to 2.0 pass with
// both ends included. "SlopeBeforeOffset" has a slope of 0.1 and an offset of 40, and reports the
// slope.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPoint,
    ::testing::Values(
        TwoPointCase{"Slope1_1", kNeutral, {1, 1.1, 5, 5.5}, {1.1, 0.0}, nullptr},
        TwoPointCase{"Slope1_2Offset0_1", kNeutral, {0, 0.1, 10, 12.1}, {1.2, 0.1}, nullptr},
        TwoPointCase{"OnTopOfTheStored", {1.1, -0.5}, {0, 1, 10, 13}, {1.1 * 1.2, 1 - 0.5}, nullptr},
        TwoPointCase{"ExactlyHalf", kNeutral, {0, 0, 10, 5}, {0.5, 0}, nullptr},
        TwoPointCase{"ExactlyTwo", kNeutral, {0, 0, 10, 20}, {2.0, 0}, nullptr},
        TwoPointCase{"ExactlyPlus30", kNeutral, {0, 30, 10, 40}, {1.0, 30}, nullptr},
        TwoPointCase{"SameInputs", kNeutral, {3, 1, 3, 2}, {}, kSameInputs},
        // Equal inputs come before the slope, even when the outputs are equal too.
        TwoPointCase{"SameInputsAndOutputs", kNeutral, {3, 1, 3, 1}, {}, kSameInputs},
        TwoPointCase{"SameOutputs", kNeutral, {1, 2, 5, 2}, {}, kZeroSlope},
        TwoPointCase{"Slope0_4", kNeutral, {0, 0, 10, 4}, {}, kSlopeRange},
        TwoPointCase{"Slope2_1", kNeutral, {0, 0, 10, 21}, {}, kSlopeRange},
        TwoPointCase{"NegativeSlope", kNeutral, {0, 0, 10, -10}, {}, kSlopeRange},
        // The bound holds for the combined slope: 1.5 x 1.4.
        TwoPointCase{"StoredSlopePushesItOver", {1.5, 0}, {0, 0, 10, 14}, {}, kSlopeRange},
        TwoPointCase{"Offset30_01", kNeutral, {0, 30.01, 10, 40.01}, {}, kOffsetRange},
        TwoPointCase{"OffsetMinus30_01", kNeutral, {0, -30.01, 10, -20.01}, {}, kOffsetRange},
        // Both out of range: the slope is told.
        TwoPointCase{"SlopeBeforeOffset", kNeutral, {0, 40, 10, 41}, {}, kSlopeRange}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the reading fields' texts ----

TEST(ReadingText, ParsesDecimalNumbersOnly) {
    // Surrounding blanks and a tab, a leading plus, a missing digit on one side of the point and
    // an exponent are all accepted.
    const std::pair<const char*, double> numbers[] = {
        {"10.05", 10.05}, {" -1.5\t", -1.5}, {"+2", 2.0}, {"0", 0.0}, {".5", 0.5}, {"1.", 1.0}, {"1e3", 1000.0},
        {"-2.5E-1", -0.25}};
    for (const auto& [text, value] : numbers) {
        const auto parsed = ParseReading(text);
        // ASSERT ends the test here on a refusal, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    // Beyond plain garbage this covers what a C library parser would let through: "inf", "nan",
    // hexadecimal, a number followed by other characters, and "1e999", which overflows a double. A
    // decimal comma is refused as well.
    for (const char* text : {"", " ", "abc", "12abc", "1.2.3", "1,5", "inf", "nan", "0x10", "1e999", "1e", "-",
                             ".", "--1", "1 2"})
        EXPECT_FALSE(ParseReading(text)) << '"' << text << '"';
}

TEST(ReadingText, ShowsUpToFifteenSignificantDigits) {
    // Fifteen digits hide the binary rounding error of values such as 10.05 and drop trailing
    // zeros. 123456789.123456789 keeps nine digits before the point and six after it, the last one
    // rounded up to 7.
    const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                    {10.05, "10.05"},
                                                    {-1.5, "-1.5"},
                                                    {1.0 / 3.0, "0.333333333333333"},
                                                    {123456789.123456789, "123456789.123457"},
                                                    {1e20, "1e+20"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatReading(value), text);
    // What is shown reads back as the same number for what a user types.
    for (const char* typed : {"10.05", "0.1", "-29.999999", "12.1"})
        EXPECT_EQ(FormatReading(*ParseReading(typed)), typed);
}

// ---- Send and Initialize on a logger ----

// Bytes 6-11 never written, the moisture equation and bytes 12-63 in use.
MemoImage OthersInUse() {
    MemoImage m = Pattern();
    // These six bytes hold the voltage slope and offset fields. 0xFF in each of them is the state
    // of an adjustment that was never written.
    for (std::size_t i = 6; i < 12; ++i) m[i] = 0xFF;
    SetFields(m, Purpose::Moisture, 695, -290000);
    return m;
}

// Send and Initialize are called with the fixture's connection, and every change of the button
// lock is recorded, so a test can check that the buttons are released on each way out.
class AdjustOnLogger : public EmulatedLoggerTest {
protected:
    AdjustOutcome send(AdjustMode mode, const Readings& r) { return SendAdjustment(conn, mode, r, lock); }
    AdjustOutcome initialize() { return InitializeAdjustment(conn, lock); }
    // Everything but the voltage fields is as before.
    void expectOthersKept(const MemoImage& before) {
        // Reads the memo the emulated logger holds now, not what the code under test believes it
        // wrote. Bytes 6-11 are skipped because the voltage fields are meant to change.
        const MemoImage after = loggerMemo();
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i < 6 || i >= 12) {
                EXPECT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
    }

    // One operation must leave exactly {true, false}: locked at the start, released at the end.
    // Two operations in a row give that pair twice.
    std::vector<bool> locks;
    LockButtons lock = [this](bool locked) { locks.push_back(locked); };
};

// The parameter comes in through WithParamInterface, so AdjustOnLogger itself stays free of it and
// still serves the plain TEST_F cases below.
class AdjustOverEitherLink : public AdjustOnLogger, public ::testing::WithParamInterface<Link> {};

INSTANTIATE_TEST_SUITE_P(Links, AdjustOverEitherLink, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return LinkName(info.param); });

TEST_P(AdjustOverEitherLink, OnePointOnANeverWrittenAdjustmentKeepsTheMoistureEquation) {
    attach(GetParam());
    setLoggerMemo(OthersInUse());

    EXPECT_EQ(send(AdjustMode::OnePoint, {10.00, 10.05, 0, 0}), AdjustOutcome::Written);
    EXPECT_EQ(SlopeField(loggerMemo(), Purpose::Voltage), 1000);
    EXPECT_EQ(OffsetField(loggerMemo(), Purpose::Voltage), 50000);
    expectOthersKept(OthersInUse());
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationSucceeded)});
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    // One read supplies both the stored adjustment and the bytes to keep, and one write carries
    // the result.
    EXPECT_EQ(count(Cmd::MemoGet), 1u);
    EXPECT_EQ(count(Cmd::MemoSet), 1u);
}

TEST_P(AdjustOverEitherLink, InitializeReadsFirstAndKeepsTheRestOfTheMemo) {
    attach(GetParam());
    MemoImage before = OthersInUse();
    // A slope of 1.1 and an offset of -0.5 V differ from the neutral values, so the checks for
    // 1000 and 0 cannot pass unless something was written.
    SetFields(before, Purpose::Voltage, 1100, -500000);
    setLoggerMemo(before);

    EXPECT_EQ(initialize(), AdjustOutcome::Written);
    EXPECT_EQ(SlopeField(loggerMemo(), Purpose::Voltage), 1000);
    EXPECT_EQ(OffsetField(loggerMemo(), Purpose::Voltage), 0);
    expectOthersKept(before);
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationSucceeded)});
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    // The values written do not depend on the old ones, but the memo is still read once so that
    // its other bytes survive.
    EXPECT_EQ(count(Cmd::MemoGet), 1u);
}

// Neither Send nor Initialize writes what it could not read over.
TEST_P(AdjustOverEitherLink, AFailedReadWritesNothing) {
    attach(GetParam());
    setLoggerMemo(OthersInUse());
    failReplies(Cmd::MemoGet, false);

    EXPECT_EQ(send(AdjustMode::OnePoint, {1, 2, 0, 0}), AdjustOutcome::Failed);
    EXPECT_EQ(initialize(), AdjustOutcome::Failed);
    // One warning for each of the two operations, with no success message between them.
    EXPECT_EQ(shown(), QStringList(2, Warn(kSettingsReadError)));
    EXPECT_EQ(count(Cmd::MemoSet), 0u);
    EXPECT_EQ(loggerMemo(), OthersInUse());
    // The buttons are released after a failure too, once per operation.
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, false}));
}

// The write may or may not have reached the logger when the link drops, so both complete images
// are accepted. A mixture, such as the new slope with the old offset, fails.
TEST_P(AdjustOverEitherLink, ACablePulledDuringTheWriteLeavesNoHalfAdjustment) {
    attach(GetParam());
    setLoggerMemo(OthersInUse());
    failReplies(Cmd::MemoSet, true);

    EXPECT_EQ(send(AdjustMode::TwoPoint, {1, 1.1, 5, 5.5}), AdjustOutcome::Failed);
    EXPECT_EQ(shown(), QStringList{Warn(kSettingsReadError)});
    MemoImage written = OthersInUse();
    // The readings give 4.4 / 4 = 1.1 and 1.1 - 1.1 x 1 = 0, hence 1100 and 0.
    SetFields(written, Purpose::Voltage, 1100, 0);
    const MemoImage after = loggerMemo();
    EXPECT_TRUE(after == OthersInUse() || after == written);
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

struct SendCase {
    const char* name;
    Link link;
    AdjustMode mode;
    Readings readings;
    const char* refusal;  // or the fields the logger receives:
    // Slope in thousandths and offset in millionths of a volt; both are ignored when a refusal is
    // set.
    std::uint16_t slopeField;
    std::int32_t offsetField;
};

class SendOnNeutral : public AdjustOnLogger, public ::testing::WithParamInterface<SendCase> {};

// The stored adjustment is a = 1.0, b = 0 V.
TEST_P(SendOnNeutral, WritesTheFieldsOrRefusesWithNothingSent) {
    const SendCase& c = GetParam();
    attach(c.link);
    MemoImage before = OthersInUse();
    SetFields(before, Purpose::Voltage, 1000, 0);
    setLoggerMemo(before);

    const AdjustOutcome outcome = send(c.mode, c.readings);
    if (c.refusal) {
        EXPECT_EQ(outcome, AdjustOutcome::Refused);
        EXPECT_EQ(shown(), QStringList{Warn(c.refusal)});
        // A refusal must come before the write: no write command is counted and the whole memo is
        // unchanged, voltage fields included.
        EXPECT_EQ(count(Cmd::MemoSet), 0u);
        EXPECT_EQ(loggerMemo(), before);
    } else {
        EXPECT_EQ(outcome, AdjustOutcome::Written);
        EXPECT_EQ(shown(), QStringList{Info(kCommunicationSucceeded)});
        EXPECT_EQ(SlopeField(loggerMemo(), Purpose::Voltage), c.slopeField);
        EXPECT_EQ(OffsetField(loggerMemo(), Purpose::Voltage), c.offsetField);
        expectOthersKept(before);
    }
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

constexpr AdjustMode k1 = AdjustMode::OnePoint;
constexpr AdjustMode k2 = AdjustMode::TwoPoint;

// The largest offset, 30 V, becomes 30000000, which a 32-bit field holds.
// "SecondPointIgnoredIn1Point" repeats the input 1 in its second pair, which 2-point mode would
// refuse as equal inputs; here the result is 1.5 - 1 = 0.5 V, or 500000.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendOnNeutral,
    ::testing::Values(SendCase{"Slope1_1", Link::Serial, k2, {1, 1.1, 5, 5.5}, nullptr, 1100, 0},
                      SendCase{"Slope1_2Offset0_1", Link::Usb, k2, {0, 0.1, 10, 12.1}, nullptr, 1200, 100000},
                      SendCase{"SlopeExactlyHalf", Link::Serial, k2, {0, 0, 10, 5}, nullptr, 500, 0},
                      SendCase{"SlopeExactlyTwo", Link::Usb, k2, {0, 0, 10, 20}, nullptr, 2000, 0},
                      SendCase{"OffsetExactly30", Link::Serial, k1, {0, 30, 0, 0}, nullptr, 1000, 30000000},
                      SendCase{"OffsetExactlyMinus30", Link::Usb, k1, {30, 0, 0, 0}, nullptr, 1000, -30000000},
                      SendCase{"SecondPointIgnoredIn1Point", Link::Serial, k1, {1, 1.5, 1, 1}, nullptr, 1000, 500000},
                      SendCase{"Slope0_4", Link::Usb, k2, {0, 0, 10, 4}, kSlopeRange, 0, 0},
                      SendCase{"Slope2_1", Link::Serial, k2, {0, 0, 10, 21}, kSlopeRange, 0, 0},
                      SendCase{"Offset30_01", Link::Usb, k1, {0, 30.01, 0, 0}, kOffsetRange, 0, 0},
                      SendCase{"OffsetMinus30_01", Link::Serial, k1, {30.01, 0, 0, 0}, kOffsetRange, 0, 0},
                      SendCase{"TwoPointOffset30_01", Link::Serial, k2, {0, 30.01, 10, 40.01}, kOffsetRange, 0, 0},
                      SendCase{"SameInputs", Link::Usb, k2, {2, 1, 2, 3}, kSameInputs, 0, 0},
                      SendCase{"SameOutputs", Link::Serial, k2, {1, 2, 5, 2}, kZeroSlope, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1-point adjustment keeps the stored slope field whatever it holds, here one that
// scaling back alone would turn into 4006, and an unchanged offset field with it.
TEST_F(AdjustOnLogger, OnePointWithEqualReadingsWritesTheStoredFieldsBack) {
    attach(Link::Serial);
    MemoImage before = OthersInUse();
    // The slope 4.007 lies outside the range a 2-point adjustment allows, yet a 1-point one passes
    // because it checks the offset alone: -29.999853 V is just inside the bound.
    SetFields(before, Purpose::Voltage, 4007, -29999853);
    setLoggerMemo(before);

    EXPECT_EQ(send(AdjustMode::OnePoint, {7.25, 7.25, 0, 0}), AdjustOutcome::Written);
    EXPECT_EQ(loggerMemo(), before);
    // The write is sent even though it changes nothing, so the equal memo above is not the result
    // of a skipped write.
    EXPECT_EQ(count(Cmd::MemoSet), 1u);
}

TEST_F(AdjustOnLogger, AnUnknownIdentificationOrderEndsSilently) {
    attach(Link::Serial);
    // 2 names neither identification order, so the operation must end before a single frame
    // reaches the logger and without a message.
    settings::write(settings::kHardWareSelect, 2);

    EXPECT_EQ(send(AdjustMode::OnePoint, {1, 2, 0, 0}), AdjustOutcome::Failed);
    EXPECT_EQ(initialize(), AdjustOutcome::Failed);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(emu->stats().framesReceived, 0u);
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
