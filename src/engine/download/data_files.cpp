#include "engine/download/data_files.h"

#include "engine/device/settings_record.h"
#include "engine/download/channel_name.h"
#include "engine/platform/messages.h"

#include <cfileovs/cfileovs.h>
#include <cfileugd/cfileugd.h>

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace download {
namespace {

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Local calendar time. A time the C library cannot break down stays all zero, which the
// writers refuse as no date.
std::tm brokenDown(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) tm = std::tm{};
    return tm;
}

struct DialogTexts {
    const char* description;
    const char* extension;
    const char* defaultExtension;
    bool confirmOverwrite;
};
constexpr DialogTexts kOvsDialog{kOvsDescription, kOvsExtension, kOvsDefaultExtension, false};
constexpr DialogTexts kUgdDialog{kUgdDescription, kUgdExtension, kUgdDefaultExtension, true};

std::optional<QString> askPlace(FileChooser& chooser, const DialogTexts& t) {
    auto chosen = chooser.askSavePath(QLatin1String(t.description), QLatin1String(t.extension),
                                      QLatin1String(t.defaultExtension), t.confirmOverwrite);
    if (chosen && chosen->isEmpty()) return std::nullopt;
    return chosen;
}

// Writes with write (path, error out) into names.path until it succeeds, or until the
// user, told why it failed, cancels the Save dialog offered for another place.
template <class Write>
int writeOrAskAgain(DataFileNames& names, FileChooser& chooser, const DialogTexts& dialog, Write write) {
    QString path = names.path;
    for (;;) {
        QString error;
        if (write(path, &error)) {
            names = NamesOf(path);
            return 1;
        }
        platform::showMessage(error + QStringLiteral("\nPlease choose another place to save the data."));
        const auto other = askPlace(chooser, dialog);
        if (!other) return 0;
        path = *other;
    }
}

// The data area of a reply record: from the offset its reference holds to the record's
// end; empty when there is none.
template <class Record>
std::span<const std::uint8_t> dataArea(const Record& record) {
    const std::uint32_t ref = record.u32(Record::kDataRef);
    if (ref == 0 || ref >= Record::kSize) return {};
    return record.span(ref, Record::kSize - ref);
}

struct EventLog {
    device::HeaderView header;
    std::span<const std::uint8_t> area;
    std::size_t receivedBytes;
};

std::uint8_t kindCode(std::uint32_t entry) {
    switch (entry >> 30) {
    case 1: return cfileugd::kKindFirst;
    case 2: return cfileugd::kKindSecond;
    case 3: return cfileugd::kKindThird;
    default: return cfileugd::kKindNone;
    }
}

int writeEventsAt(const QString& path, const EventLog& log, std::time_t base, const std::vector<std::int32_t>& times,
                  const std::vector<std::uint8_t>& kinds, QString* error) {
    CFileUgd f;
    f.StartSetHeader();
    f.RegistChannelNo(1, 1);
    f.StartSetRecord(1);
    f.SetChannelName(ComposeChannelName(log.header.groupName(), log.header.unitName()));
    f.SetVersion(0, 4, 0, 16497);
    f.SetStatusVal(1, 48);
    f.SetRecordInterval(log.header.interval(), 0, 0);
    f.SetRecSTime(brokenDown(base), 0);
    f.SetTimeOffset(0, 0);
    f.SetVScrollOffset(0);
    f.SetUnitInfo(kEventUnitText, 1, 0, 0, 0);
    f.SetRawData(1, 0, static_cast<std::uint32_t>(times.size()), times.data(), kinds.data());
    f.EndSetRecord();
    // Every result counts: a file that is not in place must not be shown.
    int result = f.WriteOpen(nativePath(path));
    if (result) result = f.SaveFile();
    result = f.Close() && result;
    if (!result && error) *error = QString::fromLocal8Bit(f.lastError());
    return result;
}

int writeEventFile(const EventLog& log, int action, DataFileNames& names, std::time_t base, FileChooser& chooser) {
    if (action == kActionSaveOnly || action == kActionSaveAndShow) {
        const auto chosen = askPlace(chooser, kUgdDialog);
        if (!chosen) return 0;
        names = NamesOf(*chosen);
    }
    const std::size_t n = std::min(log.receivedBytes / 4, log.area.size() / 4);
    if (n == 0) {
        platform::showMessage(QString::fromLatin1(kNoEventDataText));
        return 0;
    }
    // Entries come newest first; the file takes them oldest first.
    std::vector<std::int32_t> times(n);
    std::vector<std::uint8_t> kinds(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t e = loggerlink::getU32(log.area.data() + 4 * k);
        const auto t = static_cast<std::int32_t>(static_cast<std::uint32_t>(base + (e & 0x3FFFFFFFu)));
        times[n - 1 - k] = std::max(t, 0);
        kinds[n - 1 - k] = kindCode(e);
    }
    return writeOrAskAgain(names, chooser, kUgdDialog, [&](const QString& path, QString* error) {
        return writeEventsAt(path, log, base, times, kinds, error);
    });
}

}  // namespace

