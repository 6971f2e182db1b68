// SPDX-License-Identifier: GPL-3.0-or-later
// The moisture probe equation: defaults, text, adjustments and the reading fields as pure
// functions; reading and sending it through the memo of emulated loggers on both links.
#include "engine/calibration/moisture_probe.h"

#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

namespace calibration {
// Has to be in the namespace of Equation, where argument-dependent lookup finds it; otherwise
// GoogleTest prints the bytes of the struct.
void PrintTo(const Equation& e, std::ostream* os) { *os << e.slope << " X + " << e.offset; }
}  // namespace calibration

using namespace calibration;
using loggerlink::Cmd;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ---- pure ----

TEST(MoistureEquation, ProbeDefaultsAndText) {
    // The defaults are compared with ==, so they must be exactly these doubles and not merely
    // close to them.
    EXPECT_EQ(ProbeDefaults(Probe::Ec10), (Equation{0.0936, -37.6}));
    EXPECT_EQ(ProbeDefaults(Probe::Ec20), (Equation{0.0695, -29.0}));
    const struct {
        Equation e;
        const char* text;
    } cases[] = {
        {ProbeDefaults(Probe::Ec10), "Y = 0.0936 X - 37.6000"},
        {ProbeDefaults(Probe::Ec20), "Y = 0.0695 X - 29.0000"},
        {{0.05, 2.5}, "Y = 0.0500 X + 2.5000"},
        {{0.0936, -32.6}, "Y = 0.0936 X - 32.6000"},
        {{0, 0}, ""},
        {{0, 1.0}, "Y = 0.0000 X + 1.0000"},  // only both zero is empty
        {{1.5, 0}, "Y = 1.5000 X + 0.0000"},
        {{12.25, -100}, "Y = 12.2500 X - 100.0000"},
    };
    // The sign of the offset becomes the operator and the number follows without one: -37.6 gives
    // "- 37.6000". Both numbers have four decimals, the resolution of the moisture fields.
    for (const auto& c : cases) EXPECT_EQ(EquationText(c.e), QString::fromLatin1(c.text)) << c.text;
}

