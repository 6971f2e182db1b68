/*
 * Collects the fields of one event file through an ordered series of calls, then writes them in a
 * single atomic save. A stage advances from header to record, record ended, opened and done; a
 * call at another stage fails. The setters only fill a UgdFile in memory, WriteOpen or
 * WriteOpenNew creates the temporary file, and SaveFile validates, encodes and commits. The first
 * failure sticks: later calls leave the content alone and the first reason stays in lastError().
 */
#include "cfileugd/cfileugd.h"

#include <datafile/atomic_file.h>
#include <datafile/calendar.h>

namespace {

// Where the call sequence stands; each call names the stage it needs.
enum class Stage { Fresh, Header, Record, RecordEnded, Opened, Done };

// std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and is
// checked as 2024 and 3. The daylight-saving flag is normalised first, so a value such as 5 passes
// as 1.
bool isCalendar(const std::tm& t) {
    return datafile::isCalendarTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                    datafile::normalIsdst(t.tm_isdst));
}

}  // namespace

// Content and stage live beside the AtomicFile, whose destructor removes a temporary file that was
// never committed.
struct CFileUgd::Impl {
    datafile::AtomicFile file;
    std::string path;  // the target, for errors before WriteOpen
    cfileugd::UgdFile content;
    Stage stage = Stage::Fresh;
    bool failed = false;
    std::string error;
    std::string what;  // the reason of a failure of the caller's, kept to name the path later

    // Keeps the first reason only, drops an open temporary file and returns 0, so that callers can
    // return its result directly. Before WriteOpen the path is empty and the message names no
    // file.
    int fail(const std::string& reason) {
        if (!failed) {
            what = reason;
            error = datafile::writeError(path, what);
        }
        failed = true;
        file.discard();
        return 0;
    }
    int open(const std::string& target, datafile::Replace replace);
    // The failed flag is tested before the stage, so calls after a failure return quietly instead
    // of reporting a misleading "out of order".
    bool ready(Stage needed, const char* call) {
        if (failed) return false;
        if (stage != needed) {
            fail(std::string(call) + " called out of order");
            return false;
        }
        return true;
    }
};

CFileUgd::CFileUgd() : d_(std::make_unique<Impl>()) {}
CFileUgd::~CFileUgd() = default;

const std::string& CFileUgd::lastError() const { return d_->error; }
bool CFileUgd::nameTaken() const { return d_->file.nameTaken(); }
const std::string& CFileUgd::lastWarning() const { return d_->file.warning(); }

int CFileUgd::StartSetHeader() {
    if (!d_->ready(Stage::Fresh, "StartSetHeader")) return 0;
    d_->stage = Stage::Header;
    return 1;
}

int CFileUgd::RegistChannelNo(int channelNo, int channelCount) {
    // Still in the header stage afterwards, so a repeated call replaces the channel.
    if (!d_->ready(Stage::Header, "RegistChannelNo")) return 0;
    if (channelNo < 1 || channelNo > 0xFFFF) return d_->fail("channel number " + std::to_string(channelNo));
    if (channelCount != 1) return d_->fail("channel count " + std::to_string(channelCount) + "; a file holds one channel");
    d_->content.channelNo = static_cast<std::uint16_t>(channelNo);
    d_->content.channelCount = static_cast<std::uint16_t>(channelCount);
    return 1;
}

int CFileUgd::StartSetRecord(int recordNo) {
    if (!d_->ready(Stage::Header, "StartSetRecord")) return 0;
    // Channel 0 can stand for "not registered" because RegistChannelNo refuses it.
    if (d_->content.channelNo == 0) return d_->fail("StartSetRecord without a registered channel");
    if (recordNo < 1 || recordNo > 0xFFFF) return d_->fail("record number " + std::to_string(recordNo));
    d_->content.recordNo = static_cast<std::uint16_t>(recordNo);
    // No call leads back to the header stage, so an object takes one record.
    d_->stage = Stage::Record;
    return 1;
}

int CFileUgd::SetChannelName(const std::string& name) {
    if (!d_->ready(Stage::Record, "SetChannelName")) return 0;
    // Strictly shorter than the field, which leaves room for the terminating zero. A zero inside
    // the name is refused too, since a reader would take it for the end of the text.
    if (name.size() >= cfileugd::kChannelNameField || name.find('\0') != std::string::npos)
        return d_->fail("the channel name is longer than 32 characters");
    d_->content.channelName = name;
    return 1;
}

int CFileUgd::SetVersion(std::uint16_t format, std::uint16_t major, std::uint16_t minor, std::uint16_t build) {
    if (!d_->ready(Stage::Record, "SetVersion")) return 0;
    d_->content.version = {format, major, minor, build};
    return 1;
}

int CFileUgd::SetStatusVal(std::uint8_t s0, std::uint8_t s1) {
    if (!d_->ready(Stage::Record, "SetStatusVal")) return 0;
    d_->content.status = {s0, s1};
    return 1;
}

int CFileUgd::SetRecordInterval(std::uint16_t seconds, std::uint16_t extra1, std::uint16_t extra2) {
    if (!d_->ready(Stage::Record, "SetRecordInterval")) return 0;
    d_->content.interval = seconds;
    d_->content.intervalExtra1 = extra1;
    d_->content.intervalExtra2 = extra2;
    return 1;
}

