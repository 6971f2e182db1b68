/*
 * Tests the path from the six start texts to a recording's finish time: number parsing, the
 * calendar and 32-bit checks, conversion to local time, and the clock tick that brings them
 * together. The expected instants are Central European wall-clock times, so tests that deal in
 * local time set up a LocalTimeZone before anything is converted. The tests that depend on the
 * present moment take it from a TestClock set to a fixed instant, which keeps the expected texts
 * exact to the second.
 */
#include "engine/recording/start_date_time.h"

#include "support/numeric_locale.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/device/local_time_zone.h"
#include "engine/platform/clock.h"

namespace {

using recording::StartFields;

// The texts are filled in by position, year down to second. All six have the same type, so two
// swapped arguments would compile unnoticed.
StartFields Fields(const char* y, const char* mo, const char* d, const char* h, const char* mi,
                   const char* s) {
    return StartFields{y, mo, d, h, mi, s};
}

TEST(ParseNumberText, AcceptsPlainDecimalNumbers) {
    // The digits column counts digit characters only, with leading zeros but without sign, point
    // or blanks: " -12.25 " gives 4, and "07" gives 2 although its value is 7.
    const struct { const char* text; double value; int digits; } cases[] = {
        {" 7", 7, 1},     {"+7", 7, 1},     {"07", 7, 2},      {"7  ", 7, 1},
        {"-5", -5, 1},    {"  -5", -5, 1},  {"-.5", -0.5, 1},  {"+.5", 0.5, 1},
        {".5", 0.5, 1},   {"1.5", 1.5, 2},  {"100.9", 100.9, 4}, {" -12.25 ", -12.25, 4},
    };
    for (const auto& c : cases) {
        const recording::ParsedNumber n = recording::ParseNumberText(c.text);
        EXPECT_TRUE(n.accepted) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(n.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(n.digits, c.digits) << '"' << c.text << '"';
    }
}

TEST(ParseNumberText, RejectsAnythingElse) {
    // Blanks may surround a number but not split it, and a point needs a digit after it, so ".5"
    // passes above while "7." fails here. A tab does not count as a blank, and the hex and
    // exponent forms that strtod would take are refused.
    const char* cases[] = {
        "7 5", "12 3", "1 .5", "7-", "--7", "+-7", "- 5", "7.", "-5.", "1.2.3", "",
        "   ", ".", "-", "+.", "-.", "1a", "0x10", "1e3", "\t7", "7,5", ".-5", "5.-",
    };
    for (const char* text : cases)
        EXPECT_FALSE(recording::ParseNumberText(text).accepted) << '"' << text << '"';
}

TEST(ParseNumberText, IgnoresTheCLocale) {
    // Under a decimal-comma locale strtod would stop at the point and read 2.5 as 2, so this
    // catches a parser that leans on the C library's locale.
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.set());
    const recording::ParsedNumber n = recording::ParseNumberText("2.5");
    // Put back before the checks, so that only the parse runs with the decimal comma.
    comma.restore();
    EXPECT_TRUE(n.accepted);
    EXPECT_DOUBLE_EQ(n.value, 2.5);
}

TEST(IsValidDateTime, RangesMonthLengthsAndThe32BitRange) {
    // The ends of the 32-bit range fall on different wall-clock times in other zones, so the last
    // rows hold only while this zone is set.
    LocalTimeZone zone(kCentralEurope);
    // The rows sit on both sides of a limit. 1970-01-01 01:00:00 is time 0 here and valid; one
    // second earlier is -1, the value mktime also returns on failure. 2000 is a leap year as a
    // multiple of 400, while 2100 is not, and it lies past 2038 as well.
    const struct { int y, mo, d, h, mi, s; bool valid; } cases[] = {
        {2024, 5, 17, 10, 0, 0, true},
        {2016, 2, 29, 0, 0, 0, true},   {2015, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},   {2100, 2, 29, 0, 0, 0, false},
        {2024, 4, 31, 0, 0, 0, false},  {2024, 4, 30, 0, 0, 0, true},
        {2024, 13, 1, 0, 0, 0, false},  {2024, 0, 1, 0, 0, 0, false},
        {2024, 1, 0, 0, 0, 0, false},   {2024, 1, 1, 24, 0, 0, false},
        {2024, 1, 1, 0, 60, 0, false},  {2024, 1, 1, 0, 0, 60, false},
        {2024, 1, 1, 0, 0, -1, false},
        // 1970-01-01 00:00:00 UTC is 01:00 in this zone; midnight lies before it.
        {1970, 1, 1, 1, 0, 0, true},    {1970, 1, 1, 0, 59, 59, false},
        {1969, 12, 31, 12, 0, 0, false}, {1899, 12, 31, 12, 0, 0, false},
        // 2038-01-19 03:14:07 UTC is the last 32-bit second.
        {2038, 1, 19, 4, 14, 7, true},  {2038, 1, 19, 4, 14, 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recording::IsValidDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid)
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s;
}

TEST(CheckStartFields, FirstWrongFieldDecidesTheMessage) {
    LocalTimeZone zone(kCentralEurope);
    const std::string general = "Error in time setting. \nPlease input again.";
    const std::string year = "Date and time (Year) input error\n\n Input 1970 or more.";
    const std::string month = "Date and time (Month) input error\n\n Input between 1 to 12.";
    const std::string day = "Date and time (Day)  input error\n\n Input correct date.";
    const std::string hour = "Date and time (Hour) input error\n\n Input between 0 to 23.";
    const std::string minute = "Date and time (Minute) input error\n\n Input between 0 to 59.";
    const std::string second = "Date and time (Second) input error\n\n Input between 0 to 59.";
    // The code is 0 for good input, a field number from 1 (year) to 6 (second), or -1 when the
    // fields pass one by one but make no valid time together. Messages run from second back to
    // year and the code belongs to the first of them: minute "x" with second "99" gives 6 and two
    // texts. April 31 passes as a day and fails as a whole with -1, while day 32 already fails as
    // field 3.
    const struct {
        StartFields fields;
        int code;
        std::vector<std::string> messages;
    } cases[] = {
        {Fields("2024", "05", "17", "10", "00", "00"), 0, {}},
        {Fields("2016", "2", "29", "0", "0", "0"), 0, {}},
        {Fields("2024", "5", "17", "10", "7.9", "0"), 0, {}},
        {Fields("2024", "4", "31", "10", "0", "0"), -1, {general}},
        {Fields("2015", "2", "29", "10", "0", "0"), -1, {general}},
        {Fields("1969", "5", "17", "10", "0", "0"), -1, {general}},
        {Fields("2040", "5", "17", "10", "0", "0"), -1, {general}},
        {Fields("1899", "5", "17", "10", "0", "0"), 1, {year}},
        {Fields("2024", "13", "17", "10", "0", "0"), 2, {month}},
        {Fields("2024", "5", "32", "10", "0", "0"), 3, {day}},
        {Fields("2024", "5", "17", "24", "0", "0"), 4, {hour}},
        {Fields("2024", "5", "17", "10", "60", "0"), 5, {minute}},
        {Fields("2024", "5", "17", "10", "0", "7."), 6, {second}},
        {Fields("2024", "5", "17", "10", "x", "99"), 6, {second, minute}},
        {Fields("", "", "", "", "", ""), 6, {second, minute, hour, day, month, year}},
        // A year too large for an int still fails, as the whole time.
        {Fields("99999999999", "5", "17", "10", "0", "0"), -1, {general}},
    };
    for (const auto& c : cases) {
        const recording::StartFieldsCheck check = recording::CheckStartFields(c.fields);
        EXPECT_EQ(check.code, c.code) << c.fields.year << '-' << c.fields.month << '-' << c.fields.day;
        // The two ways of asking must agree: -1 counts as a failure just like 1 to 6.
        EXPECT_EQ(check.ok(), c.code == 0);
        EXPECT_EQ(check.messages, c.messages) << c.fields.year << '-' << c.fields.month;
    }
}

TEST(FieldsLocalTime, WholeNumbersOfTheTextsInLocalTime) {
    LocalTimeZone zone(kCentralEurope);
    // A fraction is cut off, not rounded, so minute 7.9 becomes 7. The leading blank in " 05" is
    // accepted, as in ParseNumberText.
    EXPECT_EQ(recording::FieldsLocalTime(Fields("2024", "05", "17", "10", "7.9", " 05")),
              Local(2024, 5, 17, 10, 7, 5));
    // Summer time in this zone: 10:00 local is 08:00 UTC.
    EXPECT_EQ(recording::FieldsLocalTime(Fields("2024", "5", "17", "10", "0", "0")), 1715932800);
    // An impossible date gives no value, where mktime by itself would roll April 31 over to May 1.
    EXPECT_EQ(recording::FieldsLocalTime(Fields("2024", "4", "31", "10", "0", "0")), std::nullopt);
    // A text that ParseNumberText rejects gives no value either, rather than the 7 in front of the
    // blank.
    EXPECT_EQ(recording::FieldsLocalTime(Fields("2024", "5", "17", "10", "7 5", "0")), std::nullopt);
}

TEST(DefaultStartTime, FirstWholeMarkAtLeastNMinutesAhead) {
    LocalTimeZone zone(kCentralEurope);
    // In these rows the minutes value is both the least lead and the spacing of the marks:
    // 09:13:27 plus 10 minutes is 09:23:27, which goes up to 09:30, and with 1 it is 09:14:27,
    // which goes up to 09:15. A sum already on a mark stays there, so 09:20:00 gives 09:30:00. The
    // December row carries into the next year.
    const struct { std::time_t now; std::time_t expected; int minutes; } cases[] = {
        {Local(2024, 5, 17, 9, 13, 27), Local(2024, 5, 17, 9, 30, 0), 10},
        {Local(2024, 5, 17, 9, 20, 0), Local(2024, 5, 17, 9, 30, 0), 10},
        {Local(2024, 12, 31, 23, 55, 1), Local(2025, 1, 1, 0, 10, 0), 10},
        {Local(2024, 5, 17, 9, 13, 27), Local(2024, 5, 17, 9, 15, 0), 1},
        {Local(2024, 5, 17, 9, 13, 27), Local(2024, 5, 17, 9, 15, 0), 0},  // counts as 1
    };
    for (const auto& c : cases) {
        platform::TestClock clock(c.now);
        // Not const, because mktime normalises the structure it is given.
        std::tm tm = recording::DefaultStartTime(clock, c.minutes);
        EXPECT_EQ(std::mktime(&tm), c.expected) << c.now << " N=" << c.minutes;
    }
}

TEST(StartFieldsOf, ZeroPaddedAsTheFieldsShowThem) {
    LocalTimeZone zone(kCentralEurope);
    const std::time_t t = Local(2024, 5, 7, 9, 3, 0);
    std::tm tm{};
    // A tm counts months from 0 and years from 1900, so the expected "05" and "2024" come from 4
    // and 124.
    localtime_r(&t, &tm);
    const StartFields f = recording::StartFieldsOf(tm);
    EXPECT_EQ(f.year, "2024");
    EXPECT_EQ(f.month, "05");
    EXPECT_EQ(f.day, "07");
    EXPECT_EQ(f.hour, "09");
    EXPECT_EQ(f.minute, "03");
    EXPECT_EQ(f.second, "00");
}

TEST(StartFieldLayout, OrderAndHintFollowTheDateFormatPreference) {
    using enum recording::DateField;
    using Order = std::array<recording::DateField, 6>;
    // Only the first three places depend on the preference; hour, minute and second keep theirs.
    // Of the values tried, 0 alone puts the month first.
    EXPECT_EQ(recording::StartFieldOrder(0), (Order{Month, Day, Year, Hour, Minute, Second}));
    EXPECT_EQ(recording::StartFieldOrder(1), (Order{Day, Month, Year, Hour, Minute, Second}));
    EXPECT_EQ(recording::StartFieldOrder(2), (Order{Day, Month, Year, Hour, Minute, Second}));
    EXPECT_EQ(recording::kStartFieldIds[0], 171);  // edit 171 holds month or day
    EXPECT_STREQ(recording::StartFieldHint(0), "* Month/Day/Year");
    EXPECT_STREQ(recording::StartFieldHint(1), "* Day/Month/Year");
    // A value outside the known range falls back to the day-first hint.
    EXPECT_STREQ(recording::StartFieldHint(-1), "* Day/Month/Year");
}

class ClockTickTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the zone has to stand above the
    // clock, whose start value is converted from local time.
    LocalTimeZone zone_{kCentralEurope};
    platform::TestClock clock_{Local(2024, 5, 17, 9, 13, 27)};

    // A baseline that has a finish time; each test changes just the members it is about. The start
    // at 10:00:00 differs from the clock's 09:13:27, so a finish counted from the wrong one shows
    // up.
    static recording::ClockTickInput OneTimeProgrammed() {
        recording::ClockTickInput in;
        in.fields = Fields("2024", "05", "17", "10", "00", "00");
        in.programmedStart = true;
        in.endless = false;
        in.measuringMode = 0;
        in.intervalIndex = 0;  // 1 second
        return in;
    }
};

TEST_F(ClockTickTest, OneTimeFinishIsCapacityMinusOneIntervalsLater) {
    recording::ClockTickResult r = recording::ClockTick(OneTimeProgrammed(), clock_);
    ASSERT_TRUE(r.fieldsValid);
    // The first reading falls on the start itself, so the last of 16000 comes 15999 intervals
    // later: 10:00:00 plus 15999 seconds, which is 4 h 26 min 39 s, gives 14:26:39.
    EXPECT_EQ(r.finish, (recording::DateTimeTexts{"05 / 17 / 2024", " 14 : 26' 39"}));
    EXPECT_EQ(r.programmedStartTime, Local(2024, 5, 17, 10, 0, 0));
    EXPECT_EQ(r.intervalIndex, 0);
    EXPECT_EQ(r.present, (recording::DateTimeTexts{"05 / 17 / 2024", " 09 : 13' 27"}));

    recording::ClockTickInput in = OneTimeProgrammed();
    in.dateFormat = 1;
    in.intervalIndex = 14;  // 60 minutes: 15999 hours later, in winter time
    r = recording::ClockTick(in, clock_);
    // 15999 hours are 666 days and 15 hours. Counted from 08:00 UTC they end at 23:00 UTC on 14
    // March 2026, which is midnight in winter time. Adding them to the wall clock instead would
    // give 01:00.
    EXPECT_EQ(r.finish, (recording::DateTimeTexts{"15 / 03 / 2026", " 00 : 00' 00"}));
    EXPECT_EQ(r.present, (recording::DateTimeTexts{"17 / 05 / 2024", " 09 : 13' 27"}));
}

TEST_F(ClockTickTest, ImmediateStartFinishMovesWithTheClock) {
    recording::ClockTickInput in = OneTimeProgrammed();
    in.programmedStart = false;
    recording::ClockTickResult r = recording::ClockTick(in, clock_);
    // Without a programmed start the 10:00:00 in the fields is not used. The start is the clock's
    // present time, and 09:13:27 plus 4:26:39 is 13:40:06.
    EXPECT_EQ(r.programmedStartTime, clock_.now());
    EXPECT_EQ(r.finish.time, " 13 : 40' 06");
    clock_.advance(1);
    r = recording::ClockTick(in, clock_);
    EXPECT_EQ(r.finish.time, " 13 : 40' 07");
    EXPECT_EQ(r.present->time, " 09 : 13' 28");
}

TEST_F(ClockTickTest, PlaceholdersWhenNoFinishCanBeGiven) {
    recording::ClockTickInput endless = OneTimeProgrammed();
    endless.endless = true;
    recording::ClockTickInput event = OneTimeProgrammed();
    event.measuringMode = 5;
    // Copied from the endless case, so both conditions hold at once; the text expected for it
    // shows that endless takes precedence.
    recording::ClockTickInput endlessEvent = endless;
    endlessEvent.measuringMode = 5;
    recording::ClockTickInput noInterval = OneTimeProgrammed();
    noInterval.intervalIndex = 15;  // the end row is no interval
    // The two placeholder times differ by a blank before the apostrophe. The backslash splits a
    // sequence that C++ before C++17 reads as a trigraph for ^.
    const struct { recording::ClockTickInput in; const char* time; } cases[] = {
        {endless, " ?? : ?? ' ??"},
        {endlessEvent, " ?? : ?? ' ??"},
        {event, " ?? : ?\?' ??"},
        {noInterval, " ?? : ?\?' ??"},
    };
    for (const auto& c : cases) {
        const recording::ClockTickResult r = recording::ClockTick(c.in, clock_);
        EXPECT_TRUE(r.fieldsValid);
        EXPECT_EQ(r.finish, (recording::DateTimeTexts{"?? / ?? / ????", c.time}));
        // Valid fields still yield the present time and the start time, even though no finish can
        // be worked out.
        EXPECT_TRUE(r.present.has_value());
        EXPECT_TRUE(r.programmedStartTime.has_value());
    }
}

TEST_F(ClockTickTest, InvalidFieldsChangeOnlyTheFinishTexts) {
    // Both kinds of start are tried, because the fields are checked even when an immediate start
    // does not take its time from them.
    for (bool programmed : {true, false}) {
        recording::ClockTickInput in = OneTimeProgrammed();
        in.programmedStart = programmed;
        // April 31 passes field by field and fails only as a date.
        in.fields.day = "31";
        in.fields.month = "4";
        const recording::ClockTickResult r = recording::ClockTick(in, clock_);
        EXPECT_FALSE(r.fieldsValid);
        EXPECT_EQ(r.finish, (recording::DateTimeTexts{"?? / ?? / ????", " ?? : ?\?' ??"}));
        // An empty optional means the tick has no new value to offer, so callers have to test for
        // one before reading it.
        EXPECT_FALSE(r.present.has_value());
        EXPECT_FALSE(r.programmedStartTime.has_value());
        EXPECT_FALSE(r.intervalIndex.has_value());
    }
}

}  // namespace