// A point is a current reading followed by the wanted one. One point moves the offset by their
// difference: 20 to 25 turns -37.6 into -32.6, and 62.9 to 0 gives -100.5, which is refused, while
// exactly 100 or -100 passes. Two points scale the slope by the ratio of the differences: (36 -
// 12) / (30 - 10) = 1.2. The 1e308 case overflows to infinity in both differences and must be
// refused rather than yield a NaN offset.
TEST(MoistureEquation, Adjustments) {
    const Equation ec10 = ProbeDefaults(Probe::Ec10);
    using M = AdjustmentMode;
    const QString exceeds = QString::fromUtf8(kOffsetExceedsText);
    const QString same = QString::fromUtf8(kSamePointsText);
    const QString flat = QString::fromUtf8(kZeroSlopeText);
    const struct {
        const char* name;
        Equation from;
        M mode;
        AdjustmentPoints p;
        std::optional<Equation> to;  // nullopt: refused with `refusal`
        QString refusal;
    } cases[] = {
        {"1-point moves the offset", ec10, M::OnePoint, {20, 25, 0, 0}, Equation{0.0936, -32.6}, {}},
        {"1-point ignores point 2", ec10, M::OnePoint, {20, 25, 7, 7}, Equation{0.0936, -32.6}, {}},
        {"1-point to -100.5", ec10, M::OnePoint, {62.9, 0, 0, 0}, std::nullopt, exceeds},
        {"1-point to exactly +100", {0.05, 0}, M::OnePoint, {0, 100, 0, 0}, Equation{0.05, 100}, {}},
        {"1-point to exactly -100", {0.05, 0}, M::OnePoint, {100, 0, 0, 0}, Equation{0.05, -100}, {}},
        {"2-point", ec10, M::TwoPoint, {10, 12, 30, 36}, Equation{1.2 * 0.0936, (12 - 1.2 * 10) - 37.6}, {}},
        {"2-point can make the slope negative", {0.05, 0}, M::TwoPoint, {0, 10, 10, 0}, Equation{-0.05, 10}, {}},
        {"2-point at one current reading", ec10, M::TwoPoint, {20, 25, 20, 30}, std::nullopt, same},
        {"equal points: the current readings first", ec10, M::TwoPoint, {20, 25, 20, 25}, std::nullopt, same},
        {"2-point without a slope", ec10, M::TwoPoint, {20, 25, 30, 25}, std::nullopt, flat},
        {"2-point offset beyond 100", {0.05, 0}, M::TwoPoint, {0, 150, 10, 160}, std::nullopt, exceeds},
        {"2-point overflow is no offset", ec10, M::TwoPoint, {-1e308, -1e308, 1e308, 1e308}, std::nullopt, exceeds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AdjustmentResult r = AdjustEquation(c.from, c.mode, c.p);
        // A refusal carries a text and no equation, a success an equation and no text; leaving
        // here keeps the checks below from dereferencing an empty optional.
        if (!c.to) {
            EXPECT_FALSE(r.equation);
            EXPECT_EQ(r.refusal, c.refusal);
            continue;
        }
        ASSERT_TRUE(r.equation) << r.refusal.toStdString();
        EXPECT_DOUBLE_EQ(r.equation->slope, c.to->slope);
        // Sums such as -37.6 + 5 carry rounding errors, hence a tolerance far below the 0.0001
        // that the field can hold.
        EXPECT_NEAR(r.equation->offset, c.to->offset, 1e-12);
        EXPECT_TRUE(r.refusal.isEmpty());
    }
}

// The largest field, 65535, stands for 6.5535. Values that truncation would bring into range are
// refused all the same: -1e-9 would become 0 and 6.55351 would become 65535. NaN and infinity do
// not fit either.
TEST(MoistureEquation, SlopeFitsItsUnsigned16BitField) {
    const struct {
        double slope;
        bool fits;
    } cases[] = {{0, true}, {0.0936, true}, {6.5535, true}, {-0.0001, false}, {-1e-9, false},
                 {6.5536, false}, {6.55351, false}, {100, false}, {kNaN, false}, {kInf, false}};
    for (const auto& c : cases) EXPECT_EQ(SlopeFitsField(c.slope), c.fits) << c.slope;
}

TEST(MoistureEquation, ReadingFields) {
    const struct {
        double value;
        const char* text;
    } shown[] = {{0, "0"}, {-0.0, "0"}, {20, "20"}, {-32.6, "-32.6"}, {1.0 / 3, "0.333333333333333"},
                 {123456789012345678.0, "1.23456789012346e+17"}, {0.0001, "0.0001"}};
    // At most 15 significant digits without trailing zeros, and an exponent once the number is too
    // long for that. Negative zero appears as a plain "0".
    for (const auto& c : shown) EXPECT_EQ(ReadingText(c.value), QString::fromLatin1(c.text)) << c.value;

    const struct {
        const char* text;
        std::optional<double> value;
    } parsed[] = {{"25", 25.0},    {" -3.5 ", -3.5},     {"1e2", 100.0},      {"+.5", 0.5},
                  {"", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt}, {"1,5", std::nullopt},
                  {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}};
    // Blanks around the number are accepted, but the whole text must be a finite number with a
    // decimal point: "12a", "1,5", "inf" and the overflowing "1e999" give no value.
    for (const auto& c : parsed) EXPECT_EQ(ParseReading(QString::fromLatin1(c.text)), c.value) << c.text;
    // A number of up to 15 digits reads back as shown.
    for (double v : {-32.6, 0.0936, 1e-7, 123456.789012345})
        EXPECT_EQ(ParseReading(ReadingText(v)), std::optional<double>(v)) << v;
}

// Fills all bytes with rest and then writes the moisture fields over the first six, so the voltage
// fields also hold rest.
MemoImage Image(std::uint16_t slope, std::int32_t offset, std::uint8_t rest) {
    MemoImage m;
    m.fill(rest);
    loggerlink::putU16(m.data(), slope);
    loggerlink::putU32(m.data() + 2, static_cast<std::uint32_t>(offset));
    return m;
}

TEST(MoistureEquation, ImageToSendChangesOnlyTheMoistureFields) {
    MemoImage read = Image(695, -290000, 0);
    // Multiples of 7 taken modulo 256 do not repeat over these 58 bytes, so a shifted copy would
    // show.
    for (std::size_t i = 6; i < read.size(); ++i) read[i] = static_cast<std::uint8_t>(i * 7);
    const MemoImage sent = MoistureImageToSend(read, {0.0936, -32.6});
    EXPECT_EQ(loggerlink::getU16(sent.data()), 936);
    EXPECT_EQ(static_cast<std::int32_t>(loggerlink::getU32(sent.data() + 2)), -326000);
    // The voltage fields start at byte 6, so this covers them and all that follows.
    EXPECT_TRUE(std::equal(read.begin() + 6, read.end(), sent.begin() + 6));

    // A never-written equation changed in its offset only: the slope is stored too, not
    // left as 0xFF bytes beside the new offset.
    const MemoImage blank = Image(0xFFFF, -1, 0xFF);
    const MemoImage moved = MoistureImageToSend(blank, {DecodeMemo(blank, Purpose::Moisture).slope, -30.0});
    // The default slope 0.0936 has to be written as 936. Were the slope bytes left at 0xFF, the
    // new offset would end the never-written state and the slope would read as 6.5535.
    EXPECT_EQ(DecodeMemo(moved, Purpose::Moisture), (Equation{0.0936, -30.0}));

    // Whatever the logger holds, reading it and sending it unchanged gives the same bytes.
    for (std::int32_t field = 0; field <= 0xFFFF; ++field) {
        // The offset runs from -1000000 to 1031585 as the slope field goes from 0 to 65535, so
        // both signs occur, and at slope 0xFFFF it is not -1, so the default rule stays out of it.
        const MemoImage m = Image(static_cast<std::uint16_t>(field), field * 31 - 1'000'000, 0x5A);
        ASSERT_EQ(MoistureImageToSend(m, DecodeMemo(m, Purpose::Moisture)), m) << field;
    }
}

// ---- against emulated loggers ----

enum class Link { Serial, Usb };
void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Usb ? "USB" : "serial"); }