// The return values are the reverse of the other calls: 0 is success and 1 is failure. That is why
// the result of fail(), which is 0, is not passed on here.
int CFileUgd::SetRecSTime(const std::tm& time, std::int32_t extra) {
    if (!d_->ready(Stage::Record, "SetRecSTime")) return 1;
    if (!isCalendar(time)) {
        d_->fail("the start time is no calendar date and time");
        return 1;
    }
    d_->content.startTime = cfileugd::fileTimeOf(time, extra);
    return 0;
}

int CFileUgd::SetTimeOffset(std::int32_t seconds, std::int32_t extra) {
    if (!d_->ready(Stage::Record, "SetTimeOffset")) return 0;
    d_->content.timeOffset = seconds;
    d_->content.timeOffsetExtra = extra;
    return 1;
}

int CFileUgd::SetVScrollOffset(std::int32_t offset) {
    if (!d_->ready(Stage::Record, "SetVScrollOffset")) return 0;
    d_->content.vScrollOffset = offset;
    return 1;
}

int CFileUgd::SetUnitInfo(const std::string& unitText, std::int16_t factor, std::uint8_t decimals, std::int16_t offset,
                          std::uint8_t conversionFlag) {
    if (!d_->ready(Stage::Record, "SetUnitInfo")) return 0;
    if (unitText.size() >= cfileugd::kUnitTextField || unitText.find('\0') != std::string::npos)
        return d_->fail("the unit text is longer than 9 characters");
    if (decimals > cfileugd::kMaxDecimals) return d_->fail("more than 9 decimals");
    if (conversionFlag > 1) return d_->fail("conversion flag " + std::to_string(conversionFlag) + " (0 or 1)");
    auto& c = d_->content;
    c.unitText = unitText;
    c.factor = factor;
    c.decimals = decimals;
    c.offset = offset;
    c.conversionFlag = conversionFlag;
    return 1;
}

int CFileUgd::SetRawData(int channelNo, std::uint32_t firstIndex, std::uint32_t count, const std::int32_t* times,
                         const std::uint8_t* kinds) {
    if (!d_->ready(Stage::Record, "SetRawData")) return 0;
    // Compared as int before the cast to 16 bits; otherwise 65537 would pass for channel 1.
    if (channelNo != d_->content.channelNo) return d_->fail("channel " + std::to_string(channelNo) + " is not registered");
    // Null arrays are accepted when count is 0, as the loop then reads nothing.
    if (count > 0 && (!times || !kinds)) return d_->fail("no events given");
    // A coarse bound, 13421772 events, that stops a huge count before the resize. It ignores the
    // fixed part and the checksum; validate() applies the exact limit of 13421749 in SaveFile.
    if (count > cfileugd::kMaxFileBytes / 5) return d_->fail("too many events");
    auto& c = d_->content;
    c.dataChannelNo = static_cast<std::uint16_t>(channelNo);
    c.firstIndex = firstIndex;
    // Replaces the events of an earlier call. A bad event further on leaves the list partly
    // filled, but the failure it raises keeps SaveFile from writing it.
    c.events.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (times[i] < 0) return d_->fail("event " + std::to_string(i) + " lies before 1970");
        if (!cfileugd::isEventKind(kinds[i]))
            return d_->fail("event " + std::to_string(i) + " has kind code " + std::to_string(kinds[i]));
        c.events[i] = {times[i], kinds[i]};
    }
    return 1;
}

int CFileUgd::EndSetRecord() {
    if (!d_->ready(Stage::Record, "EndSetRecord")) return 0;
    // Closes the record: from here on the setters are refused, so the content can no longer change
    // before SaveFile.
    d_->stage = Stage::RecordEnded;
    return 1;
}

int CFileUgd::WriteOpen(const std::string& path) { return d_->open(path, datafile::Replace::Allowed); }
// A target that already exists is not noticed here but at the commit in SaveFile, which then fails
// with nameTaken() true.
int CFileUgd::WriteOpenNew(const std::string& path) { return d_->open(path, datafile::Replace::Never); }

int CFileUgd::Impl::open(const std::string& target, datafile::Replace replace) {
    path = target;
    // Tested here rather than left to ready(), which would return without putting the path into
    // the message.
    if (failed) {
        // A failure before the path was known: name it now.
        if (!what.empty()) error = datafile::writeError(target, what);
        return 0;
    }
    if (!ready(Stage::RecordEnded, "WriteOpen")) return 0;
    // AtomicFile's error already holds the path and the system's reason, so it is copied as it is.
    // Going through fail() would prefix it twice; leaving `what` empty also keeps a later
    // WriteOpen from rewriting it.
    if (!file.open(target, replace)) {
        error = file.error();
        failed = true;
        return 0;
    }
    stage = Stage::Opened;
    return 1;
}

int CFileUgd::SaveFile() {
    if (!d_->ready(Stage::Opened, "SaveFile")) return 0;
    // encode() returns no bytes for invalid content, so validating first gives the reason and
    // keeps an empty file from being committed.
    if (const std::string why = cfileugd::validate(d_->content); !why.empty()) return d_->fail(why);
    if (!d_->file.commit(cfileugd::encode(d_->content))) {
        d_->error = d_->file.error();
        d_->failed = true;
        return 0;
    }
    d_->stage = Stage::Done;
    return 1;
}

int CFileUgd::Close() {
    // Nothing is left to close after a save, since the commit has closed and renamed the file.
    // Without one, fail() discards the temporary file and the target stays untouched.
    if (d_->stage == Stage::Done) return 1;
    if (!d_->failed) d_->fail("closed before SaveFile");
    return 0;
}
