#include "engine/download/channel_record.h"

#include "engine/device/settings_record.h"
#include "engine/device/start_time.h"
#include "engine/download/channel_name.h"
#include "engine/download/data_kind_table.h"

#include <new>

namespace download {
namespace {

// The file keeps -1 for a start the digits do not give, an empty field included, where
// the settings pages read 0. A start the download worked out is taken as it is: the
// digits it wrote for it name two moments in the repeated hour of a clock change.
std::int32_t ChannelStartTime(std::span<const std::uint8_t> field, std::optional<std::int32_t> known) {
    if (known) return *known > 0 ? *known : -1;
    if (field[0] == device::kTimeValueForm) return device::StartFieldToTime(field);
    const std::int32_t t = device::StartFieldToTime(field);
    return t > 0 ? t : -1;
}

template <class Record>
bool Build(ChannelRecord& c, const Record& record, device::HeaderView h, std::size_t bytes,
           std::optional<std::int32_t> startTime) {
    if (c.loaded) ReleaseChannel(c);
    const std::size_t n = bytes / 2;
    const std::size_t area = record.u32(Record::kDataRef);
    const auto data = record.span(area, 2 * n);
    if (n > 0 && (area == 0 || data.size() != 2 * n)) {
        ReleaseChannel(c);
        return false;
    }
    try {
        c.values.resize(n);
    } catch (const std::bad_alloc&) {
        ReleaseChannel(c);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) c.values[i] = static_cast<std::int16_t>(loggerlink::getU16(&data[2 * i]));

    c.loaded = true;
    c.formatVersion = kChannelFormatVersion;
    c.channelName = ComposeChannelName(h.groupName(), h.unitName());
    c.recordingMode = h.recordingMode();
    c.interval = h.interval();
    c.startTime = ChannelStartTime(h.startField(), startTime);
    c.timeOffset = 0;
    c.startMethod = h.startMethod();
    c.sampleCount = static_cast<std::uint32_t>(n);

    const DownloadKind* kind = FindDownloadKind(h.dataKind());
    c.unitText = kind ? kind->unitText : "";
    c.pulseState = kind ? kind->pulseState : 0;
    if (kind && kind->moisture) {
        c.factor = MoistureFactor(h.moistureFactor());
        c.factorDecimals = 4;
        c.offset = ScaledMoistureOffset(static_cast<std::int32_t>(h.totalOrOffset()));
        c.conversionFlag = 1;
    } else {
        c.factor = 1;
        c.factorDecimals = 0;
        c.offset = 0;
        c.conversionFlag = 0;
    }
    return true;
}

}  // namespace

std::int16_t MoistureFactor(std::uint16_t factorField) { return static_cast<std::int16_t>(factorField); }

std::int16_t ScaledMoistureOffset(std::int32_t offsetValue) {
    // The double product as the logger's conversion makes it; |value| / 1000 fits 32 bits.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(offsetValue * 0.001));
}

bool BuildChannelFromSerial(ChannelRecord& channel, const loggerlink::SerialReplyRecord& record,
                            std::optional<std::int32_t> startTime) {
    return Build(channel, record, device::SerialHeader(record), record.u32(loggerlink::SerialReplyRecord::kRecvBytes),
                 startTime);
}

bool BuildChannelFromUsb(ChannelRecord& channel, const loggerlink::PC_GET_DATA_ALL_USB& record,
                         std::optional<std::int32_t> startTime) {
    const device::HeaderView h = device::UsbHeader(record);
    return Build(channel, record, h, h.transferBytes(), startTime);
}

void ReleaseChannel(ChannelRecord& channel) { channel = ChannelRecord{}; }

}  // namespace download
