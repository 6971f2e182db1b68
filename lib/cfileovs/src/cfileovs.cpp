/*
 * Gathers the content of one voltage/pulse file in memory and writes it in a single commit at the
 * end. A setter first asks Impl::ready() whether the stage fits, then checks its arguments and
 * stores them in Impl::content. SaveChannel or Close ends in Impl::commit(), which validates the
 * content, encodes it and hands the bytes to the AtomicFile. Within the Record stage the setters
 * may come in any order, be repeated or be left out, as only the stage is checked.
 */
#include "cfileovs/cfileovs.h"

#include <datafile/atomic_file.h>
#include <datafile/calendar.h>

namespace {

// Where the call sequence stands; each call names the stage it needs.
enum class Stage { Fresh, Opened, Header, HeaderSaved, Record, Done };

// std::tm counts years from 1900 and months from 0, so both are shifted first: tm_year 126 with
// tm_mon 2 is checked as year 2026, month 3.
bool isCalendar(const std::tm& t) {
    return datafile::isCalendarTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                    datafile::normalIsdst(t.tm_isdst));
}

}  // namespace

// The stage and the failure are kept apart: a failure leaves the stage where it was, and Close
// needs both to choose its result.
struct CFileOVS::Impl {
    datafile::AtomicFile file;
    cfileovs::OvsFile content;
    Stage stage = Stage::Fresh;
    bool failed = false;
    std::string error;

    // Returns 0 so that a setter can pass the failure on in its return statement. The temporary
    // file is given up at once, without waiting for Close.
    int fail(const std::string& what) {
        if (!failed) error = datafile::writeError(file.target(), what);
        failed = true;
        file.discard();
        return 0;
    }
    // False (and the failure noted) when the call comes out of order or after a failure.
    bool ready(Stage needed, const char* call) {
        if (failed) return false;
        // The stage must match exactly, so a call that comes too late is refused like one that
        // comes too early: a second StartSetHeader finds Header where it needs Opened.
        if (stage != needed) {
            fail(std::string(call) + " called out of order");
            return false;
        }
        return true;
    }
    int open(const std::string& path, datafile::Replace replace);
    int commit() {
        // A setter that was left out has checked nothing, and values without a channel show up
        // only here. encode() returns no bytes for invalid content, so this check also keeps an
        // empty result from being committed.
        if (const std::string why = cfileovs::validate(content); !why.empty()) return fail(why);
        if (!file.commit(cfileovs::encode(content))) {
            // The AtomicFile's own message is kept as it stands; fail() would wrap it in
            // writeError() again.
            error = file.error();
            failed = true;
            return 0;
        }
        stage = Stage::Done;
        return 1;
    }
};

CFileOVS::CFileOVS() : d_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where the type is complete.
CFileOVS::~CFileOVS() = default;

const std::string& CFileOVS::lastError() const { return d_->error; }
bool CFileOVS::nameTaken() const { return d_->file.nameTaken(); }
const std::string& CFileOVS::lastWarning() const { return d_->file.warning(); }

int CFileOVS::WriteOpen(const std::string& path) { return d_->open(path, datafile::Replace::Allowed); }
int CFileOVS::WriteOpenNew(const std::string& path) { return d_->open(path, datafile::Replace::Never); }

int CFileOVS::Impl::open(const std::string& path, datafile::Replace replace) {
    // No call leads back to Fresh, and a failed open sets the failure mark, so an object can
    // neither open a second file nor retry.
    if (!ready(Stage::Fresh, "WriteOpen")) return 0;
    if (!file.open(path, replace)) {
        error = file.error();
        failed = true;
        return 0;
    }
    stage = Stage::Opened;
    return 1;
}

int CFileOVS::StartSetHeader() {
    if (!d_->ready(Stage::Opened, "StartSetHeader")) return 0;
    d_->stage = Stage::Header;
    return 1;
}

int CFileOVS::RegistChannelNo(int channelNo) {
    if (!d_->ready(Stage::Header, "RegistChannelNo")) return 0;
    if (channelNo < 1 || channelNo > 0xFFFF) return d_->fail("channel number " + std::to_string(channelNo));
    // The stage does not move here, so the call may be repeated with the same number or left out;
    // 0 in the content then means no channel.
    if (d_->content.channelNo != 0 && d_->content.channelNo != channelNo)
        return d_->fail("a second channel; a file holds one");
    d_->content.channelNo = static_cast<std::uint16_t>(channelNo);
    return 1;
}

int CFileOVS::SaveHeader() {
    if (!d_->ready(Stage::Header, "SaveHeader")) return 0;
    d_->stage = Stage::HeaderSaved;
    return 1;
}

int CFileOVS::StartSetRecord() {
    if (!d_->ready(Stage::HeaderSaved, "StartSetRecord")) return 0;
    d_->stage = Stage::Record;
    return 1;
}

int CFileOVS::SetChannelName(int channelNo, const std::string& name) {
    if (!d_->ready(Stage::Record, "SetChannelName")) return 0;
    // A file without values has no registered channel and still keeps its name.
    const int registered = d_->content.channelNo;
    // With channel 3 registered, 4 is refused. With none registered, a number from 1 up passes and
    // is not stored.
    if (channelNo < 1 || (registered != 0 && channelNo != registered))
        return d_->fail("channel " + std::to_string(channelNo) + " is not registered");
    // The field's last byte is for the closing zero, so 32 characters pass and 33 do not. A zero
    // inside the name would read as its end.
    if (name.size() >= cfileovs::kChannelNameField || name.find('\0') != std::string::npos)
        return d_->fail("the channel name is longer than 32 characters");
    d_->content.channelName = name;
    return 1;
}

