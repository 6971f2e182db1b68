// SPDX-License-Identifier: GPL-3.0-or-later
// The Download page's status texts of a settings header, and the date and time texts.
#include "engine/download/header_texts.h"

#include "engine/device/code_tables.h"
#include "engine/device/local_time_zone.h"
#include "engine/device/start_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using download::ComposeHeaderTexts;
using download::HeaderTexts;
using download::StartFieldDisplayText;
using download::TimeDisplayText;

// The header under test is a raw byte buffer that the fixture fills and the tests then alter.
// ComposeHeaderTexts gets a mutable view of it, because besides returning texts it can write a
// worked-out start into the start field. So the tests look both at the returned texts and, through
// fieldText(), at what the bytes hold afterwards.
class HeaderTextsTest : public ::testing::Test {
protected:
    HeaderTextsTest() {
        // A one-time voltage recording of an HXL-30M with a known start.
        h().setInterval(60);
        h().setDataKind('V');
        h().setSeriesCode('X');
        h().setRecordingMode(device::kOneTime);
        h().setStartMethod(device::kImmediateStart);
        h().setGroupName("PLANT-A");
        h().setUnitName("UNIT-01");
        h().setRecordedBytes(4000);
        h().setTransferBytes(4000);
        setDigits("20080205090503");
    }
    // The view is a temporary over bytes_, so a setter called on it changes the buffer itself, and
    // begin() and end() taken from two separate calls still bound the same field.
    device::MutableHeaderView h() { return device::MutableHeaderView(bytes_); }
    // The field is cleared first so that the bytes behind the copied digits are zero and nothing
    // of an earlier start survives. The length is not checked: the digits must fit the field.
    void setDigits(const char* digits) {
        std::fill(h().startField().begin(), h().startField().end(), 0);
        std::memcpy(h().startField().data(), digits, std::strlen(digits));
    }
    void emptyField() { std::fill(h().startField().begin(), h().startField().end(), 0); }
    // Reads the 14 digit bytes straight from the buffer, with no reliance on a terminator, so an
    // empty field comes back as 14 zero characters rather than an empty string.
    std::string fieldText() const {
        return std::string(reinterpret_cast<const char*>(bytes_.data() + loggerlink::hdr::kStartTime), 14);
    }
    // A call may rewrite the start field, so a second call in the same test sees what the first
    // one left there.
    HeaderTexts texts(int dateFormat = 0) { return ComposeHeaderTexts(h(), dateFormat, clock_); }

    // Must stay declared before clock_: members are initialised in declaration order, and Local()
    // needs the zone in force to turn 09:13:27 into the right moment.
    LocalTimeZone zone_{kCentralEurope};
    platform::TestClock clock_{Local(2024, 5, 17, 9, 13, 27)};
    std::array<std::uint8_t, loggerlink::hdr::kSize> bytes_{};
};

TEST_F(HeaderTextsTest, ShowsWhatTheHeaderHolds) {
    h().setBatteryCounter(5'045'761);
    HeaderTexts expected;
    expected.groupName = "PLANT-A";
    expected.unitName = "UNIT-01";
    expected.startingMethod = "Immediate Start";
    expected.recordingMode = "One Time";
    expected.startDateTime = "02/05/2008 09:05'03";
    expected.interval = " 1 min.";
    expected.measuringMode = " V (Instantaneous Value)";
    expected.battery = " 20%";
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(fieldText(), "20080205090503");  // a start it has is left alone
}

// Only the pulse counts 'H' and 'L' bring a label and a total; for the other kinds the same header
// value must leave both empty. 0x01020304 has four different bytes, so a mix-up among the
// scattered offsets would change 16909060. 0x7FFFFFFF is the largest total shown; with bit 31 set
// the text is "0".
TEST_F(HeaderTextsTest, MeasuringModeAndPulseTotalByDataKind) {
    struct Case {
        std::uint8_t kind;
        std::uint32_t value;  // offsets 38, 61, 62
        const char* mode;
        const char* label;
        const char* total;
    };
    for (const Case& c : {
             Case{'V', 1234, " V (Instantaneous Value)", "", ""},
             Case{'v', 0, " V (Average Value)", "", ""},
             Case{'H', 0x01020304, "Pulse(Rising)", "Total Number of Pulses", "16909060"},
             Case{'L', 0x7FFFFFFF, "Pulse(Falling)", "Total Number of Pulses", "2147483647"},
             Case{'H', 0x80000000, "Pulse(Rising)", "Total Number of Pulses", "0"},  // bit 31 set
             Case{'L', 0xFFFFFFFF, "Pulse(Falling)", "Total Number of Pulses", "0"},
             Case{'W', 0xFFFA4340, "% (Moisture)", "", ""},
             Case{'w', 0, "% (Moisture)", "", ""},
             Case{'E', 5, "Pulse(Event)", "", ""},
             Case{'?', 5, "??", "", ""},
             Case{0, 0, "??", "", ""},
         }) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character,
        // which is unreadable for kind 0.
        SCOPED_TRACE(static_cast<int>(c.kind));
        h().setDataKind(c.kind);
        h().setTotalOrOffset(c.value);
        const HeaderTexts t = texts();
        EXPECT_EQ(t.measuringMode, c.mode);
        EXPECT_EQ(t.pulseLabel, c.label);
        EXPECT_EQ(t.pulseTotal, c.total);
    }
}

