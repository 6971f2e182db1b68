/*
 * Checks the battery text: "Exist" until the counter reaches 80 % of 6307200, which is 5045760,
 * then the rounded share left, padded to four characters and held at zero beyond the end.
 */
#include "engine/device/battery.h"

#include <gtest/gtest.h>

namespace {

TEST(BatteryText, ExistUpToTwentyPercentThenShareLeft) {
    const struct { std::uint32_t counter; const char* text; } cases[] = {
        {0, "Exist"},
        {5045760, "Exist"},
        {5045761, " 20%"},
        {5108832, " 19%"},   // 81 % used
        {5701709, " 10%"},   // 9.6 % left: rounded, not cut
        {6307200, "  0%"},
        {7000000, "  0%"},   // past empty: never negative
        {0xFFFFFFFF, "  0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(device::BatteryText(c.counter), c.text) << c.counter;
}

}  // namespace
