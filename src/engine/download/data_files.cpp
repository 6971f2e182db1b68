#include "engine/download/data_files.h"

#include "engine/device/settings_record.h"
#include "engine/download/channel_name.h"
#include "engine/platform/messages.h"

#include <cfileovs/cfileovs.h>
#include <cfileugd/cfileugd.h>
#include <cfileugd/ugd_file.h>
#include <datafile/atomic_file.h>
#include <datafile/whole_file.h>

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

QString automaticOvsPath(const QString& directory) {
    int counter = 0;
    return NextUntitledPath(directory, counter);
}
QString automaticUgdPath(const QString& directory) { return FreePathFor(directory, QLatin1String(kEventFileName)); }
QString fallbackOvsPath(const QString& directory) { return FreePathFor(directory, QLatin1String(kFallbackOvsName)); }

struct DialogTexts {
    const char* description;
    const char* extension;
    const char* defaultExtension;
    bool confirmOverwrite;
    QString (*automaticPath)(const QString& directory);  // the kind's automatic name
    QString (*cancelledPath)(const QString& directory);  // where a cancelled Save dialog puts it
};
constexpr DialogTexts kOvsDialog{kOvsDescription, kOvsExtension, kOvsDefaultExtension, false, automaticOvsPath,
                                 fallbackOvsPath};
constexpr DialogTexts kUgdDialog{kUgdDescription, kUgdExtension, kUgdDefaultExtension, true, automaticUgdPath,
                                 automaticUgdPath};

std::optional<QString> askPlace(FileChooser& chooser, const DialogTexts& t) {
    auto chosen = chooser.askSavePath(QLatin1String(t.description), QLatin1String(t.extension),
                                      QLatin1String(t.defaultExtension), t.confirmOverwrite);
    if (chosen && chosen->isEmpty()) return std::nullopt;
    return chosen;
}

// What one write into one place gave.
struct Written {
    bool saved = false;
    bool nameTaken = false;  // an automatic name that another saver took meanwhile
    QString error;           // not saved: the writer's reason, with the path
    QString warning;         // saved, but it may not survive a crash
};

template <class Writer>
Written resultOf(const Writer& f, bool saved) {
    Written w;
    w.saved = saved;
    if (saved) {
        w.warning = QString::fromLocal8Bit(f.lastWarning());
    } else {
        w.nameTaken = f.nameTaken();
        w.error = QString::fromLocal8Bit(f.lastError());
    }
    return w;
}

// Writes with write (path, automatic) into names.path until it succeeds. An automatic
// name taken meanwhile gives way to the next one of its series. Any other failure is
// told, then the file goes once under the automatic name in fallbackDirectory when one
// is given (the command line has no dialog), else where the user chooses in the Save
// dialog, until it is written or the dialog is cancelled. A cancelled dialog, as one
// cancelled before the first write, puts the file under the fallback name in
// cancelDirectory, so that downloaded data never go without a file; only when that
// fails too, or no cancelDirectory is given, is nothing saved.
template <class Write>
int writeOrAskAgain(DataFileNames& names, FileChooser& chooser, const DialogTexts& dialog,
                    const QString& fallbackDirectory, const QString& cancelDirectory, Write write) {
    // Each taken name moves on to a higher free one; the bound only stops a folder that
    // fills faster than this saver can look.
    constexpr int kMaxTakenNames = 1000;
    DataFileNames place = names;
    int taken = 0;
    bool fellBack = false;
    bool cancelled = false;
    for (;;) {
        const Written w = write(place.path, place.automatic);
        if (w.saved) {
            if (fellBack) platform::showMessage(QStringLiteral("The data are saved as %1 instead.").arg(place.path));
            if (!w.warning.isEmpty()) platform::showMessage(w.warning);
            names = place;
            return 1;
        }
        if (w.nameTaken && place.automatic && ++taken < kMaxTakenNames) {
            place = AutomaticNamesOf(NextAutomaticPath(place.path));
            continue;
        }
        if (!fallbackDirectory.isEmpty() && !fellBack && !place.automatic) {
            platform::showMessage(w.error);
            fellBack = true;
            place = AutomaticNamesOf(dialog.automaticPath(fallbackDirectory));
            continue;
        }
        if (cancelled) {
            platform::showMessage(
                QStringLiteral("%1\nThe downloaded data could not be saved in %2.").arg(w.error, cancelDirectory));
            return 0;
        }
        platform::showMessage(w.error + QStringLiteral("\nPlease choose another place to save the data."));
        const auto other = askPlace(chooser, dialog);
        if (other) {
            place = NamesOf(*other);
            continue;
        }
        if (cancelDirectory.isEmpty()) return 0;
        cancelled = fellBack = true;
        place = AutomaticNamesOf(dialog.cancelledPath(cancelDirectory));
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

Written writeEventsAt(const QString& path, bool automatic, const EventLog& log, std::time_t base,
                      const std::vector<std::int32_t>& times, const std::vector<std::uint8_t>& kinds) {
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
    int result = automatic ? f.WriteOpenNew(nativePath(path)) : f.WriteOpen(nativePath(path));
    if (result) result = f.SaveFile();
    result = f.Close() && result;
    return resultOf(f, result != 0);
}

int writeEventFile(const EventLog& log, int action, DataFileNames& names, std::time_t base, FileChooser& chooser,
                   const QString& fallbackDirectory, const QString& cancelDirectory) {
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
        kinds[n - 1 - k] = EventKindCode(e);
    }
    return writeOrAskAgain(names, chooser, kUgdDialog, fallbackDirectory, cancelDirectory,
                           [&](const QString& path, bool automatic) {
                               return writeEventsAt(path, automatic, log, base, times, kinds);
                           });
}

}  // namespace