// Runs each test on both links. attach() reads the link from GetParam(), and the helpers that use
// emu need it to have run first.
class MoistureTransfer : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        // Placeholders until attach() registers the emulator: a serial path that cannot be opened
        // and no USB entry.
        map.add("COM1", "/nonexistent/ttyCOM1");
        map.remove("USB");
        settings::write(settings::kComportNumber, 1);
        settings::write(settings::kBaudSelect, 9600);
    }

    // Takes a whole configuration so that a test can choose the model or plan faults before the
    // emulator starts. The usb flag is overwritten here, so the link cannot disagree with
    // GetParam().
    emulator::PtyEmulator& attach(emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        const bool usb = GetParam() == Link::Usb;
        cfg.usb = usb;
        cfg.memoWrite = std::chrono::milliseconds(0);
        emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        EXPECT_TRUE(emu->start()) << emu->error();
        EXPECT_TRUE(emu->registerAs(map, usb ? "USB" : "COM1"));
        settings::write(settings::kComKind, usb ? device::kKindUsb : device::kKindRs232c);
        conn.InitialUpdate();
        return *emu;
    }
    // Reads the emulator's memory directly, which makes it an independent check on what the
    // transfer functions return.
    MemoImage memo() { return emu->withLogger([](auto& l) { return l.memo(); }); }
    void setMemo(const MemoImage& m) { emu->withLogger([&](auto& l) { l.setMemo(m); }); }
    unsigned count(Cmd cmd) { return emu->withLogger([cmd](auto& l) { return l.requestCount(cmd); }); }

    // The order of the members is needed: the scoped settings surround everything, map is used to
    // build com and usb, and conn is built from those two.
    ScopedConfig scoped;
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    platform::ScopedScriptedMessages messages;
    std::unique_ptr<emulator::PtyEmulator> emu;
    ZKRCom com{map};
    ZKRUSB usb{map};
    device::Connection conn{com, usb};
};

INSTANTIATE_TEST_SUITE_P(Links, MoistureTransfer, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return info.param == Link::Usb ? "Usb" : "Serial"; });

const QString kDone = QString::fromLatin1(kCommunicationSucceeded);

// Separates two states that could be confused: never written gives the Ec10 default, while stored
// zeros are a real equation of 0 and 0 with an empty text.
TEST_P(MoistureTransfer, NeverWrittenAndZeroEquations) {
    attach();
    std::optional<MoistureSettings> got = GetMoistureEquation(conn);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->equation, ProbeDefaults(Probe::Ec10));
    // The image is handed over as the logger holds it, still 0xFF, although the equation beside it
    // already shows the default.
    EXPECT_EQ(got->image, memo());
    EXPECT_EQ(EquationText(got->equation), QStringLiteral("Y = 0.0936 X - 37.6000"));

    setMemo(Image(0, 0, 0xFF));
    got = GetMoistureEquation(conn);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->equation, (Equation{0, 0}));
    EXPECT_TRUE(EquationText(got->equation).isEmpty());
    EXPECT_EQ(count(Cmd::MemoSet), 0u);  // reading writes nothing
}

