// SPDX-License-Identifier: GPL-3.0-or-later
// The memo image: its two calibrations' fields, and reading and writing it on emulated
// loggers over both links with the model checks and messages.
#include "engine/calibration/memo_record.h"

#include "emulated_logger.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calibration;
using namespace calibration_test;
using loggerlink::Cmd;

namespace {

// ---- fields ----

struct DecodeCase {
    // Becomes the last part of the test's name, so it must be unique within the list and free of
    // spaces and punctuation.
    const char* name;
    MemoImage image;
    Purpose purpose;
    Equation expected;
};

// Works on its own copy, so an image can be built inside an expression while the one passed in
// stays as it was.
MemoImage With(MemoImage m, Purpose p, std::uint16_t slope, std::int32_t offset) {
    SetFields(m, p, slope, offset);
    return m;
}

class Decode : public ::testing::TestWithParam<DecodeCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, since multiplying a field by 0.0001 or
// 0.001 need not give the exact double written in the table.
TEST_P(Decode, AppliesTheNeverWrittenRuleAndTheUnits) {
    const DecodeCase& c = GetParam();
    const Equation e = DecodeMemo(c.image, c.purpose);
    EXPECT_DOUBLE_EQ(e.slope, c.expected.slope);
    EXPECT_DOUBLE_EQ(e.offset, c.expected.offset);
}

// Six bytes of moisture beside voltage bytes still at 0xFF, to show that each purpose is judged by
// its own six bytes.
const MemoImage kMoistureOnly = With(NeverWritten(), Purpose::Moisture, 695, -290000);

// The units can be read off the cases: voltage counts its slope in 0.001 and its offset in
// 0.000001, moisture counts both in 0.0001. So 1250 and -1500000 give 1.25 and -1.5, and 695 and
// -290000 give 0.0695 and -29.0. The last case uses offset -2 because -1 is stored as four 0xFF
// bytes, which beside slope 0xFFFF would mean never written and decode to the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    ::testing::Values(
        DecodeCase{"NeverWrittenVoltage", NeverWritten(), Purpose::Voltage, {1.0, 0.0}},
        DecodeCase{"NeverWrittenMoisture", NeverWritten(), Purpose::Moisture, {0.0936, -37.6}},
        DecodeCase{"MoistureBesideNeverWrittenVoltage", kMoistureOnly, Purpose::Moisture, {0.0695, -29.0}},
        DecodeCase{"VoltageNeverWrittenBesideMoisture", kMoistureOnly, Purpose::Voltage, {1.0, 0.0}},
        DecodeCase{"MoistureAllZeroIsNoDefault", With(NeverWritten(), Purpose::Moisture, 0, 0), Purpose::Moisture,
                   {0.0, 0.0}},
        DecodeCase{"NegativeVoltageOffset", With(NeverWritten(), Purpose::Voltage, 1250, -1500000), Purpose::Voltage,
                   {1.25, -1.5}},
        // Only all six bytes at 0xFF mean "never written"; the slope field is unsigned.
        DecodeCase{"VoltageSlopeFFWithAnOffset", With(NeverWritten(), Purpose::Voltage, 0xFFFF, 0), Purpose::Voltage,
                   {65.535, 0.0}},
        DecodeCase{"MoistureSlopeFFWithAnOffset", With(NeverWritten(), Purpose::Moisture, 0xFFFF, -2), Purpose::Moisture,
                   {6.5535, -0.0002}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected values are raw fields, not an equation, so a mistake made alike in encoding and
// decoding cannot cancel out.
struct EncodeCase {
    const char* name;
    Purpose purpose;
    Equation equation;
    std::uint16_t slopeField;
    std::int32_t offsetField;
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

// The image starts as Pattern(), so a write that strays outside the purpose's six bytes changes a
// value the loop below compares.
TEST_P(Encode, TruncatesTowardZeroIntoTheFieldsWidthAndLeavesTheRest) {
    const EncodeCase& c = GetParam();
    MemoImage image = Pattern();
    EncodeMemo(c.purpose, c.equation, image);
    EXPECT_EQ(SlopeField(image, c.purpose), c.slopeField);
    EXPECT_EQ(OffsetField(image, c.purpose), c.offsetField);
    // For voltage, bytes 6 to 11 may change and 0 to 5 and 12 to 63 may not; for moisture, only 0
    // to 5 may.
    const std::size_t first = c.purpose == Purpose::Voltage ? 6 : 0;
    for (std::size_t i = 0; i < image.size(); ++i)
        if (i < first || i >= first + 6) {
            EXPECT_EQ(image[i], Pattern()[i]) << "byte " << i;
        }
}

// Traced through the units: 1.2349 is 1234.9 thousandths and is cut to 1234, and -0.0000019 is
// -1.9 millionths and is cut to -1, not -2. A slope of 70.0 is 70000, which keeps 70000 - 65536 =
// 4464. A moisture slope of -0.0001 is -1, whose low 16 bits are 0xFFFF. The offset 2147.483648 is
// 2^31 millionths, one past the largest int32, and wraps to INT32_MIN. NaN is stored as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encode,
    ::testing::Values(EncodeCase{"VoltageSlope", Purpose::Voltage, {1.25, -1.5}, 1250, -1500000},
                      EncodeCase{"Neutral", Purpose::Voltage, {1.0, 0.0}, 1000, 0},
                      EncodeCase{"MoistureEc20", Purpose::Moisture, {0.0695, -29.0}, 695, -290000},
                      EncodeCase{"MoistureEc10", Purpose::Moisture, {0.0936, -37.6}, 936, -376000},
                      EncodeCase{"TruncatedDown", Purpose::Voltage, {1.2349, 0.0000019}, 1234, 1},
                      EncodeCase{"NegativeTruncatedUp", Purpose::Voltage, {0.5, -0.0000019}, 500, -1},
                      EncodeCase{"MoistureNegativeTruncatedUp", Purpose::Moisture, {0.0, -37.60009}, 0, -376000},
                      // Low 16 and low 32 bits of what does not fit.
                      EncodeCase{"SlopeWraps", Purpose::Voltage, {70.0, 0.0}, 70000 & 0xFFFF, 0},
                      EncodeCase{"NegativeSlope", Purpose::Moisture, {-0.0001, 0.0}, 0xFFFF, 0},
                      EncodeCase{"OffsetWraps", Purpose::Voltage, {1.0, 2147.483648}, 1000, INT32_MIN},
                      EncodeCase{"NotANumber", Purpose::Voltage, {std::nan(""), 0.0}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A number kept from a read goes back as the field it came from: f * 0.000001 * 1000000
// alone falls just short of f for many offsets.
TEST(MemoFields, EveryFieldValueSurvivesDecodeThenEncode) {
    // Runs through every slope value and a sample of offsets for both purposes. The whole image is
    // compared, so a change in the surrounding bytes counts as a loss too.
    for (Purpose p : {Purpose::Voltage, Purpose::Moisture}) {
        int lost = 0;
        // Slope 0xFFFF is covered as well: with offset 0 the six bytes are not all 0xFF, so it
        // decodes as a number and not as the default.
        for (std::int64_t slope = 0; slope <= 0xFFFF; ++slope) {
            MemoImage image = With(Pattern(), p, static_cast<std::uint16_t>(slope), 0);
            MemoImage again = image;
            EncodeMemo(p, DecodeMemo(image, p), again);
            // Each loss is counted, but only the first four are reported one by one, so a broken
            // scale does not flood the output.
            if (again != image && ++lost < 5) ADD_FAILURE() << "slope field " << slope;
        }
        // The step of 997 shares no factor with 10, so the samples run through all final digits.
        // That makes about 80,000 offsets for each purpose, negative and positive.
        for (std::int64_t offset = -40'000'000; offset <= 40'000'000; offset += 997) {
            MemoImage image = With(Pattern(), p, 1000, static_cast<std::int32_t>(offset));
            MemoImage again = image;
            EncodeMemo(p, DecodeMemo(image, p), again);
            if (again != image && ++lost < 5) ADD_FAILURE() << "offset field " << offset;
        }
        // Fails even when the losses went past the reports above, as lost counts them all.
        EXPECT_EQ(lost, 0);
    }
    // One that plain scaling would lose.
    MemoImage image = With(NeverWritten(), Purpose::Voltage, 1000, -29999853);
    EncodeMemo(Purpose::Voltage, DecodeMemo(image, Purpose::Voltage), image);
    EXPECT_EQ(OffsetField(image, Purpose::Voltage), -29999853);
}

// ---- transfers ----

class MemoTransfer : public EmulatedLoggerTest, public ::testing::WithParamInterface<Link> {};

// Each MemoTransfer test runs once per link, with LinkName() giving the suffix "Serial" or "Usb".
INSTANTIATE_TEST_SUITE_P(Links, MemoTransfer, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return LinkName(info.param); });

TEST_P(MemoTransfer, ANewLoggersMemoReadsAsNeverWritten) {
    attach(GetParam());

    for (Purpose p : {Purpose::Voltage, Purpose::Moisture}) {
        // Reading returns the raw bytes for either purpose; the defaults for a never-written
        // calibration appear only in DecodeMemo().
        const auto image = ReadMemoImage(conn, p);
        ASSERT_TRUE(image);
        EXPECT_EQ(*image, NeverWritten());
    }
    EXPECT_TRUE(shown().isEmpty());
    // One request for each of the two reads: nothing is retried, and the second read is not served
    // from the first.
    EXPECT_EQ(count(Cmd::MemoGet), 2u);
    // A finished transfer has to leave the busy count at zero.
    EXPECT_EQ(conn.busy(), 0);
    if (GetParam() == Link::Serial) {
        EXPECT_TRUE(serialPortFree());
    }
}

// A read, change and write as one dialog session. Only the write reports success; the read before
// it adds no message, so the list holds a single entry.
TEST_P(MemoTransfer, WritesTheWholeImageAndTellsTheUser) {
    attach(GetParam());
    setLoggerMemo(Pattern());
    const auto read = ReadMemoImage(conn, Purpose::Moisture);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Pattern());

    MemoImage changed = *read;
    // Stores 695 and -290000 in bytes 0 to 5 and leaves the other 58 bytes as they were read.
    EncodeMemo(Purpose::Moisture, {0.0695, -29.0}, changed);
    EXPECT_TRUE(WriteMemoImage(conn, Purpose::Moisture, changed));
    EXPECT_EQ(loggerMemo(), changed);
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationSucceeded)});
    if (GetParam() == Link::Serial) {
        EXPECT_TRUE(serialPortFree());
    }
}