TEST_F(HeaderTextsTest, IntervalText) {
    struct Case {
        std::uint8_t kind;
        std::uint16_t interval;
        const char* text;
    };
    for (const Case& c : {Case{'V', 1, " 1 sec."}, Case{'H', 3600, "60 min."}, Case{'V', 7, "????"},
                          Case{'V', 0, "????"}, Case{'E', 60, "---"}, Case{'E', 7, "---"}}) {
        SCOPED_TRACE(c.interval);
        h().setDataKind(c.kind);
        h().setInterval(c.interval);
        EXPECT_EQ(texts().interval, c.text);
    }
}

// The series is checked before the codes: 'A' and the lower-case 'x' give "Unknown" even with
// codes that are valid elsewhere, while 'Y' is a known series whose codes 3 and 1 have no text.
TEST_F(HeaderTextsTest, StartMethodAndRecordingModeOnlyForKnownSeries) {
    struct Case {
        std::uint8_t series, method, mode;
        const char* methodText;
        const char* modeText;
    };
    for (const Case& c : {
             Case{'S', 0, 0, "Immediate Start", "Endless"},
             Case{'T', 1, 0x80, "Programmed Start", "One Time"},
             Case{'Z', 2, 0, "Manual Start", "Endless"},
             Case{'Y', 3, 1, "Unknown", "Unknown"},
             Case{'A', 0, 0, "Unknown", "Unknown"},
             Case{'x', 1, 0x80, "Unknown", "Unknown"},
         }) {
        SCOPED_TRACE(c.series);
        h().setSeriesCode(c.series);
        h().setStartMethod(c.method);
        h().setRecordingMode(c.mode);
        const HeaderTexts t = texts();
        EXPECT_EQ(t.startingMethod, c.methodText);
        EXPECT_EQ(t.recordingMode, c.modeText);
    }
}

TEST_F(HeaderTextsTest, StartOfAFilledEndlessMemoryOrAnEmptyFieldIsWorkedOutAndWritten) {
    // The newest value was taken 30 s ago; 100 values in the transfer, 60 s apart.
    h().setTransferBytes(200);
    // The start is counted back from the clock: 200 bytes are 100 values, so the first lies 99
    // intervals before the newest, 99 * 60 + 30 = 5970 s ago, at 07:33:57. For the pulse counts
    // 'H' and 'L' it is one interval earlier, 07:32:57. The count comes from the transfer bytes,
    // not from the recorded bytes, which only tell whether the memory is full.
    h().setElapsedSeconds(30);
    const std::time_t now = clock_.now();
    struct Case {
        const char* name;
        std::uint8_t kind, mode;
        std::uint16_t recorded;
        bool emptyField;
        std::time_t start;
    };
    for (const Case& c : {
             Case{"endless full V", 'V', device::kEndless, 32000, false, now - 99 * 60 - 30},
             Case{"endless full H", 'H', device::kEndless, 32000, false, now - 99 * 60 - 30 - 60},
             Case{"endless odd count", 'V', device::kEndless, 32001, false, now - 99 * 60 - 30},
             Case{"empty one time", 'W', device::kOneTime, 4000, true, now - 99 * 60 - 30},
             Case{"empty endless L", 'L', device::kEndless, 200, true, now - 99 * 60 - 30 - 60},
         }) {
        SCOPED_TRACE(c.name);
        h().setDataKind(c.kind);
        h().setRecordingMode(c.mode);
        h().setRecordedBytes(c.recorded);
        for (int format : {0, 1, 2}) {
            SCOPED_TRACE(format);
            // Has to be redone for each format, since the previous call wrote digits into the
            // field. Without it, the empty one-time case would find a start there on the second
            // pass and no longer work one out.
            if (c.emptyField) emptyField(); else setDigits("20080205090503");
            EXPECT_EQ(texts(format).startDateTime, TimeDisplayText(c.start, format));
            EXPECT_EQ(fieldText(), *device::DigitFormText(static_cast<std::int32_t>(c.start)));
            // The byte behind the 14 digits stays zero, so the written start is also terminated.
            EXPECT_EQ(h().startField()[14], 0);
        }
    }
}