// The voltage adjustment and the bytes that are not ours survive a moisture send byte for
// byte, whether the adjustment was stored or never written.
TEST_P(MoistureTransfer, SendingTheEquationKeepsEverythingElse) {
    attach();
    MemoImage stored = Image(936, -376000, 0);
    loggerlink::putU16(stored.data() + 6, 1250);
    loggerlink::putU32(stored.data() + 8, static_cast<std::uint32_t>(-1500000));
    // Bytes 12 to 63 get 0xAC to 0xDF, all different, so a lost or moved byte is noticed.
    for (std::size_t i = 12; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(0xA0 + i);
    MemoImage blankVoltage = stored;
    // Clears just the six voltage bytes to never written and keeps the rest.
    std::fill(blankVoltage.begin() + 6, blankVoltage.begin() + 12, 0xFF);

    for (const MemoImage& before : {stored, blankVoltage}) {
        setMemo(before);
        // The list keeps growing otherwise, and the second round would find the first round's
        // message as well.
        messages.clear();
        const std::optional<MoistureSettings> got = GetMoistureEquation(conn);
        ASSERT_TRUE(got);
        const std::optional<MemoImage> sent = SendMoistureEquation(conn, got->image, ProbeDefaults(Probe::Ec20));
        ASSERT_TRUE(sent);
        const MemoImage after = memo();
        // The returned image is the one the logger now holds, so a caller can take it as the base
        // of the next send.
        EXPECT_EQ(*sent, after);
        EXPECT_EQ(loggerlink::getU16(after.data()), 695);
        EXPECT_EQ(static_cast<std::int32_t>(loggerlink::getU32(after.data() + 2)), -290000);
        // Compares the raw bytes, since a never-written voltage and a stored 1.0 and 0.0 decode
        // alike and the decoded check below could not tell them apart.
        EXPECT_TRUE(std::equal(before.begin() + 6, before.end(), after.begin() + 6));
        EXPECT_EQ(DecodeMemo(after, Purpose::Voltage), DecodeMemo(before, Purpose::Voltage));
        EXPECT_EQ(messages.texts(), QStringList{kDone});
    }
}

// The predecessor (model class 3) has no moisture function: nothing is read or written.
TEST_P(MoistureTransfer, AnHxl30IsRefused) {
    attach(emulator::LoggerConfig::hxl30());
    const MemoImage before = Image(936, -376000, 0x11);
    setMemo(before);
    EXPECT_FALSE(GetMoistureEquation(conn));
    EXPECT_FALSE(SendMoistureEquation(conn, before, ProbeDefaults(Probe::Ec20)));
    EXPECT_EQ(count(Cmd::MemoGet), 0u);
    EXPECT_EQ(count(Cmd::MemoSet), 0u);
    EXPECT_EQ(memo(), before);
    // Over USB the identification already finds no HXL-30M; over serial the model check says why.
    const QString expected = GetParam() == Link::Usb ? QStringLiteral("Communication error.")
                                                     : QStringLiteral("The device you are using does not contain the "
                                                                      "moisture recording function.\nThis function "
                                                                      "can be used only with the HXL-30M.");
    // One message for each of the two calls.
    EXPECT_EQ(messages.texts(), (QStringList{expected, expected}));
}

TEST_P(MoistureTransfer, ASlopeOutsideItsFieldIsNeverSent) {
    attach();
    const std::optional<MoistureSettings> got = GetMoistureEquation(conn);
    ASSERT_TRUE(got);
    for (double slope : {-0.0001, 6.5536, 10.0}) {
        messages.clear();
        // Scaled by 10000 these slopes are -1, 65536 and 100000, which a 16-bit field would wrap
        // to 65535, 0 and 34464; the refusal comes before anything is sent.
        EXPECT_FALSE(SendMoistureEquation(conn, got->image, {slope, -20}));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kSlopeOutOfRangeText)}) << slope;
    }
    // Also shows that the read at the start wrote nothing.
    EXPECT_EQ(count(Cmd::MemoSet), 0u);
    EXPECT_EQ(memo(), got->image);

    // The field's ends are sent.
    for (auto [slope, field] : {std::pair{0.0, 0}, std::pair{6.5535, 65535}}) {
        ASSERT_TRUE(SendMoistureEquation(conn, got->image, {slope, -20})) << slope;
        EXPECT_EQ(loggerlink::getU16(memo().data()), field);
    }
}

// A write the logger never confirms.
TEST_P(MoistureTransfer, AFailedWriteSaysSo) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    // Planned in the configuration and limited to MemoSet, so the read that supplies the image
    // still succeeds.
    cfg.faults.dropFrameEvery = 1;
    cfg.faults.only = {Cmd::MemoSet};
    attach(cfg);
    const std::optional<MoistureSettings> got = GetMoistureEquation(conn);
    ASSERT_TRUE(got);
    messages.clear();
    EXPECT_FALSE(SendMoistureEquation(conn, got->image, ProbeDefaults(Probe::Ec20)));
    // The error is followed by the moisture note, because a lost reply leaves open whether the
    // logger stored the image.
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(kSettingsReadError) + u'\n' +
                                            QString::fromLatin1(calibration::kMoistureMayHaveBeenTaken)});
}

}  // namespace
