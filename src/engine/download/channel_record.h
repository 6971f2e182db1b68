// SPDX-License-Identifier: GPL-3.0-or-later
// The document's channel: the raw 16-bit values of the last sampled download and the
// attributes the voltage/pulse file is written with. Built on the UI thread from a
// library's reply record after the worker's done message, when the procedure has
// corrected the start-time field.
#pragma once

#include <loggerlink/record.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace download {

inline constexpr std::uint16_t kChannelFormatVersion = 1;
inline constexpr std::size_t kUnitTextSize = 10;  // terminator included, as the file keeps it

// All fields zero until the first build.
struct ChannelRecord {
    bool loaded = false;
    std::uint16_t formatVersion = 0;
    std::string channelName;       // ComposeChannelName of group and unit, at most 19 characters
    std::uint8_t recordingMode = 0;  // 0 Endless, 0x80 One Time
    std::uint32_t interval = 0;    // seconds
    // The start-time field read as a time: the stored value of the time-value form, the
    // digits as local time, -1 when the field gives no time (an empty field included).
    std::int32_t startTime = 0;
    std::int32_t timeOffset = 0;   // always 0
    std::uint8_t startMethod = 0;
    std::uint32_t sampleCount = 0;
    std::string unitText;          // "V", "Pulse", "%" or empty
    std::int16_t factor = 0;       // 1, or the moisture factor
    std::uint8_t factorDecimals = 0;  // 0, or 4 for moisture
    std::int16_t offset = 0;       // 0, or the scaled moisture offset
    std::uint8_t conversionFlag = 0;  // 1 for moisture
    std::uint8_t pulseState = 0;   // 0 'V', 1 'v', 2 'H', 3 'L', 7 moisture
    std::vector<std::int16_t> values;  // sampleCount values in logger order

    bool operator==(const ChannelRecord&) const = default;
};

// Fill the channel from a record after a download: as many values as the serial
// record's received-bytes count (offset 60), or the USB header's transfer byte count,
// give. False, with the channel released, when the values cannot be had: no memory, or
// a record without a data area or whose count reaches past it.
// startTime: the start the download worked out (DownloadState::sampledStartTime), taken
// as it is instead of the digits it wrote into the field; without it the field gives
// the start. Either way a start of 0 or less is kept as -1.
bool BuildChannelFromSerial(ChannelRecord& channel, const loggerlink::SerialReplyRecord& record,
                            std::optional<std::int32_t> startTime = std::nullopt);
bool BuildChannelFromUsb(ChannelRecord& channel, const loggerlink::PC_GET_DATA_ALL_USB& record,
                         std::optional<std::int32_t> startTime = std::nullopt);

// Frees the values and clears every field (loaded false).
void ReleaseChannel(ChannelRecord& channel);

// The moisture conversion of a header: the factor as signed 16 bits, and the 32-bit
// offset value (offsets 38, 61, 62) x 0.001 truncated toward zero, kept in 16 bits.
std::int16_t MoistureFactor(std::uint16_t factorField);
std::int16_t ScaledMoistureOffset(std::int32_t offsetValue);

}  // namespace download
