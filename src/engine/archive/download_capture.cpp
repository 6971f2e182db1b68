#include "engine/archive/download_capture.h"

#include "engine/archive/download_hash.h"

#include "engine/device/connection.h"
#include "engine/device/settings_record.h"
#include "engine/download/sample_times.h"
#include "engine/platform/composed_message.h"

#include <cfileovs/ovs_file.h>
#include <cfileugd/ugd_file.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QFileInfo>

namespace archive {
namespace {

// The data kind a voltage/pulse file's pulse state stands for.
char kindOfPulseState(std::uint8_t state) {
    switch (state) {
    case 0: return 'V';
    case 1: return 'v';
    case 2: return 'H';
    case 3: return 'L';
    case 7: return 'W';
    default: return '?';
    }
}

// "group    / unit    " as ComposeChannelName makes it.
void splitChannelName(const QString& name, QString* group, QString* unit) {
    // Cuts at the first separator: "A    / B  " gives group "A" and unit "B", and a later " / "
    // stays in the unit. Without a separator the whole name becomes the unit.
    const qsizetype at = name.indexOf(QLatin1String(" / "));
    if (at < 0) {
        *group = QString();
        *unit = name.trimmed();
        return;
    }
    *group = name.left(at).trimmed();
    *unit = name.mid(at + 3).trimmed();
}

bool readOvs(const QString& path, ArchivedDownload& d, QString* error) {
    const cfileovs::ReadResult read = cfileovs::readOvsFile(path.toStdString());
    if (!read) {
        *error = QString::fromStdString(read.error);
        return false;
    }
    const cfileovs::OvsFile& f = *read.file;
    const std::optional<std::int64_t> first = download::firstSampleTime(f);
    if (f.values.empty() || !first || (f.interval == 0 && f.values.size() > 1)) {
        *error = platform::composed(QT_TRANSLATE_NOOP("hxl", "%1: the file holds no samples with times"), path);
        return false;
    }
    d.channelName = QString::fromStdString(f.channelName);
    splitChannelName(d.channelName, &d.group, &d.unit);
    d.kind = kindOfPulseState(f.pulseState);
    d.interval = f.interval;
    d.recordingMode = f.status[0];
    d.startMethod = f.status[3];
    d.unitText = QString::fromStdString(f.unitText);
    d.factor = f.factor;
    d.decimals = f.decimals;
    d.offset = f.offset;
    d.conversionFlag = f.conversionFlag;
    d.pulseState = f.pulseState;
    d.firstTime = *first;
    d.raw = f.values;
    return true;
}

bool readUgd(const QString& path, ArchivedDownload& d, QString* error) {
    const cfileugd::ReadResult read = cfileugd::readUgdFile(path.toStdString());
    if (!read) {
        *error = QString::fromStdString(read.error);
        return false;
    }
    const cfileugd::UgdFile& f = *read.file;
    const std::time_t base = datafile::toTime(f.startTime);
    d.channelName = QString::fromStdString(f.channelName);
    splitChannelName(d.channelName, &d.group, &d.unit);
    d.kind = kEventKind;
    d.interval = f.interval;
    d.unitText = QString::fromStdString(f.unitText);
    // A start time that cannot be converted (-1) leaves firstTime at 0 and recordingStart unset,
    // which tells it from a real start at 0.
    d.firstTime = base == -1 ? 0 : std::int64_t(base);
    if (base != -1) d.recordingStart = d.firstTime;  // the log's base time
    d.events.reserve(f.events.size());
    for (const cfileugd::Event& e : f.events) d.events.push_back({e.time, e.kind});
    // lastTime() takes the last event, so the order must be by time; the stable sort keeps the
    // file's order for events with equal times.
    std::stable_sort(d.events.begin(), d.events.end(),
                     [](const ArchivedEvent& a, const ArchivedEvent& b) { return a.time < b.time; });
    return true;
}

std::vector<std::uint8_t> bytesAt(const std::uint8_t* record, std::size_t recordSize, std::size_t ref, std::size_t n) {
    // Subtracting from the size, instead of adding ref and n, cannot wrap around: with a record of
    // 100 bytes and ref 40, n may be up to 60. A ref of 0 or a range past the end gives an empty
    // vector, not an error.
    if (ref == 0 || ref > recordSize || n > recordSize - ref) return {};
    return {record + ref, record + ref + n};
}

// The header's own start of the recording: its start-time field gives the first sample
// of this download, and the recorded count says how many came before it. Not known for
// an endless recording that filled the memory: the field was computed from the PC clock.
void takeHeader(device::HeaderView h, ArchivedDownload& d) {
    d.header.assign(h.bytes().begin(), h.bytes().end());
    // As the data file and info take the name bytes: UTF-8.
    d.group = QString::fromStdString(h.groupName()).trimmed();
    d.unit = QString::fromStdString(h.unitName()).trimmed();
    d.kind = char(h.dataKind());
    d.seriesCode = char(h.seriesCode());
    d.recordingMode = h.recordingMode();
    d.startMethod = h.startMethod();
    if (d.isEventLog()) return;
    d.interval = h.interval();
    const bool filled = h.recordingMode() == 0 && h.recordedBytes() == loggerlink::kMemoryCapacityBytes;
    const std::int64_t before = std::int64_t(h.recordedBytes() / 2) - std::int64_t(d.raw.size());
    if (filled || h.startField()[0] == 0 || before < 0) {
        d.recordingStart.reset();
        return;
    }
    d.recordingStart = d.firstTime - before * std::int64_t(d.interval);
}

}  // namespace

std::optional<ArchivedDownload> readDataFile(const QString& path, std::int64_t pcTime, QString* error) {
    ArchivedDownload d;
    QString why;
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool ok = false;
    if (suffix == QLatin1String("ugd")) ok = readUgd(path, d, &why);
    else if (suffix == QLatin1String("ovs")) ok = readOvs(path, d, &why);
    else why = platform::composed(QT_TRANSLATE_NOOP("hxl", "%1: not a .ovs or .ugd data file"), path);
    if (!ok) {
        if (error) *error = why.startsWith(path) ? why : platform::composed("%1: %2", path, why);
        return std::nullopt;
    }
    d.dataFile = QFileInfo(path).absoluteFilePath();
    d.pcTime = pcTime;
    d.imported = true;
    d.bytesSha256 = fileBytesHash(path).value_or(QString());
    return d;
}

std::optional<ArchivedDownload> captureDownload(device::Connection& connection, bool usb, const QString& dataFile,
                                                std::int64_t pcTime, QString* error) {
    std::optional<ArchivedDownload> d = readDataFile(dataFile, pcTime, error);
    if (!d) return std::nullopt;
    d->imported = false;
    if (usb) {
        const loggerlink::PC_GET_DATA_ALL_USB& r = *connection.usb().GetRecvAllData_USB();
        const device::HeaderView h = device::UsbHeader(r);
        d->model = r.u16(loggerlink::PC_GET_DATA_ALL_USB::kModelCode);
        // For an event log the length comes from a field of the USB reply record, for sampled data
        // from the header.
        const std::size_t n = h.dataKind() == std::uint8_t(kEventKind)
                                  ? r.u16(loggerlink::PC_GET_DATA_ALL_USB::kEventBytes)
                                  : h.transferBytes();
        d->rawData = bytesAt(r.data(), r.size(), r.u32(loggerlink::PC_GET_DATA_ALL_USB::kDataRef), n);
        takeHeader(h, *d);
    } else {
        const loggerlink::SerialReplyRecord& r = *connection.serial().GetRecvAllData();
        d->model = r.u16(loggerlink::SerialReplyRecord::kModelCode);
        d->rawData = bytesAt(r.data(), r.size(), r.u32(loggerlink::SerialReplyRecord::kDataRef),
                             r.u32(loggerlink::SerialReplyRecord::kRecvBytes));
        takeHeader(device::SerialHeader(r), *d);
    }
    return d;
}

}  // namespace archive