OvsChannel OvsChannelOf(const ChannelRecord& c) {
    OvsChannel o;
    o.formatVersion = c.formatVersion;
    o.channelName = c.channelName;
    o.recordingMode = c.recordingMode;
    o.interval = c.interval;
    o.startTime = c.startTime;
    o.timeOffset = c.timeOffset;
    o.startMethod = c.startMethod;
    o.unitText = c.unitText;
    o.factor = c.factor;
    o.factorDecimals = c.factorDecimals;
    o.offset = c.offset;
    o.conversionFlag = c.conversionFlag;
    o.pulseState = c.pulseState;
    o.values = c.values;
    return o;
}

int WriteOvsFileAt(const QString& path, const OvsChannel& c, QString* error) {
    CFileOVS f;
    const auto count = static_cast<std::uint32_t>(c.values.size());
    int result = f.WriteOpen(nativePath(path));
    if (result) {
        f.StartSetHeader();
        if (count > 0) f.RegistChannelNo(1);
        f.SaveHeader();
        f.StartSetRecord();
        result = f.SetChannelName(1, c.channelName);
        f.SetVersion(c.formatVersion, 1, 0, 1075);
        f.SetStatusVal(c.recordingMode, 0, 1, c.startMethod);
        f.SetRecordInterval(c.interval, 0);
        f.SetUnitInfo(c.unitText, c.factor, c.factorDecimals, c.offset, c.conversionFlag);
        // With its daylight-saving flag: in the hour an autumn clock change repeats the
        // local fields alone name two moments, and the reader would take either.
        const std::tm start = brokenDown(c.startTime);
        if (f.SetRecSTime(start, 0) != 0)
            result = 0;
        else if (result && f.SetRecSTimeBase(start, 0) != 0)
            result = 0;
        f.SetTimeOffset(c.timeOffset, 0);
        f.SetRawData(0, count, c.values.data());
        f.SetVScrollOffset(0);
        f.SetPulseState(c.pulseState);
        // A failure before keeps the result at 0: SaveChannel's success must not hide it.
        if (count > 0) result = f.SaveChannel() && result;
    }
    result = f.Close() && result;
    if (!result && error) *error = QString::fromLocal8Bit(f.lastError());
    return result;
}

int WriteOvsFile(DataFileNames& names, const OvsChannel& channel, FileChooser& chooser) {
    return writeOrAskAgain(names, chooser, kOvsDialog, [&](const QString& path, QString* error) {
        return WriteOvsFileAt(path, channel, error);
    });
}

int WriteSerialEventFile(const loggerlink::SerialReplyRecord& record, int action, DataFileNames& names,
                         std::time_t eventBaseTime, FileChooser& chooser) {
    using Rec = loggerlink::SerialReplyRecord;
    const EventLog log{device::SerialHeader(record), dataArea(record), record.u32(Rec::kRecvBytes)};
    return writeEventFile(log, action, names, eventBaseTime, chooser);
}

int WriteUsbEventFile(const loggerlink::PC_GET_DATA_ALL_USB& record, int action, DataFileNames& names,
                      std::time_t eventBaseTime, FileChooser& chooser) {
    using Rec = loggerlink::PC_GET_DATA_ALL_USB;
    const EventLog log{device::UsbHeader(record), dataArea(record), record.u16(Rec::kEventBytes)};
    return writeEventFile(log, action, names, eventBaseTime, chooser);
}

}  // namespace download
