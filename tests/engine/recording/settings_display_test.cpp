/*
 * Checks how the settings header read from a logger is turned into what the page shows, with no
 * link or emulator involved. The fixture keeps a 70-byte header in memory; a test changes it
 * through h(), and show() decodes it again with a fixed clock. Changes stay in place until the end
 * of a test, so the order of its steps matters. Limits are followed one step further, through
 * ApplyToOptions() into the recording options. Codes the program does not know must leave a value
 * empty, not pick a wrong one.
 */
#include "engine/recording/settings_display.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/device/local_time_zone.h"
#include "engine/device/start_time.h"

namespace {

class SettingsDisplayTest : public ::testing::Test {
protected:
    // Runs after the members are initialised, so the bytes not set here are zero and Local()
    // already works in the fixture's zone.
    SettingsDisplayTest() {
        // A recording as a logger holds it: One Time, 10 s, started at a stored time.
        h().setInterval(10);
        h().setDataKind('V');
        h().setRecordingMode(device::kOneTime);
        h().setStartMethod(device::kProgrammedStart);
        h().setGroupName("GROUP-8C");
        h().setUnitName("U1");
        h().setBatteryCounter(0);
        h().setPreheatCode(2);  // "2 sec."
        const auto field = device::MakeTimeField(static_cast<std::int32_t>(Local(2024, 5, 17, 8, 0, 0)));
        std::copy(field.begin(), field.end(), h().startField().begin());
    }
    // A fresh view over bytes_ on each call; writing through it changes the header that the next
    // show() reads.
    device::MutableHeaderView h() { return device::MutableHeaderView(bytes_); }
    recording::SettingsDisplay show(bool preheatCapable = true, bool change = false) {
        return recording::DisplayOfSettings(device::HeaderView(h()), preheatCapable, change, clock_);
    }
    void emptyStartField() { std::fill(h().startField().begin(), h().startField().end(), 0); }
    // Expected fields as plain numbers: tm counts years from 1900 and months from 0, and 08:00:00
    // becomes "8", "0", "0".
    static recording::StartFields fieldsOf(std::time_t t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        return {std::to_string(tm.tm_year + 1900), std::to_string(tm.tm_mon + 1), std::to_string(tm.tm_mday),
                std::to_string(tm.tm_hour),        std::to_string(tm.tm_min),     std::to_string(tm.tm_sec)};
    }
    static bool same(const recording::StartFields& a, const recording::StartFields& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second;
    }

