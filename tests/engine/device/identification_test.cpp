/*
 * Checks the lookups that sort loggers by the codes and bytes they answer with, using tables of
 * inputs and expected results. Nothing here needs a link, an emulator or settings.
 */
#include "engine/device/identification.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>

using namespace device;

// 0 means no class. Near misses matter as much as hits: 0x53F0 follows three listed codes, and
// 0x0446 is 0x4604 with its bytes swapped.
TEST(IdentificationTables, ModelClassOfEveryListedCodeAndNeighbours) {
    const std::pair<std::uint16_t, int> cases[] = {
        {0x50F0, 1}, {0x51F0, 1}, {0x52F0, 1}, {0x53F0, 0}, {0x2404, 2}, {0x2504, 2}, {0x2604, 0},
        {0x3304, 3}, {0x3404, 0}, {0x3504, 4}, {0x4604, 5}, {0x0446, 0}, {0x4605, 0}, {0x0000, 0},
        {0xFFFF, 0},
    };
    for (auto [code, expected] : cases) EXPECT_EQ(ModelClassOf(code), expected) << std::hex << code;
}

// Types 4 and -1 filter nothing, so even 0x0000 passes. The other types overlap: 0x4604 is
// accepted by both 2 and 3.
TEST(IdentificationTables, AcceptedCodesOfTheOlderSetByType) {
    const std::uint16_t codes[] = {0x2404, 0x2504, 0x3504, 0x3304, 0x4604, 0x50F0, 0x0000};
    // One row per type; columns follow codes[].
    const std::pair<int, std::array<bool, 7>> rows[] = {
        {0, {true, true, false, false, false, false, false}},
        {1, {false, false, true, false, false, false, false}},
        {2, {false, false, false, true, true, false, false}},
        {3, {false, false, false, false, true, false, false}},
        {4, {true, true, true, true, true, true, true}},
        {-1, {true, true, true, true, true, true, true}},
    };
    for (const auto& [type, accepted] : rows)
        for (std::size_t i = 0; i < std::size(codes); ++i)
            EXPECT_EQ(IsAcceptedOlderCode(type, codes[i]), accepted[i]) << "type " << type << std::hex << " code " << codes[i];
}

TEST(IdentificationTables, FamilyBytes) {
    EXPECT_EQ(FamilyOf(')', 4), kFamilyNewer);
    EXPECT_EQ(FamilyOf('&', 4), kFamilyOlder);
    EXPECT_EQ(FamilyOf(')', 5), kFamilyNone);
    EXPECT_EQ(FamilyOf('&', 0), kFamilyNone);
    // Both bytes must match in their own places; the right pair swapped gives no family.
    EXPECT_EQ(FamilyOf(4, ')'), kFamilyNone);
    EXPECT_EQ(FamilyOf(0, 0), kFamilyNone);
}