TEST_F(HeaderTextsTest, FieldIsShownAsItStandsOtherwise) {
    h().setTransferBytes(200);
    // Endless but not full, and one time full: the field's own start.
    for (auto [mode, recorded] : {std::pair{device::kEndless, 31998}, std::pair{device::kOneTime, 32000}}) {
        // 31998 is one two-byte value short of the 32000 that count as full, and the one-time case
        // shows that a full memory alone does not replace the start.
        h().setRecordingMode(mode);
        h().setRecordedBytes(static_cast<std::uint16_t>(recorded));
        EXPECT_EQ(texts(2).startDateTime, "2008/02/05 09:05'03");
        EXPECT_EQ(fieldText(), "20080205090503");
    }
    // An event log shows its field even when empty, and never gets a start written.
    h().setDataKind('E');
    // The header is still one-time here, so with another kind, as in the 'W' case above, this
    // empty field would be filled in.
    emptyField();
    // A fixed text for an empty field, not time 0 converted: in this zone that would be 01:00.
    EXPECT_EQ(texts(0).startDateTime, "01/01/1970 18: 0' 0");
    EXPECT_EQ(texts(2).startDateTime, "1970/01/01 18: 0' 0");
    EXPECT_EQ(h().startField()[0], 0);
}

TEST(HeaderTimeTexts, TimeDisplayPadsWithBlanksInEachDateFormat) {
    LocalTimeZone zone(kCentralEurope);
    const std::time_t t = Local(2008, 2, 5, 9, 5, 3);
    EXPECT_EQ(TimeDisplayText(t, 0), " 2/ 5/2008  9: 5' 3");
    EXPECT_EQ(TimeDisplayText(t, 1), " 5/ 2/2008  9: 5' 3");
    EXPECT_EQ(TimeDisplayText(t, 2), "2008/ 2/ 5  9: 5' 3");
    // Any format other than 0 and 1, even a negative one, puts the year first.
    EXPECT_EQ(TimeDisplayText(t, -1), "2008/ 2/ 5  9: 5' 3");
    EXPECT_EQ(TimeDisplayText(Local(2024, 12, 31, 23, 59, 58), 0), "12/31/2024 23:59'58");
}

TEST(HeaderTimeTexts, StartFieldDisplayOfEachForm) {
    LocalTimeZone zone(kCentralEurope);
    std::array<std::uint8_t, 16> field{};
    // Captures the field by reference, so each call shows the bytes as they stand at that moment.
    auto show = [&](int format) { return StartFieldDisplayText(field, format); };

    EXPECT_EQ(show(0), "01/01/1970 18: 0' 0");
    EXPECT_EQ(show(1), "01/01/1970 18: 0' 0");
    EXPECT_EQ(show(2), "1970/01/01 18: 0' 0");
    EXPECT_EQ(show(7), "1970/01/01 18: 0' 0");

    // Summer time: the stored value is shown in local time, zero-padded.
    const auto value = device::MakeTimeField(static_cast<std::int32_t>(Local(2024, 5, 7, 8, 3, 9)));
    std::copy(value.begin(), value.end(), field.begin());
    EXPECT_EQ(show(0), "05/07/2024 08:03'09");
    EXPECT_EQ(show(1), "07/05/2024 08:03'09");
    EXPECT_EQ(show(2), "2024/05/07 08:03'09");

    // Digits are rearranged, not read as a time: even an impossible date shows as it is.
    field.fill(0);
    std::memcpy(field.data(), "20080205090503", 14);
    EXPECT_EQ(show(0), "02/05/2008 09:05'03");
    EXPECT_EQ(show(1), "05/02/2008 09:05'03");
    EXPECT_EQ(show(2), "2008/02/05 09:05'03");
    std::memcpy(field.data(), "20081399256199", 14);
    // Month 13, day 99 and 25:61'99 pass through unchanged; a conversion to a time and back would
    // have normalised or refused them.
    EXPECT_EQ(show(1), "99/13/2008 25:61'99");
    // A zero byte ends the text as in a zero-terminated buffer.
    field[9] = 0;
    // Byte 9 is the second digit of the hour, so only "2" is left of it. The separators that would
    // follow are dropped too, although the later digits are still in the buffer.
    EXPECT_EQ(show(2), "2008/13/99 2");
}

}  // namespace
