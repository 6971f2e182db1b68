/*
 * Pins the tables that translate logger codes into list texts, units and limit rules. The interval
 * and preheat tests compare the rows one by one, because their position is itself a result, and
 * check that the closing end row stays out of the listed rows. The data kind tests go from
 * character to row and back from mode index to the same row, then try codes outside the table. The
 * last test covers start methods and recording modes, where an unknown code gives a null text.
 */
#include "engine/device/code_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(IntervalTable, FifteenRowsInListOrderThenEndRow) {
    const std::vector<std::pair<int, std::string>> expected = {
        {1, " 1 sec."},   {2, " 2 sec."},   {5, " 5 sec."},   {10, "10 sec."},  {15, "15 sec."},
        {20, "20 sec."},  {30, "30 sec."},  {60, " 1 min."},  {120, " 2 min."}, {300, " 5 min."},
        {600, "10 min."}, {900, "15 min."}, {1200, "20 min."}, {1800, "30 min."}, {3600, "60 min."},
    };
    const auto rows = device::IntervalRows();
    // A differing row count has to stop the test, since the loop indexes both lists by the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].seconds, expected[i].first) << i;
        EXPECT_EQ(std::string(rows[i].text), expected[i].second) << i;
    }
    EXPECT_EQ(device::kIntervalTable.back().seconds, 0);
}

// The index counts from 0 in list order, so 60 seconds, the eighth row, gives 7. Unknown intervals
// give -1 or a null text.
TEST(IntervalTable, Lookup) {
    EXPECT_EQ(device::FindIntervalIndex(1), 0);
    EXPECT_EQ(device::FindIntervalIndex(60), 7);
    EXPECT_EQ(device::FindIntervalIndex(3600), 14);
    EXPECT_EQ(device::FindIntervalIndex(0), -1);  // the end row is not an interval
    EXPECT_EQ(device::FindIntervalIndex(7), -1);
    EXPECT_STREQ(device::IntervalText(600), "10 min.");
    EXPECT_EQ(device::IntervalText(0), nullptr);
    EXPECT_EQ(device::IntervalText(3601), nullptr);
}

TEST(PreheatTable, TwelveRowsInListOrderThenEndRow) {
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "50 msec."}, {1, "1 sec."},   {2, "2 sec."},     {3, "3 sec."},
        {5, "5 sec."},   {10, "10 sec."}, {20, "20 sec."},   {30, "30 sec."},
        {50, "50 sec."}, {100, "100 sec."}, {200, "200 sec."}, {255, "deactivate"},
    };
    const auto rows = device::PreheatRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].code, expected[i].first) << i;
        EXPECT_EQ(std::string(rows[i].text), expected[i].second) << i;
    }
    // The end row uses -1 because 0 is a real preheat code here, the 50 msec. one.
    EXPECT_EQ(device::kPreheatTable.back().code, -1);
    EXPECT_EQ(rows[device::kPreheatOffIndex].code, device::kPreheatOff);
}

TEST(DataKinds, Table) {
    using device::LimitRule;
    // A mode of -1 marks a kind that can be received but has no entry in the mode list. It still
    // carries a limit rule.
    const struct { int code; int mode; const char* unit; LimitRule rule; } cases[] = {
        {86, 0, "V", LimitRule::Voltage},   // 'V'
        {118, 1, "V", LimitRule::Voltage},  // 'v'
        {87, 2, "%", LimitRule::Moisture},  // 'W'
        {72, 3, "P", LimitRule::Pulse},     // 'H'
        {76, 4, "P", LimitRule::Pulse},     // 'L'
        {69, 5, "", LimitRule::None},       // 'E'
        {119, -1, "", LimitRule::Moisture}, // 'w', received only
    };
    for (const auto& c : cases) {
        const device::DataKind* kind = device::FindDataKind(static_cast<std::uint8_t>(c.code));
        ASSERT_NE(kind, nullptr) << c.code;
        EXPECT_EQ(kind->modeIndex, c.mode) << c.code;
        EXPECT_STREQ(kind->limitUnit, c.unit) << c.code;
        EXPECT_EQ(kind->limitRule, c.rule) << c.code;
        EXPECT_EQ(device::LimitRuleOf(static_cast<std::uint8_t>(c.code)), c.rule) << c.code;
        if (c.mode >= 0) {
            // Compares pointers: both lookups must lead to the same table row. The 'w' row is left
            // out, as mode -1 finds nothing.
            EXPECT_EQ(device::DataKindOfMode(c.mode), kind);
            EXPECT_EQ(device::LimitRuleOfMode(c.mode), c.rule);
        }
    }
    EXPECT_EQ(device::FindDataKind('x'), nullptr);
    EXPECT_EQ(device::FindDataKind(0), nullptr);
    EXPECT_EQ(device::LimitRuleOf('x'), LimitRule::None);
    EXPECT_EQ(device::DataKindOfMode(6), nullptr);
    EXPECT_EQ(device::DataKindOfMode(-1), nullptr);
    EXPECT_EQ(device::LimitRuleOfMode(6), LimitRule::None);
}

// Unlike the row lookup, this one has no failure value: 'w', unknown characters and 0 all fall
// back to mode 0.
TEST(DataKinds, MeasuringModeShownForReceivedCharacter) {
    const std::pair<char, int> cases[] = {
        {'V', 0}, {'v', 1}, {'W', 2}, {'H', 3}, {'L', 4}, {'E', 5}, {'w', 0}, {'x', 0}, {'\0', 0},
    };
    for (const auto& [c, mode] : cases)
        EXPECT_EQ(device::MeasuringModeOf(static_cast<std::uint8_t>(c)), mode) << int(c);
}

// Text and test differ for code 1: it has no recording mode text, yet IsOneTime treats it as one
// time just like 0x80.
TEST(StartMethodsAndRecordingModes, Texts) {
    EXPECT_STREQ(device::StartMethodText(0), "Immediate Start");
    EXPECT_STREQ(device::StartMethodText(1), "Programmed Start");
    EXPECT_STREQ(device::StartMethodText(2), "Manual Start");
    EXPECT_EQ(device::StartMethodText(3), nullptr);
    EXPECT_STREQ(device::RecordingModeText(0), "Endless");
    EXPECT_STREQ(device::RecordingModeText(0x80), "One Time");
    EXPECT_EQ(device::RecordingModeText(1), nullptr);
    EXPECT_FALSE(device::IsOneTime(0));
    EXPECT_TRUE(device::IsOneTime(0x80));
    EXPECT_TRUE(device::IsOneTime(1));
}

}  // namespace