    // Must stay ahead of clock_, whose initial value is computed with Local() in this zone.
    LocalTimeZone zone_{kCentralEurope};
    platform::TestClock clock_{Local(2024, 5, 17, 9, 13, 27)};
    std::array<std::uint8_t, 70> bytes_{};
};

TEST_F(SettingsDisplayTest, ShowsWhatTheHeaderHolds) {
    const recording::SettingsDisplay d = show();
    EXPECT_EQ(d.intervalIndex, 3);  // "10 sec."
    EXPECT_EQ(d.groupName, "GROUP-8C");
    EXPECT_EQ(d.unitName, "U1");
    ASSERT_TRUE(d.start);
    // Plain decimals without leading zeros, not the zero-padded default start.
    EXPECT_EQ(d.start->month, "5");
    EXPECT_EQ(d.start->hour, "8");
    EXPECT_EQ(d.start->minute, "0");
    // Compared with true and not just tested: for an optional, EXPECT_TRUE would also accept one
    // that holds false.
    EXPECT_EQ(d.programmedStart, true);
    EXPECT_FALSE(d.endless);
    EXPECT_EQ(d.measuringMode, 0);
    EXPECT_EQ(d.batteryText, "Exist");
    EXPECT_EQ(d.wirelessStartPermitted, 1);
    EXPECT_EQ(d.preheatIndex, 2);
    // The header allows preheat, but the change box is not ticked in this call.
    EXPECT_FALSE(d.preheatListEnabled);
    EXPECT_TRUE(d.intervalListEnabled);
}

// The start is worked back from the clock. For 'V', 32000 bytes are 16000 readings of two bytes,
// so the oldest lies 15999 intervals of 10 s plus the 7 s since the last one before now. 'H'
// counts one interval more, and 'E' only the elapsed seconds.
TEST_F(SettingsDisplayTest, OldestReadingForWrappedEndlessMemoryAndEmptyStartField) {
    const std::time_t now = clock_.now();
    struct Case {
        char kind;
        std::uint8_t recMode;
        // An emptied field is not refilled inside the loop, so rows that need the stored start
        // time must come before the rows that clear it.
        bool emptyField;
        std::uint16_t recordedBytes;
        std::uint32_t elapsed;
        std::time_t expected;
    } cases[] = {
        // Endless, memory full and wrapped (the lowest bit does not count).
        {'V', device::kEndless, false, 32000, 7, now - 10 * 15999 - 7},
        {'V', device::kEndless, false, 32001, 7, now - 10 * 15999 - 7},
        {'H', device::kEndless, false, 32000, 7, now - 10 * 16000 - 7},
        {'E', device::kEndless, false, 32000, 7, now - 7},
        // Empty field, nothing recorded yet: n - 1 = -1.
        {'V', device::kOneTime, true, 0, 4, now + 10 - 4},
        {'H', device::kOneTime, true, 0, 4, now - 4},
    };
    for (const Case& c : cases) {
        h().setDataKind(static_cast<std::uint8_t>(c.kind));
        h().setRecordingMode(c.recMode);
        h().setRecordedBytes(c.recordedBytes);
        h().setElapsedSeconds(c.elapsed);
        if (c.emptyField) emptyStartField();
        const recording::SettingsDisplay d = show();
        ASSERT_TRUE(d.start);
        // same() yields only true or false, so the kind and byte count are added to identify the
        // row.
        EXPECT_TRUE(same(*d.start, fieldsOf(c.expected))) << c.kind << " " << c.recordedBytes;
    }
    // One Time with a full memory keeps the recorded start.
    const auto field = device::MakeTimeField(static_cast<std::int32_t>(Local(2024, 5, 17, 8, 0, 0)));
    // The loop left the start field empty; it is filled again to show that a full memory alone
    // does not replace it.
    std::copy(field.begin(), field.end(), h().startField().begin());
    h().setDataKind('V');
    h().setRecordingMode(device::kOneTime);
    h().setRecordedBytes(32000);
    EXPECT_TRUE(same(*show().start, fieldsOf(Local(2024, 5, 17, 8, 0, 0))));
}

TEST_F(SettingsDisplayTest, StartMethodsRecordingModesAndUnknownCodes) {
    // The last pair is a code outside the known methods and expects an empty value, which is
    // different from false.
    const std::pair<std::uint8_t, std::optional<bool>> methods[] = {
        {device::kImmediateStart, false}, {device::kProgrammedStart, true}, {device::kManualStart, false}, {7, {}}};
    for (auto [code, programmed] : methods) {
        h().setStartMethod(code);
        EXPECT_EQ(show().programmedStart, programmed) << int(code);
    }
    h().setRecordingMode(0);
    EXPECT_TRUE(show().endless);
    // Only mode 0 is shown as endless here; an unknown mode counts as not endless.
    h().setRecordingMode(0x55);
    EXPECT_FALSE(show().endless);
    h().setInterval(7);  // not in the list: the selection stays
    EXPECT_FALSE(show().intervalIndex);
    h().setWirelessRestriction(1);
    // The header stores a restriction and the page a permission, so the value is inverted.
    EXPECT_EQ(show().wirelessStartPermitted, 0);
    h().setWirelessRestriction(9);
    EXPECT_FALSE(show().wirelessStartPermitted);
}

TEST_F(SettingsDisplayTest, LimitsAndTheEventKind) {
    recording::RecordingOptions options;
    // Voltage codes are millivolts offset by 16384: +1500 reads as 1.5 V and -2000 as -2.0 V.
    h().setUpperLimitCode(16384 + 1500);
    h().setLowerLimitCode(16384 - 2000);
    recording::ApplyToOptions(show(), options);
    EXPECT_EQ(options.limitsSet, 1);
    EXPECT_DOUBLE_EQ(options.upperLimit, 1.5);
    EXPECT_DOUBLE_EQ(options.lowerLimit, -2.0);

    h().setDataKind('E');
    const recording::SettingsDisplay event = show();
    EXPECT_FALSE(event.intervalListEnabled);
    EXPECT_EQ(event.measuringMode, 5);
    // The same options object is used again, so the zeros prove that an event recording clears
    // earlier limits, although the header still holds both codes.
    recording::ApplyToOptions(event, options);
    EXPECT_EQ(options.limitsSet, 0);
    EXPECT_EQ(options.upperLimit, 0.0);
    EXPECT_EQ(options.lowerLimit, 0.0);
}

TEST_F(SettingsDisplayTest, PreheatRowByModelAndChangeBox) {
    EXPECT_EQ(show(false).preheatIndex, device::kPreheatOffIndex);  // not an HXL-30M
    EXPECT_EQ(show(true, true).preheatListEnabled, true);          // instantaneous voltage
    h().setDataKind('W');
    // The header still holds preheat code 2, but for moisture row 0 is shown and the list stays
    // locked even with the change box ticked.
    const recording::SettingsDisplay moisture = show(true, true);
    EXPECT_EQ(moisture.preheatIndex, 0);
    EXPECT_EQ(moisture.preheatListEnabled, false);
    h().setDataKind('H');
    EXPECT_EQ(show(true, true).preheatListEnabled, false);
}

}  // namespace
