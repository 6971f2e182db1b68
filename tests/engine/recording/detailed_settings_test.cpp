/*
 * Checks the two halves of the detailed settings dialog without any window. OpenDetailedSettings
 * turns a measuring mode and stored options into texts and enabled states, and
 * AcceptDetailedSettings turns the entered texts back into options or a refusal message. Most
 * tests walk a table of cases by mode, since the mode decides the unit, number format and limit
 * checks. The last test joins both halves in a round trip.
 */
#include "engine/recording/detailed_settings.h"

#include "support/numeric_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/recording/start_command.h"

namespace {

using recording::AcceptDetailedSettings;
using recording::DetailedSettingsEntry;
using recording::kLimitNotSet;
using recording::OpenDetailedSettings;
using recording::RecordingOptions;

// Upper comes before lower here, as in the tables and in DetailedSettingsEntry; swapped arguments
// would still compile.
RecordingOptions Options(int limitsSet, double upper, double lower, int wireless) {
    return RecordingOptions{limitsSet, upper, lower, wireless};
}

TEST(OpenDetailedSettings, UnitsAndEnablingByMeasuringMode) {
    // Limits are set and valid here, so the cleared boxes and empty texts for modes 5, 6 and -1
    // come from the mode alone.
    const RecordingOptions on = Options(1, 10, 1, 1);
    const struct { int mode; const char* unit; bool enabled; } cases[] = {
        {0, "V", true}, {1, "V", true}, {2, "%", true}, {3, "P", true},
        {4, "P", true}, {5, "", false}, {6, "", false}, {-1, "", false},
    };
    for (const auto& c : cases) {
        const recording::DetailedSettingsState s = OpenDetailedSettings(c.mode, on);
        EXPECT_EQ(s.unit, c.unit) << c.mode;
        EXPECT_EQ(s.setLimitsEnabled, c.enabled) << c.mode;
        EXPECT_EQ(s.setLimits, c.enabled) << c.mode;
        EXPECT_EQ(s.editsEnabled, c.enabled) << c.mode;
        if (!c.enabled) {
            EXPECT_EQ(s.upperText, "") << c.mode;
            EXPECT_EQ(s.lowerText, "") << c.mode;
        }
    }
}

TEST(OpenDetailedSettings, LimitTextsByMode) {
    // Modes 0 and 1 show three decimals, mode 2 one, and modes 3 and 4 a whole number padded to
    // five characters. A limit that is not set beside one that is appears as the plain number
    // -1000.
    const struct { int mode; double upper, lower; const char* upperText; const char* lowerText; } cases[] = {
        {0, 1.5, -2, "1.500", "-2.000"},
        {1, 15, -15, "15.000", "-15.000"},
        {0, 0.0005, 0, "0.001", "0.000"},  // rounded, and one non-zero value fills both
        {2, 100.9, 0, "100.9", "0.0"},
        {2, 25.55, 2, "25.6", "2.0"},
        {3, 32000, 0, "32000", "    0"},
        {4, 99.9, -1.7, "   99", "   -1"},  // truncated toward zero, not rounded
        {3, 5, kLimitNotSet, "    5", "-1000"},
    };
    for (const auto& c : cases) {
        const recording::DetailedSettingsState s = OpenDetailedSettings(c.mode, Options(1, c.upper, c.lower, 1));
        EXPECT_EQ(s.upperText, c.upperText) << c.mode << " " << c.upper;
        EXPECT_EQ(s.lowerText, c.lowerText) << c.mode << " " << c.lower;
    }
}

TEST(OpenDetailedSettings, NoLimitsOpenEmptyAndFollowLimitsSet) {
    // 0/0 is what a logger without limits reports; -1000/-1000 is "not set".
    for (int mode = 0; mode < 5; ++mode) {
        for (const double v : {0.0, kLimitNotSet}) {
            const recording::DetailedSettingsState s = OpenDetailedSettings(mode, Options(0, v, v, 1));
            EXPECT_EQ(s.upperText, "") << mode << " " << v;
            EXPECT_EQ(s.lowerText, "") << mode << " " << v;
            EXPECT_FALSE(s.setLimits) << mode;
            EXPECT_FALSE(s.editsEnabled) << mode;
            EXPECT_TRUE(s.setLimitsEnabled) << mode;
        }
    }
    // Unchecked limits still show their values, in disabled edits.
    const recording::DetailedSettingsState off = OpenDetailedSettings(0, Options(0, 3, 1, 1));
    EXPECT_FALSE(off.setLimits);
    EXPECT_FALSE(off.editsEnabled);
    EXPECT_EQ(off.upperText, "3.000");
}

// Any non-zero stored value tried here, 7 as well as 1, opens as permitted. Mode 5 has no limits
// but still offers the wireless choice.
TEST(OpenDetailedSettings, WirelessChoiceFromTheOptions) {
    EXPECT_EQ(OpenDetailedSettings(0, Options(0, 0, 0, 1)).wirelessChoice, recording::kWirelessPermit);
    EXPECT_EQ(OpenDetailedSettings(5, Options(0, 0, 0, 7)).wirelessChoice, recording::kWirelessPermit);
    EXPECT_EQ(OpenDetailedSettings(2, Options(0, 0, 0, 0)).wirelessChoice, recording::kWirelessForbid);
}

TEST(OpenDetailedSettings, TextsIgnoreTheCLocale) {
    DecimalCommaLocale comma;
    // Must be an ASSERT: without the comma locale in force, the checks below would pass and prove
    // nothing.
    ASSERT_TRUE(comma.set());
    const recording::DetailedSettingsState v = OpenDetailedSettings(0, Options(1, 1.5, -2, 1));
    const recording::DetailedSettingsState m = OpenDetailedSettings(2, Options(1, 50.5, 1, 1));
    comma.restore();
    EXPECT_EQ(v.upperText, "1.500");
    EXPECT_EQ(m.upperText, "50.5");
}

struct AcceptCase {
    int mode;
    const char* upper;
    const char* lower;
    bool accepted;
};

TEST(AcceptDetailedSettings, LimitChecksByMode) {
    // Bounds are inclusive, 15 to -15 in mode 0 and up to 32000 in mode 3, and upper must exceed
    // lower, so 2 / 2 fails. Mode 2 goes by whole parts: 100.9 counts as 100 and -0.5 as 0, so
    // both pass, while 101 fails. Spaces around a number are allowed, but not inside it, and an
    // empty text is no number.
    const AcceptCase cases[] = {
        {0, "15", "-15", true},     {0, "15.5", "0", false},  {0, "1", "-15.001", false},
        {1, "2", "2", false},       {1, " -1.5", "-2 ", true},
        {2, "25.5", "25.2", false},  // whole parts 25 and 25
        {2, "100.9", "0", true},    {2, "101", "0", false},   {2, "5", "-0.5", true},
        {3, "32000", "0", true},    {3, "32001", "0", false}, {4, "10", "-1", false},
        {4, "10.9", "10.1", false},  // pulses compare whole numbers
        {5, "-7", "99", true},       // nothing to check against
        {0, "1.5.", "0", false},    {0, "1", "", false},      {3, "1 0", "0", false},
    };
    const RecordingOptions current = Options(0, kLimitNotSet, kLimitNotSet, 1);
    for (const AcceptCase& c : cases) {
        const recording::DetailedSettingsResult r =
            AcceptDetailedSettings(c.mode, DetailedSettingsEntry{true, c.upper, c.lower, 1}, current);
        EXPECT_EQ(r.accepted(), c.accepted) << c.mode << " " << c.upper << " / " << c.lower;
        // Range, order and unreadable numbers share one message, and the refusal is empty exactly
        // when the entry is accepted.
        EXPECT_EQ(r.refusal, c.accepted ? "" : recording::kLimitsError) << c.mode << " " << c.upper;
    }
}

// Whole parts serve only the comparison; the stored limits keep their fractions, so 100.9 stays
// 100.9 and "+.5" becomes 0.5. In the first case kWirelessNone leaves the stored 0 alone, in the
// second the choice 1 replaces it.
TEST(AcceptDetailedSettings, AcceptedValuesAreStoredAsTyped) {
    const RecordingOptions current = Options(0, kLimitNotSet, kLimitNotSet, 0);
    const recording::DetailedSettingsResult moisture =
        AcceptDetailedSettings(2, DetailedSettingsEntry{true, "100.9", "0", recording::kWirelessNone}, current);
    // Stops the test on a refusal, before options is dereferenced.
    ASSERT_TRUE(moisture.accepted());
    EXPECT_EQ(moisture.options->limitsSet, 1);
    EXPECT_DOUBLE_EQ(moisture.options->upperLimit, 100.9);
    EXPECT_DOUBLE_EQ(moisture.options->lowerLimit, 0.0);
    EXPECT_EQ(moisture.options->wirelessStartPermitted, 0);

    const recording::DetailedSettingsResult pulse =
        AcceptDetailedSettings(3, DetailedSettingsEntry{true, "  99.7", "+.5", 1}, current);
    ASSERT_TRUE(pulse.accepted());
    EXPECT_DOUBLE_EQ(pulse.options->upperLimit, 99.7);
    EXPECT_DOUBLE_EQ(pulse.options->lowerLimit, 0.5);
    EXPECT_EQ(pulse.options->wirelessStartPermitted, 1);
}

// With the box unchecked "abc" is not parsed as a number, and the old limits 12 and 3 are
// overwritten with kLimitNotSet instead of being kept. The wireless choice is still applied,
// taking 1 to 0.
TEST(AcceptDetailedSettings, UncheckedSwitchesTheLimitsOffWhateverTheTexts) {
    const RecordingOptions current = Options(1, 12, 3, 1);
    for (const int mode : {0, 2, 3, 5}) {
        const recording::DetailedSettingsResult r =
            AcceptDetailedSettings(mode, DetailedSettingsEntry{false, "abc", "", recording::kWirelessForbid}, current);
        ASSERT_TRUE(r.accepted()) << mode;
        EXPECT_EQ(r.options->limitsSet, 0);
        EXPECT_EQ(r.options->upperLimit, kLimitNotSet);
        EXPECT_EQ(r.options->lowerLimit, kLimitNotSet);
        EXPECT_EQ(r.options->wirelessStartPermitted, 0);
    }
}

TEST(AcceptDetailedSettings, OnlyChoicesZeroAndOneChangeWireless) {
    // Choices -1 and 2 leave the stored value untouched, even an odd one: 5 stays 5 and is not
    // reduced to 1.
    const struct { int stored, choice, expected; } cases[] = {
        {1, 0, 0}, {0, 1, 1}, {1, 1, 1}, {0, -1, 0}, {1, -1, 1}, {5, 2, 5},
    };
    for (const auto& c : cases) {
        const recording::DetailedSettingsResult r =
            AcceptDetailedSettings(0, DetailedSettingsEntry{false, "", "", c.choice}, Options(0, 0, 0, c.stored));
        ASSERT_TRUE(r.accepted());
        EXPECT_EQ(r.options->wirelessStartPermitted, c.expected) << c.stored << " " << c.choice;
    }
}

TEST(AcceptDetailedSettings, TextsLongerThanSevenCharactersAreRefusedFirst) {
    const RecordingOptions current = Options(0, kLimitNotSet, kLimitNotSet, 1);
    // Each row has one text of eight characters. "10.00000" is simply 10, within range and above
    // 0, so only its length can refuse it. The last text is eight two-byte letters, 16 bytes in
    // all.
    const struct { bool setLimits; const char* upper; const char* lower; } refused[] = {
        {true, "10.00000", "0"},  // would pass every other check
        {true, "1", "-15.0000"},
        {false, "12345678", ""},  // counted even when the limits are off
        {false, "", "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"},
    };
    for (const auto& c : refused) {
        const recording::DetailedSettingsResult r =
            AcceptDetailedSettings(0, DetailedSettingsEntry{c.setLimits, c.upper, c.lower, 0}, current);
        EXPECT_FALSE(r.accepted()) << c.upper << " / " << c.lower;
        EXPECT_EQ(r.refusal, "Please enter no more than 7 characters.") << c.upper << " / " << c.lower;
    }
    // Seven characters, one of them two bytes long: the limit counts characters. The
    // text is then refused as a number, not for its length.
    const recording::DetailedSettingsResult seven =
        AcceptDetailedSettings(0, DetailedSettingsEntry{true, "1234.5\xc3\xa4", "0", 0}, current);
    EXPECT_EQ(seven.refusal, recording::kLimitsError);
    // Both texts are exactly seven characters long, and -15.000 lies right on the lower bound.
    EXPECT_TRUE(AcceptDetailedSettings(0, DetailedSettingsEntry{true, "-14.999", "-15.000", 0}, current).accepted());
}

// This ties the display format to the entry rules: "-15.000" just fits the seven characters, and
// the padding in "    0" must be accepted as leading spaces. The pulse rows use whole numbers,
// because a fraction would be lost in the shown text and the limits would no longer match.
TEST(DetailedSettings, OpenedTextsPassOkUnchanged) {
    // What the dialog shows for limits it accepted must be accepted again as it stands.
    const struct { int mode; const char* upper; const char* lower; } cases[] = {
        {0, "15", "-15"}, {1, "1.5", "-2"}, {2, "100.9", "0"}, {3, "32000", "0"}, {4, "12", "3"},
    };
    for (const auto& c : cases) {
        const RecordingOptions start = Options(0, kLimitNotSet, kLimitNotSet, 1);
        const recording::DetailedSettingsResult first =
            AcceptDetailedSettings(c.mode, DetailedSettingsEntry{true, c.upper, c.lower, 1}, start);
        ASSERT_TRUE(first.accepted()) << c.mode;
        const recording::DetailedSettingsState shown = OpenDetailedSettings(c.mode, *first.options);
        // Starts from the options the first pass stored, as reopening the dialog and pressing OK
        // untouched would.
        const recording::DetailedSettingsResult again = AcceptDetailedSettings(
            c.mode, DetailedSettingsEntry{shown.setLimits, shown.upperText, shown.lowerText, shown.wirelessChoice},
            *first.options);
        ASSERT_TRUE(again.accepted()) << c.mode << " " << shown.upperText << " / " << shown.lowerText;
        EXPECT_DOUBLE_EQ(again.options->upperLimit, first.options->upperLimit) << c.mode;
        EXPECT_DOUBLE_EQ(again.options->lowerLimit, first.options->lowerLimit) << c.mode;
    }
}

}  // namespace
