// SPDX-License-Identifier: GPL-3.0-or-later
// The document's channel built from the libraries' reply records.
#include "engine/download/channel_record.h"

#include "engine/device/code_tables.h"
#include "engine/device/local_time_zone.h"
#include "engine/device/settings_record.h"
#include "engine/device/start_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using download::ChannelRecord;
using loggerlink::PC_GET_DATA_ALL_USB;
using loggerlink::SerialReplyRecord;

// Writes a header and values into a record the way the libraries leave it after a
// sampled download: the data area referenced, the count where each library keeps it.
template <class Record>
struct Downloaded {
    // Tests start from this voltage channel and change only the part they are about. The group
    // name takes all eight characters that a channel name keeps of it, while U1 is shorter and has
    // to be padded.
    Downloaded() : record(std::make_unique<Record>()) {
        h().setInterval(600);
        h().setDataKind('V');
        h().setRecordingMode(device::kOneTime);
        h().setStartMethod(device::kProgrammedStart);
        h().setGroupName("GROUP-01");
        h().setUnitName("U1");
    }
    device::MutableHeaderView h() {
        if constexpr (std::is_same_v<Record, SerialReplyRecord>) return device::SerialHeader(*record);
        else return device::UsbHeader(*record);
    }
    void values(const std::vector<std::int16_t>& v) {
        // A reference of zero means that the record has no data, so it has to be set even though
        // the values are written straight to the data area.
        record->setU32(Record::kDataRef, Record::kDataArea);
        for (std::size_t i = 0; i < v.size(); ++i)
            record->setU16(Record::kDataArea + 2 * i, static_cast<std::uint16_t>(v[i]));
        // The count is in bytes, two to a sample: five values give 10, which the build turns back
        // into a sample count of 5.
        const auto bytes = static_cast<std::uint16_t>(2 * v.size());
        if constexpr (std::is_same_v<Record, SerialReplyRecord>) record->setU32(Record::kRecvBytes, bytes);
        else h().setTransferBytes(bytes);
    }
    bool build(ChannelRecord& c) {
        if constexpr (std::is_same_v<Record, SerialReplyRecord>) return download::BuildChannelFromSerial(c, *record);
        else return download::BuildChannelFromUsb(c, *record);
    }
    std::unique_ptr<Record> record;
};

template <class Record>
class ChannelBuild : public ::testing::Test {
protected:
    LocalTimeZone zone{kCentralEurope};
    Downloaded<Record> d;
    ChannelRecord channel;
};
using Records = ::testing::Types<SerialReplyRecord, PC_GET_DATA_ALL_USB>;
TYPED_TEST_SUITE(ChannelBuild, Records);