int CFileOVS::SetVersion(std::uint16_t format, std::uint16_t major, std::uint16_t minor, std::uint16_t build) {
    if (!d_->ready(Stage::Record, "SetVersion")) return 0;
    d_->content.version = {format, major, minor, build};
    return 1;
}

int CFileOVS::SetStatusVal(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3) {
    if (!d_->ready(Stage::Record, "SetStatusVal")) return 0;
    d_->content.status = {s0, s1, s2, s3};
    return 1;
}

int CFileOVS::SetRecordInterval(std::uint32_t seconds, std::uint32_t extra) {
    if (!d_->ready(Stage::Record, "SetRecordInterval")) return 0;
    d_->content.interval = seconds;
    d_->content.intervalExtra = extra;
    return 1;
}

int CFileOVS::SetUnitInfo(const std::string& unitText, std::int16_t factor, std::uint8_t decimals, std::int16_t offset,
                          std::uint8_t conversionFlag) {
    if (!d_->ready(Stage::Record, "SetUnitInfo")) return 0;
    auto& c = d_->content;
    // Storing ahead of the checks does no harm: after a refusal neither SaveChannel nor Close
    // reaches commit().
    c.unitText = unitText;
    c.factor = factor;
    c.decimals = decimals;
    c.offset = offset;
    c.conversionFlag = conversionFlag;
    if (unitText.size() >= cfileovs::kUnitTextField || unitText.find('\0') != std::string::npos)
        return d_->fail("the unit text is longer than 9 characters");
    if (decimals > cfileovs::kMaxDecimals) return d_->fail("more than 9 decimals");
    if (conversionFlag > 1) return d_->fail("conversion flag " + std::to_string(conversionFlag) + " (0 or 1)");
    return 1;
}

int CFileOVS::SetRecSTime(const std::tm& time, std::int32_t extra) {
    // The result is reversed here, so a refused stage has to give 1, and the 0 from fail() below
    // must not be returned.
    if (!d_->ready(Stage::Record, "SetRecSTime")) return 1;
    if (!isCalendar(time)) {
        d_->fail("the start time is no calendar date and time");
        return 1;
    }
    d_->content.startTime = cfileovs::fileTimeOf(time, extra);
    return 0;
}

int CFileOVS::SetRecSTimeBase(const std::tm& time, std::int32_t extra) {
    if (!d_->ready(Stage::Record, "SetRecSTimeBase")) return 1;
    if (!isCalendar(time)) {
        d_->fail("the base time is no calendar date and time");
        return 1;
    }
    // Having a value is itself the sign that the call was made; encode() turns it into the mark
    // byte.
    d_->content.baseTime = cfileovs::fileTimeOf(time, extra);
    return 0;
}

int CFileOVS::SetTimeOffset(std::int32_t seconds, std::int32_t extra) {
    if (!d_->ready(Stage::Record, "SetTimeOffset")) return 0;
    d_->content.timeOffset = seconds;
    d_->content.timeOffsetExtra = extra;
    return 1;
}

int CFileOVS::SetRawData(std::uint32_t firstIndex, std::uint32_t count, const std::int16_t* values) {
    if (!d_->ready(Stage::Record, "SetRawData")) return 0;
    if (count > 0 && !values) return d_->fail("no values given");
    // A coarse limit of 33554432 values, tested before copying. validate() also counts the fixed
    // bytes and the checksum, so the largest count that can be committed is 33554366.
    if (count > (cfileovs::kMaxFileBytes / 2)) return d_->fail("too many values");
    d_->content.firstIndex = firstIndex;
    // A repeated call replaces the earlier values and does not append. firstIndex is only stored;
    // it does not shift the values in the vector.
    d_->content.values.assign(values, values + count);
    return 1;
}

int CFileOVS::SetVScrollOffset(std::int32_t offset) {
    if (!d_->ready(Stage::Record, "SetVScrollOffset")) return 0;
    d_->content.vScrollOffset = offset;
    return 1;
}

int CFileOVS::SetPulseState(std::uint8_t state) {
    if (!d_->ready(Stage::Record, "SetPulseState")) return 0;
    d_->content.pulseState = state;
    return 1;
}

int CFileOVS::SaveChannel() {
    if (!d_->ready(Stage::Record, "SaveChannel")) return 0;
    if (d_->content.channelNo == 0) return d_->fail("SaveChannel without a registered channel");
    return d_->commit();
}

int CFileOVS::Close() {
    // Tested before the failure mark, so a setter called too late, after the commit, does not make
    // Close deny a file that is in place.
    if (d_->stage == Stage::Done) return 1;
    if (d_->failed) return 0;
    // A file with a channel is committed by SaveChannel only: closing without it is
    // giving the file up.
    if (d_->stage != Stage::Record || d_->content.channelNo != 0) {
        d_->fail(d_->stage == Stage::Record ? "closed before SaveChannel" : "closed before StartSetRecord");
        return 0;
    }
    // Only a file without a channel gets here; commit() still refuses it when SetRawData gave it
    // values.
    return d_->commit();
}
