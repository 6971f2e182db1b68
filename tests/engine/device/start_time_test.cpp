/*
 * Checks the conversions between 32-bit times and a header's start-time field, which comes in two
 * forms: 0xF0 followed by a four-byte value, or fourteen digits of local calendar time. DigitField
 * and ValueField build the input by hand, so the reader is tested apart from the writers, and the
 * later tests then send times through both directions. A result of 0 stands for no time. Digit
 * conversions depend on the zone, so tests that expect one to succeed hold a LocalTimeZone while
 * they convert.
 */
#include "engine/device/start_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <loggerlink/protocol.h>

#include "engine/device/local_time_zone.h"

namespace {

using Field = std::array<std::uint8_t, 16>;

// A header start-time field in the digit form: the text, then zero bytes.
Field DigitField(const std::string& digits) {
    // Longer text is cut at 16 bytes. Fourteen digits leave two zero bytes, and shorter text
    // leaves more, which ends the last number early.
    Field f{};
    std::memcpy(f.data(), digits.data(), std::min(digits.size(), f.size()));
    return f;
}

Field ValueField(std::uint32_t seconds) {
    Field f{};
    f[0] = 0xF0;
    // Low byte first: 1715956205 is 0x664769ED and becomes ED 69 47 66 after the 0xF0.
    for (int i = 0; i < 4; ++i) f[1 + i] = static_cast<std::uint8_t>(seconds >> (8 * i));
    return f;
}

TEST(StartFieldToTime, EmptyFormIsNoTimeWhateverFollows) {
    Field f = DigitField("20240517143005");
    f[0] = 0;
    EXPECT_EQ(device::StartFieldToTime(f), 0);
    EXPECT_EQ(device::StartFieldToTime(std::span<const std::uint8_t>()), 0);
}

TEST(StartFieldToTime, TimeValueFormIsReturnedUnchecked) {
    LocalTimeZone zone(kCentralEurope);
    // The four bytes are taken as a signed number: 0xFFFFFFFF comes back as -1 and 0x80000000 as
    // INT32_MIN. Negative values are passed on, and the zone set above has no effect.
    const struct { std::uint32_t stored; std::int32_t expected; } cases[] = {
        {1715956205u, 1715956205},
        {1u, 1},
        {0u, 0},
        {0xFFFFFFFFu, -1},
        {0x80000000u, INT32_MIN},
        {0x7FFFFFFFu, INT32_MAX},
    };
    for (const auto& c : cases) {
        Field f = ValueField(c.stored);
        f[10] = 0x55;  // bytes after the value are not looked at
        EXPECT_EQ(device::StartFieldToTime(f), c.expected) << c.stored;
    }
}

struct DigitCase {
    const char* zone;
    const char* digits;
    std::int32_t expected;
};

TEST(StartFieldToTime, DigitFormIsLocalTime) {
    // 14:30:05 in Central European summer time is 12:30:05 UTC, hence two hours less; US Eastern
    // summer time is behind UTC, hence four hours more.
    const DigitCase cases[] = {
        {kUtc, "20240517143005", 1715956205},
        {kCentralEurope, "20240517143005", 1715956205 - 2 * 3600},  // summer time
        {kCentralEurope, "20240117143005", 1705501805 - 3600},
        {kUsEastern, "20240517143005", 1715956205 + 4 * 3600},      // summer time
        {kUsEastern, "20240117143005", 1705501805 + 5 * 3600},
        {kUtc, "20240229000000", 1709164800},                        // leap day
        {kUtc, "20380119031407", INT32_MAX},                         // last 32-bit second
        {kUtc, "19700101000001", 1},
        // Each piece ends at its first non-digit: the seconds "5\0" read as 5, "\0" as 0.
        {kUtc, "2024051714305", 1715956205},
        {kUtc, "202405171430", 1715956200},
    };
    for (const DigitCase& c : cases) {
        LocalTimeZone zone(c.zone);
        EXPECT_EQ(device::StartFieldToTime(DigitField(c.digits)), c.expected)
            << c.zone << " " << c.digits;
    }
}

TEST(StartFieldToTime, DigitFormGivesTheWrittenLocalCalendar) {
    LocalTimeZone zone(kCentralEurope);
    const std::time_t t = device::StartFieldToTime(DigitField("20240517143005"));
    std::tm tm{};
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    EXPECT_EQ(tm.tm_year + 1900, 2024);
    EXPECT_EQ(tm.tm_mon + 1, 5);
    EXPECT_EQ(tm.tm_mday, 17);
    EXPECT_EQ(tm.tm_hour, 14);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_sec, 5);
}