// With the MemoGet reply dropped the result is an empty optional and a single warning, and the
// serial port must be released on this path as well.
TEST_P(MemoTransfer, AReadWithoutAReplyFailsWithItsMessage) {
    attach(GetParam());
    failReplies(Cmd::MemoGet, false);

    EXPECT_FALSE(ReadMemoImage(conn, Purpose::Voltage));
    EXPECT_EQ(shown(), QStringList{Warn(kSettingsReadError)});
    if (GetParam() == Link::Serial) {
        EXPECT_TRUE(serialPortFree());
    }
}

// The logger wrote the image and its reply was lost: the failure says it may have taken
// it, and how each dialog can tell.
TEST_P(MemoTransfer, AWriteWithoutAReplyFailsWithItsMessageAndSaysItMayHaveBeenTaken) {
    attach(GetParam());
    setLoggerMemo(NeverWritten());
    failReplies(Cmd::MemoSet, false);

    // Both purposes write the same image and both fail; only the advice after the line break
    // differs, so the two messages come in the order of the loop.
    for (Purpose p : {Purpose::Voltage, Purpose::Moisture}) EXPECT_FALSE(WriteMemoImage(conn, p, Pattern()));
    const QString failure = Warn(kSettingsReadError) + u'\n';
    EXPECT_EQ(shown(), (QStringList{failure + QString::fromLatin1(kVoltageMayHaveBeenTaken),
                                    failure + QString::fromLatin1(kMoistureMayHaveBeenTaken)}));
    // The image did arrive although both calls returned false, so a false result does not prove
    // that the memo is unchanged.
    EXPECT_EQ(loggerMemo(), Pattern());
    if (GetParam() == Link::Serial) {
        EXPECT_TRUE(serialPortFree());
    }
}

