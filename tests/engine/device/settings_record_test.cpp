/*
 * Checks how a logger's 70-byte settings header is read and written in place inside two larger
 * records, at offset 252 of the serial one and 344 of the USB one. SampleHeader lays the header
 * out by hand and ExpectSampleFields lists the values those bytes must decode to, so the reading
 * test and the writing test are held to one independent layout. A change to either helper has to
 * be matched in the other and in the setter calls of the writing test. The NameField tests cover
 * the 9-byte name fields by themselves.
 */
#include "engine/device/settings_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <algorithm>

#include "engine/device/limit_codes.h"
#include "engine/device/start_time.h"
#include "engine/device/local_time_zone.h"

namespace {

using Image = std::array<std::uint8_t, 70>;

// A header as a logger sends it, laid out byte by byte.
Image SampleHeader() {
    // Bytes not set below stay zero. The writing test relies on that: it clears the header before
    // calling the setters, so a gap such as bytes 46 and 47 compares equal.
    Image h{};
    // Numbers are stored low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
    h[0] = 0x2C; h[1] = 0x01;                        // interval 300
    std::memcpy(&h[2], "GROUP-01", 9);               // 8 characters and the zero
    std::memcpy(&h[11], "Unit", 5);
    h[20] = 0xF0; h[21] = 0xED; h[22] = 0x69; h[23] = 0x47; h[24] = 0x66;  // 1715956205
    h[36] = 'H';
    h[37] = 'X';
    // This number is split: bytes 38 and 39 hold its low half 0x1234, bytes 61 and 62 its high
    // half 0x8056.
    h[38] = 0x34; h[39] = 0x12; h[61] = 0x56; h[62] = 0x80;  // 0x80561234
    h[40] = 0x01; h[41] = 0x02; h[42] = 0x03; h[43] = 0x04;  // 0x04030201
    h[44] = 1;
    h[45] = 0x80;
    h[48] = 0x10; h[49] = 0x0E; h[50] = 0x00; h[51] = 0x00;  // 3600
    h[52] = 200;
    h[56] = 0x14; h[57] = 0x00;                      // lower 20
    h[58] = 0xF4; h[59] = 0x01;                      // upper 500
    h[60] = 1;
    h[64] = 0x00; h[65] = 0x7D;                      // 32000
    h[66] = 0x02; h[67] = 0x7D;                      // 32002
    h[68] = 0xE8; h[69] = 0x03;                      // 1000
    return h;
}

void ExpectSampleFields(device::HeaderView v) {
    EXPECT_EQ(v.interval(), 300);
    EXPECT_EQ(v.groupName(), "GROUP-01");
    EXPECT_EQ(v.unitName(), "Unit");
    EXPECT_EQ(device::StartFieldToTime(v.startField()), 1715956205);
    EXPECT_EQ(v.dataKind(), 'H');
    EXPECT_EQ(v.seriesCode(), 'X');
    EXPECT_EQ(v.totalOrOffset(), 0x80561234u);
    EXPECT_EQ(v.batteryCounter(), 0x04030201u);
    EXPECT_EQ(v.startMethod(), 1);
    EXPECT_EQ(v.recordingMode(), 0x80);
    EXPECT_EQ(v.elapsedSeconds(), 3600u);
    EXPECT_EQ(v.preheatCode(), 200);
    EXPECT_EQ(v.lowerLimitCode(), 20);
    EXPECT_EQ(v.upperLimitCode(), 500);
    EXPECT_EQ(v.wirelessRestriction(), 1);
    EXPECT_EQ(v.transferBytes(), 32000);
    EXPECT_EQ(v.recordedBytes(), 32002);
    EXPECT_EQ(v.moistureFactor(), 1000);
}

class SettingsHeader : public ::testing::Test {
protected:
    std::unique_ptr<loggerlink::SerialReplyRecord> serial = std::make_unique<loggerlink::SerialReplyRecord>();
    std::unique_ptr<loggerlink::PC_GET_DATA_ALL_USB> usb = std::make_unique<loggerlink::PC_GET_DATA_ALL_USB>();
};

TEST_F(SettingsHeader, ReadsFieldsAtEachRecordsOffset) {
    const Image h = SampleHeader();
    std::memcpy(serial->data() + 252, h.data(), h.size());
    std::memcpy(usb->data() + 344, h.data(), h.size());
    // as_const makes this go through the overload for const records; the writing test uses the one
    // for mutable records.
    ExpectSampleFields(device::SerialHeader(std::as_const(*serial)));
    ExpectSampleFields(device::UsbHeader(std::as_const(*usb)));
}

TEST_F(SettingsHeader, WritesTheSameBytesItReadsAndNothingElse) {
    // 0xCC marks the bytes outside the header, so a setter that strays just past either end shows
    // up at 251 or 322 (252 + 70).
    std::memset(serial->data(), 0xCC, serial->size());
    const device::MutableHeaderView v = device::SerialHeader(*serial);
    std::fill(v.bytes().begin(), v.bytes().end(), std::uint8_t{0});
    v.setInterval(300);
    v.setGroupName("GROUP-01");
    v.setUnitName("Unit");
    const auto field = device::MakeTimeField(1715956205);
    // MakeTimeField gives 15 bytes for a 16-byte field; the last byte stays zero from the fill
    // above.
    std::copy(field.begin(), field.end(), v.startField().begin());
    v.setDataKind('H');
    v.setSeriesCode('X');
    v.setTotalOrOffset(0x80561234u);
    v.setBatteryCounter(0x04030201u);
    v.setStartMethod(1);
    v.setRecordingMode(0x80);
    v.setElapsedSeconds(3600);
    v.setPreheatCode(200);
    v.setLowerLimitCode(20);
    v.setUpperLimitCode(500);
    v.setWirelessRestriction(1);
    v.setTransferBytes(32000);
    v.setRecordedBytes(32002);
    v.setMoistureFactor(1000);

    const Image expected = SampleHeader();
    EXPECT_EQ(0, std::memcmp(serial->data() + 252, expected.data(), expected.size()));
    EXPECT_EQ(serial->data()[251], 0xCC);
    EXPECT_EQ(serial->data()[252 + 70], 0xCC);
}

TEST_F(SettingsHeader, UsbHeaderSits92BytesLater) {
    device::UsbHeader(*usb).setInterval(0x1234);
    EXPECT_EQ(usb->u16(344), 0x1234);
    device::SerialHeader(*serial).setInterval(0x1234);
    EXPECT_EQ(serial->u16(252), 0x1234);
}

TEST_F(SettingsHeader, DigitFormWrittenIntoRecordReadsBack) {
    LocalTimeZone zone(kCentralEurope);
    const device::MutableHeaderView v = device::UsbHeader(*usb);
    // The digits take 14 of the 16 bytes; these two marker values must survive the write.
    v.startField()[14] = 0x77;
    v.startField()[15] = 0x66;
    ASSERT_TRUE(device::WriteDigitForm(v.startField(), 1715956205));
    // 1715956205 is 14:30:05 UTC on 17 May 2024, which summer time at UTC+2 turns into 16:30:05.
    EXPECT_EQ(0, std::memcmp(usb->data() + 344 + 20, "20240517163005\x77\x66", 16));
    EXPECT_EQ(device::StartFieldToTime(device::HeaderView(v).startField()), 1715956205);
}

TEST_F(SettingsHeader, BothLimitCodesZeroMeansNoLimits) {
    const device::MutableHeaderView v = device::SerialHeader(*serial);
    for (char kind : {'V', 'v', 'W', 'w', 'H', 'L', 'E'}) {
        v.setDataKind(static_cast<std::uint8_t>(kind));
        v.setUpperLimitCode(0);
        v.setLowerLimitCode(0);
        const device::LimitValues off = device::ReadLimitValues(v);
        EXPECT_FALSE(off.on) << kind;
        EXPECT_EQ(off.upper, 0.0) << kind;
        EXPECT_EQ(off.lower, 0.0) << kind;
    }
    // Both codes fit (code - 16384) / 1000 for this kind: 17884 gives 1.5 and 14384 gives -2.0.
    v.setDataKind('V');
    v.setUpperLimitCode(17884);
    v.setLowerLimitCode(14384);
    const device::LimitValues on = device::ReadLimitValues(v);
    EXPECT_TRUE(on.on);
    EXPECT_DOUBLE_EQ(on.upper, 1.5);
    EXPECT_DOUBLE_EQ(on.lower, -2.0);
}

TEST(NameField, UpToTerminatorAtMostEight) {
    // Each literal supplies at least nine bytes, embedded zeros included, since the loop copies
    // nine without looking for a terminator.
    const struct { const char* bytes; const char* text; } cases[] = {
        {"GROUP-01\0", "GROUP-01"},
        {"AB\0CDEFG\0", "AB"},
        {"\0BCDEFGH\0", ""},
        {"ABCDEFGHI", "ABCDEFGH"},  // no terminator: the ninth byte is not text
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 9> f{};
        std::memcpy(f.data(), c.bytes, 9);
        EXPECT_EQ(device::ReadNameField(f), c.text);
    }
}

TEST(NameField, WriteCutsToEightAndClearsTheRest) {
    const struct { const char* text; std::array<std::uint8_t, 9> bytes; } cases[] = {
        {"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0}},
        {"X", {'X', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 9> f;
        // Old contents that must all be replaced: "X" has to leave one letter and eight zeros,
        // with no 0xAA behind it.
        f.fill(0xAA);
        device::WriteNameField(f, c.text);
        EXPECT_EQ(f, c.bytes) << c.text;
    }
}

}  // namespace
