// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a download that need no logger: the range, the byte count, the blocks and
// their texts, the event range start and the event block check.
#include "engine/download/download_procedure.h"
#include "engine/download/download_range.h"
#include "engine/download/download_texts.h"

#include "engine/device/local_time_zone.h"
#include "engine/device/settings_record.h"
#include "engine/device/start_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace download;

TEST(DownloadRange, CountAndUnitInSeconds) {
    struct Case {
        std::int32_t count;
        int unit;
        std::optional<std::uint32_t> seconds;
    };
    for (const Case& c : {
             Case{0, kUnitHour, 0u},              // all data
             Case{2, kUnitHour, 7200u},
             Case{3, kUnitDay, 259200u},
             Case{99999, kUnitHour, 359'996'400u},
             Case{49710, kUnitDay, 4'294'944'000u},  // the last count that fits
             Case{49711, kUnitDay, 0u},              // beyond 32 bits: all data
             Case{99999, kUnitDay, 0u},
             Case{5, -1, 0u},                        // no unit selected
             Case{-1, kUnitHour, std::nullopt},
             Case{-1, kUnitDay, std::nullopt},
             Case{INT32_MIN, -1, std::nullopt},
         }) {
        SCOPED_TRACE(testing::Message() << c.count << " unit " << c.unit);
        EXPECT_EQ(ComputeRangeSeconds(c.count, c.unit), c.seconds);
    }
}

TEST(DownloadRequestBytes, TwoBytesPerIntervalUpToSixteenBits) {
    std::array<std::uint8_t, 16> field{};
    struct Case {
        std::uint32_t range;
        std::uint16_t interval;
        std::uint16_t bytes;
    };
    for (const Case& c : {
             Case{0, 60, 0},
             Case{3600, 60, 120},
             Case{3659, 60, 120},           // a part interval asks for nothing more
             Case{7200, 60, 240},
             Case{259200, 60, 8640},
             Case{1'966'050, 60, 65534},
             Case{1'966'080, 60, 0},        // 65536 bytes: all data
             Case{4'294'944'000u, 1, 0},
             Case{2'147'483'748u, 1, 0},    // twice the quotient must not wrap to 200
         }) {
        SCOPED_TRACE(c.range);
        const auto r = ComputeRequestBytes(c.range, field, c.interval);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->bytes, c.bytes);
        EXPECT_EQ(r->start, 0);
    }
    EXPECT_FALSE(ComputeRequestBytes(3600, field, 0));

    const auto value = device::MakeTimeField(1'700'000'000);
    std::copy(value.begin(), value.end(), field.begin());
    EXPECT_EQ(ComputeRequestBytes(3600, field, 60)->start, 1'700'000'000);
}

TEST(DownloadBlocks, SizesProgressAndCountTexts) {
    struct Step {
        int size, progress;
        const char* count;
    };
    struct Case {
        std::uint16_t bytes;
        std::vector<Step> steps;
    };
    for (const Case& c : {
             Case{120, {{120, 1000, "60 / 60 Data"}}},
             Case{1024, {{1024, 1000, "512 / 512 Data"}}},
             Case{2050, {{1024, 333, "512 / 1025 Data"}, {1024, 666, "1024 / 1025 Data"}, {2, 1000, "1025 / 1025 Data"}}},
             Case{2048, {{1024, 500, "512 / 1024 Data"}, {1024, 1000, "1024 / 1024 Data"}}},
             Case{0, {}},
         }) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(BlockCount(c.bytes), static_cast<int>(c.steps.size()));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const BlockPlan p = PlanBlock(c.bytes, static_cast<int>(i));
            EXPECT_EQ(p.size, c.steps[i].size);
            EXPECT_EQ(p.progress, c.steps[i].progress);
            EXPECT_EQ(DataCountText(p.doneBytes, c.bytes), c.steps[i].count);
        }
    }
    ASSERT_EQ(BlockCount(65535), 64);
    EXPECT_EQ(PlanBlock(65535, 62).progress, 984);
    EXPECT_EQ(PlanBlock(65535, 63).size, 1023);
}

TEST(DownloadTexts, FailedOutcomeSaysDownloadNotStop) {
    EXPECT_STREQ(FailureText(1), "There is no saved data.");
    EXPECT_STREQ(FailureText(0), "Failure to Download Recorded Data.");
}

// ---- event logs ----

class EventRangeStart : public ::testing::Test {
protected:
    std::string fieldText() const { return std::string(reinterpret_cast<const char*>(field.data()), 14); }
    static std::string digits(std::int64_t t) { return *device::DigitFormText(static_cast<std::int32_t>(t)); }

    LocalTimeZone zone{kUsEastern};
    const std::time_t now = Local(2024, 3, 10, 12, 0, 0);  // the day summer time began
    std::array<std::uint8_t, 16> field{};
    // Base and range start as times, and the field's digits of the start.
    void expect(std::uint32_t range, std::uint32_t elapsed, std::int64_t base, std::int64_t start) {
        const download::EventRange r = SetEventRangeStart(range, elapsed, field, now);
        EXPECT_EQ(r.base, base);
        EXPECT_EQ(r.start, start);
        EXPECT_EQ(fieldText(), digits(start));
    }
};

TEST_F(EventRangeStart, BaseIsWhenTheLogBeganAndTheFieldGetsTheRangeStart) {
    field[15] = 0x5A;  // past the digits: left alone
    expect(3600, 86400, now - 86400, now - 3600);
    EXPECT_EQ(field[15], 0x5A);

    // The whole log, a range reaching exactly to its beginning, and one beyond it.
    expect(0, 86400, now - 86400, now - 86400);
    expect(86400, 86400, now - 86400, now - 86400);
    expect(86401, 86400, now - 86400, now - 86400);

    // Elapsed seconds beyond now: the base is 0.
    expect(60, static_cast<std::uint32_t>(now) + 5, 0, now - 60);
}

template <class Record>
class EventBlockCheck : public ::testing::Test {
protected:
    EventBlockCheck() : record(std::make_unique<Record>()) {
        record->setU32(Record::kDataRef, Record::kDataArea);
        setCount(0xFFFF);  // what the library counted
    }
    device::MutableHeaderView h() {
        if constexpr (std::is_same_v<Record, loggerlink::SerialReplyRecord>) return device::SerialHeader(*record);
        else return device::UsbHeader(*record);
    }
    void rangeStart(std::int32_t t) { rangeStart_ = t; }
    void entry(std::size_t n, std::uint32_t v) { record->setU32(Record::kDataArea + 4 * n, v); }
    void setCount(std::uint32_t n) {
        if constexpr (std::is_same_v<Record, loggerlink::SerialReplyRecord>) record->setU32(Record::kRecvBytes, n);
        else record->setU16(Record::kEventBytes, static_cast<std::uint16_t>(n));
    }
    std::uint32_t count() const {
        if constexpr (std::is_same_v<Record, loggerlink::SerialReplyRecord>) return record->u32(Record::kRecvBytes);
        else return record->u16(Record::kEventBytes);
    }
    bool check(std::int32_t base, int index) { return CheckEventBlock(*record, base, rangeStart_, index); }

    std::unique_ptr<Record> record;
    std::int32_t rangeStart_ = 0;
};
using EventRecords = ::testing::Types<loggerlink::SerialReplyRecord, loggerlink::PC_GET_DATA_ALL_USB>;
TYPED_TEST_SUITE(EventBlockCheck, EventRecords);

TYPED_TEST(EventBlockCheck, StopsAtTheFirstEntryOlderThanTheRangeStart) {
    const std::int32_t base = 1'700'000'000;
    this->rangeStart(base + 5000);
    // Block 1: newest first; the kind bits do not count toward the time.
    for (std::size_t k = 0; k < 256; ++k) this->entry(256 + k, (3u << 30) | static_cast<std::uint32_t>(9000 - 10 * k));
    for (std::size_t k = 0; k < 256; ++k) this->entry(k, static_cast<std::uint32_t>(20000 - k));
    EXPECT_TRUE(this->check(base, 0));
    EXPECT_EQ(this->count(), 0xFFFFu);
    // 9000 - 10k < 5000 from k = 401 on, which block 1 does not reach: it goes on.
    EXPECT_TRUE(this->check(base, 1));
    this->entry(256 + 7, 4999);
    EXPECT_FALSE(this->check(base, 1));
    EXPECT_EQ(this->count(), (256u + 7) * 4);
    // An entry exactly at the range start is still in it.
    this->setCount(0xFFFF);
    this->entry(256 + 7, 5000);
    EXPECT_TRUE(this->check(base, 1));
}

TYPED_TEST(EventBlockCheck, ListEndStopsWithoutTouchingTheCount) {
    const std::int32_t base = 1'700'000'000;
    this->rangeStart(base);
    for (std::size_t k = 0; k < 10; ++k) this->entry(k, 100);
    EXPECT_FALSE(this->check(base, 0));  // entry 10 is 0
    EXPECT_EQ(this->count(), 0xFFFFu);

    this->record->setU32(TypeParam::kDataRef, 0);  // no data area at all
    EXPECT_FALSE(this->check(base, 0));
    EXPECT_EQ(this->count(), 0xFFFFu);
}

TYPED_TEST(EventBlockCheck, TimesBeforeNineteenSeventyCountAsZero) {
    // A base below 0 puts entries before 1970; they count as 0, which is not older than a
    // range start of 0.
    this->rangeStart(0);
    for (std::size_t k = 0; k < 256; ++k) this->entry(k, 1);
    EXPECT_TRUE(this->check(-100, 0));
    EXPECT_EQ(this->count(), 0xFFFFu);
}

}  // namespace