TYPED_TEST(ChannelBuild, TakesValuesAndSettingsFromTheRecord) {
    // Includes both ends of the 16-bit range and -1, which is stored as 0xFFFF and must come back
    // negative.
    const std::vector<std::int16_t> values{0, -1, 32767, -32768, 1234};
    this->d.values(values);
    const auto field = device::MakeTimeField(1'715'950'000);
    std::copy(field.begin(), field.end(), this->d.h().startField().begin());
    ASSERT_TRUE(this->d.build(this->channel));

    ChannelRecord expected;
    expected.loaded = true;
    expected.formatVersion = 1;
    // The unit name is padded with blanks to eight characters, giving 8 + 3 + 8 = 19 in all.
    expected.channelName = "GROUP-01 / U1      ";
    expected.recordingMode = device::kOneTime;
    expected.interval = 600;
    expected.startTime = 1'715'950'000;
    expected.startMethod = device::kProgrammedStart;
    expected.sampleCount = 5;
    expected.unitText = "V";
    expected.factor = 1;
    expected.values = values;
    // Compares whole records, so a field not set above must have kept its default.
    EXPECT_EQ(this->channel, expected);
}

TYPED_TEST(ChannelBuild, DataKindGivesUnitPulseStateAndConversion) {
    struct Case {
        std::uint8_t kind;
        const char* unit;
        std::uint8_t pulse;
        std::int16_t factor;
        std::uint8_t decimals;
        std::int16_t offset;
        std::uint8_t flag;
    };
    this->d.values({5});
    // Both settings stay in the header for all the cases, so the kinds other than W and w show
    // that the build ignores them there: factor 1 and offset 0 in place of 936 and -376.
    this->d.h().setMoistureFactor(936);
    this->d.h().setTotalOrOffset(static_cast<std::uint32_t>(-376000));
    // One channel is rebuilt throughout. E and x come after the moisture kinds, so a unit, pulse
    // state or offset left over from w would show.
    for (const Case& c : {
             Case{'V', "V", 0, 1, 0, 0, 0},
             Case{'v', "V", 1, 1, 0, 0, 0},
             Case{'H', "Pulse", 2, 1, 0, 0, 0},
             Case{'L', "Pulse", 3, 1, 0, 0, 0},
             Case{'W', "%", 7, 936, 4, -376, 1},
             Case{'w', "%", 7, 936, 4, -376, 1},
             Case{'E', "", 0, 1, 0, 0, 0},
             Case{'x', "", 0, 1, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.kind);
        this->d.h().setDataKind(c.kind);
        ASSERT_TRUE(this->d.build(this->channel));
        EXPECT_EQ(this->channel.unitText, c.unit);
        EXPECT_EQ(this->channel.pulseState, c.pulse);
        EXPECT_EQ(this->channel.factor, c.factor);
        EXPECT_EQ(this->channel.factorDecimals, c.decimals);
        EXPECT_EQ(this->channel.offset, c.offset);
        EXPECT_EQ(this->channel.conversionFlag, c.flag);
    }
}

TYPED_TEST(ChannelBuild, StartTimeOfEachFieldForm) {
    this->d.values({1, 2});
    auto field = this->d.h().startField();
    // The field is a view into the record, so writing through it changes what the next build
    // reads; each call therefore builds afresh.
    auto startOf = [&] {
        EXPECT_TRUE(this->d.build(this->channel));
        return this->channel.startTime;
    };
    std::fill(field.begin(), field.end(), 0);
    EXPECT_EQ(startOf(), -1);
    // Copies 14 digits without a terminator; they are read as year, month, day, hour, minute and
    // second of local time.
    std::memcpy(field.data(), "20240517143005", 14);
    EXPECT_EQ(startOf(), Local(2024, 5, 17, 14, 30, 5));
    std::memcpy(field.data(), "20241317143005", 14);  // month 13
    EXPECT_EQ(startOf(), -1);
    const auto value = device::MakeTimeField(-5);  // the stored value, whatever it is
    std::copy(value.begin(), value.end(), field.begin());
    EXPECT_EQ(startOf(), -5);
}

TYPED_TEST(ChannelBuild, GroupNameFillingItsFieldGivesItsFirstEightCharacters) {
    this->d.values({1});
    // Nine characters and no terminator within the field.
    std::memcpy(this->d.h().bytes().data() + loggerlink::hdr::kGroupName, "ABCDEFGHIJ", 9);
    ASSERT_TRUE(this->d.build(this->channel));
    EXPECT_EQ(this->channel.channelName, "ABCDEFGH / U1      ");
}

TYPED_TEST(ChannelBuild, RebuildReplacesAndReleaseClears) {
    this->d.values({1, 2, 3});
    ASSERT_TRUE(this->d.build(this->channel));
    // Fewer values than before, so samples kept from the first build would show as extra elements.
    this->d.values({9});
    ASSERT_TRUE(this->d.build(this->channel));
    EXPECT_EQ(this->channel.values, std::vector<std::int16_t>{9});
    EXPECT_EQ(this->channel.sampleCount, 1u);

    download::ReleaseChannel(this->channel);
    EXPECT_EQ(this->channel, ChannelRecord{});
    EXPECT_FALSE(this->channel.loaded);
}

TYPED_TEST(ChannelBuild, RecordWithoutDataAreaIsRefusedAndLeavesNothingLoaded) {
    this->d.values({1, 2});
    ASSERT_TRUE(this->d.build(this->channel));
    // The samples and their count are still there; the zero reference alone makes the build fail,
    // and the channel loaded before is emptied too.
    this->d.record->setU32(TypeParam::kDataRef, 0);
    EXPECT_FALSE(this->d.build(this->channel));
    EXPECT_EQ(this->channel, ChannelRecord{});
}

TEST(ChannelBuildCounts, SerialCountsReceivedBytesUsbTheTransferBytes) {
    // After an event range stop only the serial count is lowered; the USB build reads the
    // header's transfer count and never the event count.
    Downloaded<SerialReplyRecord> serial;
    serial.values({1, 2, 3, 4});
    // Two bytes would be one sample, so a result of 4 shows that the count came from the 8
    // received bytes.
    serial.h().setTransferBytes(2);
    ChannelRecord c;
    ASSERT_TRUE(download::BuildChannelFromSerial(c, *serial.record));
    EXPECT_EQ(c.sampleCount, 4u);

    Downloaded<PC_GET_DATA_ALL_USB> usb;
    usb.values({1, 2, 3, 4});
    usb.record->setU16(PC_GET_DATA_ALL_USB::kEventBytes, 2);
    ASSERT_TRUE(download::BuildChannelFromUsb(c, *usb.record));
    EXPECT_EQ(c.values, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(ChannelMoisture, OffsetIsTruncatedTowardZeroAndFactorSigned) {
    EXPECT_EQ(download::ScaledMoistureOffset(-376000), -376);
    // Division by 1000 drops the fraction: rounding down would give -377 here, and -999 below
    // would become -1 instead of 0.
    EXPECT_EQ(download::ScaledMoistureOffset(-376999), -376);
    EXPECT_EQ(download::ScaledMoistureOffset(376999), 376);
    EXPECT_EQ(download::ScaledMoistureOffset(-999), 0);
    EXPECT_EQ(download::ScaledMoistureOffset(40'000'000), -25536);  // 40000 kept in 16 bits
    EXPECT_EQ(download::MoistureFactor(936), 936);
    EXPECT_EQ(download::MoistureFactor(0xFFFF), -1);
}

}  // namespace