std::uint8_t EventKindCode(std::uint32_t entry) {
    switch (entry >> 30) {
    case 1: return cfileugd::kKindFirst;
    case 2: return cfileugd::kKindSecond;
    case 3: return cfileugd::kKindThird;
    default: return cfileugd::kKindNone;
    }
}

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

namespace {

Written writeOvsAt(const QString& path, bool automatic, const OvsChannel& c) {
    CFileOVS f;
    const auto count = static_cast<std::uint32_t>(c.values.size());
    int result = automatic ? f.WriteOpenNew(nativePath(path)) : f.WriteOpen(nativePath(path));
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
    return resultOf(f, result != 0);
}

}  // namespace

int WriteOvsFileAt(const QString& path, const OvsChannel& channel, QString* error) {
    const Written w = writeOvsAt(path, false, channel);
    if (!w.saved && error) *error = w.error;
    return w.saved ? 1 : 0;
}

int WriteOvsFile(DataFileNames& names, const OvsChannel& channel, FileChooser& chooser,
                 const QString& fallbackDirectory, const QString& cancelDirectory) {
    return writeOrAskAgain(names, chooser, kOvsDialog, fallbackDirectory, cancelDirectory,
                           [&](const QString& path, bool automatic) { return writeOvsAt(path, automatic, channel); });
}

int WriteSerialEventFile(const loggerlink::SerialReplyRecord& record, int action, DataFileNames& names,
                         std::time_t eventBaseTime, FileChooser& chooser, const QString& fallbackDirectory,
                         const QString& cancelDirectory) {
    using Rec = loggerlink::SerialReplyRecord;
    const EventLog log{device::SerialHeader(record), dataArea(record), record.u32(Rec::kRecvBytes)};
    return writeEventFile(log, action, names, eventBaseTime, chooser, fallbackDirectory, cancelDirectory);
}

int WriteUsbEventFile(const loggerlink::PC_GET_DATA_ALL_USB& record, int action, DataFileNames& names,
                      std::time_t eventBaseTime, FileChooser& chooser, const QString& fallbackDirectory,
                      const QString& cancelDirectory) {
    using Rec = loggerlink::PC_GET_DATA_ALL_USB;
    const EventLog log{device::UsbHeader(record), dataArea(record), record.u16(Rec::kEventBytes)};
    return writeEventFile(log, action, names, eventBaseTime, chooser, fallbackDirectory, cancelDirectory);
}

QString CopyUnderAutomaticName(const QString& file, int kind, const QString& directory, QString* error) {
    std::string why;
    const std::size_t limit = std::max(cfileovs::kMaxFileBytes, cfileugd::kMaxFileBytes);
    const auto bytes = datafile::readWholeFile(nativePath(file), limit, why);
    if (!bytes) {
        if (error) *error = QString::fromLocal8Bit(why);
        return {};
    }
    QString path = kind == kEventFile ? automaticUgdPath(directory) : automaticOvsPath(directory);
    for (int taken = 0; taken < 1000; ++taken) {
        datafile::AtomicFile copy;
        if (copy.open(nativePath(path), datafile::Replace::Never) && copy.commit(*bytes)) {
            if (!copy.warning().empty()) platform::showMessage(QString::fromLocal8Bit(copy.warning()));
            return path;
        }
        if (!copy.nameTaken()) {
            if (error) *error = QString::fromLocal8Bit(copy.error());
            return {};
        }
        path = NextAutomaticPath(path);
    }
    if (error) *error = QString::fromLocal8Bit(datafile::writeError(nativePath(path), "no free name"));
    return {};
}

}  // namespace download