TEST(StartFieldToTime, RepeatedHourAtSummerTimeEndIsOneOfItsTwoTimes) {
    LocalTimeZone zone(kCentralEurope);
    const std::int32_t t = device::StartFieldToTime(DigitField("20241027023000"));
    // This is 02:30 read as UTC. The local clock shows it once at UTC+2 and again at UTC+1, and
    // the digits cannot tell which, so either is accepted.
    const std::int32_t utc = 1729996200;
    EXPECT_TRUE(t == utc - 2 * 3600 || t == utc - 3600) << t;
}

TEST(StartFieldToTime, UnconvertibleDigitFormIsNoTime) {
    LocalTimeZone zone(kUtc);
    // Dates that do not exist must be refused, not carried over: 31 April may not turn into 1 May.
    // The good range starts at second 1 and ends at 2147483647, one second before 03:14:08 on 19
    // January 2038.
    const char* cases[] = {
        "ABCDEFGHIJKLMN",
        "00000000000000",
        "2024-5-17 1430",   // month piece "-5" stops at once
        "20241317143005",   // month 13
        "20240017143005",   // month 0
        "20240431120000",   // 31 April
        "20230229120000",   // no leap day in 2023
        "20240517243005",   // hour 24
        "20240517146005",   // minute 60
        "20240517143060",   // second 60
        "19700101000000",   // 0 means no time
        "19691231235959",   // before 1970
        "20380119031408",   // beyond 32 bits
        "99991231235959",
    };
    for (const char* digits : cases) {
        EXPECT_EQ(device::StartFieldToTime(DigitField(digits)), 0) << digits;
    }
}

TEST(StartFieldToTime, FieldTooShortForItsFormIsNoTime) {
    const std::uint8_t value[] = {0xF0, 1, 2, 3};
    EXPECT_EQ(device::StartFieldToTime(value), 0);
    // Thirteen bytes in all, which is refused, whereas thirteen digits in a full 16-byte field are
    // read.
    const std::uint8_t digits[] = {'2', '0', '2', '4', '0', '5', '1', '7', '1', '4', '3', '0', '0'};
    EXPECT_EQ(device::StartFieldToTime(digits), 0);
}

TEST(MakeTimeField, TimeValueFormWithZeroTail) {
    const auto f = device::MakeTimeField(0x12345678);
    const std::array<std::uint8_t, 15> expected{0xF0, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(f, expected);
    // It is what a start request carries.
    loggerlink::StartCommand cmd;
    cmd.startField = f;
    EXPECT_EQ(cmd.startField[0], 0xF0);
}

TEST(MakeTimeField, ReadsBackUnchanged) {
    for (std::int32_t t : {0, 1, 1715956205, INT32_MAX, -1, INT32_MIN}) {
        EXPECT_EQ(device::StartFieldToTime(device::MakeTimeField(t)), t) << t;
    }
}

TEST(DigitFormText, LocalTimeInFourteenDigits) {
    // Times that StartFieldToTime would not read back from digits, 0 and negative ones, still get
    // their text.
    const struct { const char* zone; std::int32_t t; const char* text; } cases[] = {
        {kUtc, 1715956205, "20240517143005"},
        {kCentralEurope, 1715956205, "20240517163005"},
        {kCentralEurope, 1705501805, "20240117153005"},
        {kUsEastern, 1715956205, "20240517103005"},
        {kUtc, 0, "19700101000000"},
        {kUtc, INT32_MIN, "19011213204552"},
    };
    for (const auto& c : cases) {
        LocalTimeZone zone(c.zone);
        EXPECT_EQ(device::DigitFormText(c.t).value_or("(none)"), c.text) << c.zone << " " << c.t;
    }
}

TEST(WriteDigitForm, OverwritesFourteenBytesAndReadsBack) {
    for (const char* z : {kCentralEurope, kUsEastern}) {
        LocalTimeZone zone(z);
        // 1711846800 is 01:00 UTC on 31 March 2024, the moment Central Europe jumps from 02:00 to
        // 03:00.
        for (std::int32_t t : {1715956205, 1705501805, 1711846800 /* CET switch day */}) {
            Field f;
            f.fill(0xAA);
            ASSERT_TRUE(device::WriteDigitForm(f, t));
            // No terminator is written: the two bytes after the digits keep their old value.
            EXPECT_EQ(f[14], 0xAA);
            EXPECT_EQ(f[15], 0xAA);
            EXPECT_EQ(device::StartFieldToTime(f), t) << z << " " << t;
        }
    }
}

TEST(WriteDigitForm, ShortFieldIsLeftAlone) {
    std::vector<std::uint8_t> f(13, 0xAA);
    EXPECT_FALSE(device::WriteDigitForm(f, 1715956205));
    EXPECT_EQ(f, std::vector<std::uint8_t>(13, 0xAA));
}

}  // namespace