// The logger takes the image whole before it answers; a cable pulled during the answer
// leaves it written, one pulled earlier leaves it as it was.
TEST_P(MemoTransfer, ACablePulledDuringTheWriteLeavesNoHalfImage) {
    attach(GetParam());
    setLoggerMemo(NeverWritten());
    failReplies(Cmd::MemoSet, true);

    // Unlike a dropped reply, the pulled cable gives the plain error without the added line about
    // the image having perhaps been taken.
    EXPECT_FALSE(WriteMemoImage(conn, Purpose::Voltage, Pattern()));
    EXPECT_EQ(shown(), QStringList{Warn(kSettingsReadError)});
    const MemoImage after = loggerMemo();
    // Either whole image is accepted, as the test does not fix the moment of the pull; a mixture
    // of the two fails.
    EXPECT_TRUE(after == NeverWritten() || after == Pattern());
    // Shows that the planned fault really happened, so the failure above is not put down to the
    // cable by mistake.
    EXPECT_TRUE(emu->cablePulled());
}

TEST_P(MemoTransfer, TheMoisturePurposeNeedsAnHxl30M) {
    // An HXL-30 that answers both command sets, so over the serial link the refusal rests on the
    // model and not on an unanswered command.
    auto cfg = emulator::LoggerConfig::hxl30();
    cfg.commandSets = emulator::CommandSets::Both;
    attach(GetParam(), cfg);
    setLoggerMemo(Pattern());

    EXPECT_FALSE(ReadMemoImage(conn, Purpose::Moisture));
    EXPECT_FALSE(WriteMemoImage(conn, Purpose::Moisture, NeverWritten()));
    const auto voltage = ReadMemoImage(conn, Purpose::Voltage);
    if (GetParam() == Link::Usb) {
        // Over USB only an HXL-30M answers at all.
        EXPECT_FALSE(voltage);
        // Three calls, three identical messages: the two moisture calls and the voltage read each
        // fail on their own.
        EXPECT_EQ(shown(), QStringList(3, Warn(kCommunicationError)));
    } else {
        ASSERT_TRUE(voltage);
        EXPECT_EQ(*voltage, Pattern());
        // Only the two moisture calls complain; the voltage read succeeds without a message.
        EXPECT_EQ(shown(), QStringList(2, Warn(kNoMoistureFunction)));
    }
    // The refused write carried a different image, so an unchanged memo and a MemoSet count of
    // zero together show that it was stopped before sending.
    EXPECT_EQ(loggerMemo(), Pattern());
    EXPECT_EQ(count(Cmd::MemoSet), 0u);
}

// attach() is not called, so the map still lacks the USB entry that SetUp() removed, and the read
// and the write each report the same error.
TEST_F(EmulatedLoggerTest, NoUsbLoggerIsACommunicationError) {
    settings::write(settings::kComKind, device::kKindUsb);
    conn.InitialUpdate();
    EXPECT_FALSE(ReadMemoImage(conn, Purpose::Voltage));
    EXPECT_FALSE(WriteMemoImage(conn, Purpose::Voltage, Pattern()));
    EXPECT_EQ(shown(), QStringList(2, Warn(kCommunicationError)));
}

// ---- the serial identification order ----

struct OrderCase {
    const char* name;
    emulator::CommandSets sets;
    Purpose purpose;
};

// Takes its parameter through WithParamInterface because the shared fixture has none; the link is
// always serial here.
class SerialOrder : public EmulatedLoggerTest, public ::testing::WithParamInterface<OrderCase> {};

// "HardWare"/"select" keeps the command set the logger answered, so the next transfer
// asks the older set first.
TEST_P(SerialOrder, TheAnsweredSetIsStoredForTheNextTransfer) {
    const OrderCase& c = GetParam();
    auto cfg = emulator::LoggerConfig::hxl30m();
    cfg.commandSets = c.sets;
    attach(Link::Serial, cfg);
    setLoggerMemo(Pattern());
    // Starts from 1, the newer set first. An older logger must therefore turn the setting to 0,
    // while a newer one leaves it at 1.
    settings::write(settings::kHardWareSelect, 1);

    ASSERT_TRUE(ReadMemoImage(conn, c.purpose));
    const int expected = c.sets == emulator::CommandSets::Older ? 0 : 1;
    EXPECT_EQ(settings::read(settings::kHardWareSelect), expected);
    // Taken after the read, whose search may probe the family bytes, so the comparison below
    // concerns the write alone.
    const unsigned familyProbes = count(Cmd::FamilyBytes);
    EXPECT_TRUE(WriteMemoImage(conn, c.purpose, Pattern()));
    // Older first: the machine code answers, the newer set is not asked again.
    if (expected == 0) {
        EXPECT_EQ(count(Cmd::FamilyBytes), familyProbes);
    }
    EXPECT_EQ(shown(), QStringList{Info(kCommunicationSucceeded)});
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialOrder,
                         ::testing::Values(OrderCase{"OlderSetVoltage", emulator::CommandSets::Older, Purpose::Voltage},
                                           OrderCase{"OlderSetMoisture", emulator::CommandSets::Older, Purpose::Moisture},
                                           OrderCase{"NewerSetMoisture", emulator::CommandSets::Newer, Purpose::Moisture}),
                         [](const auto& info) { return std::string(info.param.name); });

// The test stores 2, which is neither of the orders 0 and 1. Both calls return failure with no
// message, unlike other failures here, so a caller has only the return value to go by.
TEST_F(EmulatedLoggerTest, AnUnknownIdentificationOrderFailsSilently) {
    attach(Link::Serial);
    settings::write(settings::kHardWareSelect, 2);

    EXPECT_FALSE(ReadMemoImage(conn, Purpose::Voltage));
    EXPECT_FALSE(WriteMemoImage(conn, Purpose::Moisture, Pattern()));
    EXPECT_TRUE(shown().isEmpty());
    // No frame reached the logger: the setting is turned down before anything is sent.
    EXPECT_EQ(emu->stats().framesReceived, 0u);
    // The unknown value is kept, not replaced by a default.
    EXPECT_EQ(settings::read(settings::kHardWareSelect), 2);
    EXPECT_EQ(loggerMemo(), NeverWritten());
}

// COM1 is still in the map but its path does not exist, so opening the port fails; the text is the
// connection's own and not one of the memo messages.
TEST_F(EmulatedLoggerTest, NoSerialLoggerIsNotConnected) {
    settings::write(settings::kComKind, device::kKindRs232c);
    conn.InitialUpdate();
    EXPECT_FALSE(ReadMemoImage(conn, Purpose::Voltage));
    EXPECT_EQ(shown(), QStringList{Warn(device::kNotConnectedText)});
}

}  // namespace
