/*
 * Checks the event file code by writing through CFileUgd and reading back with
 * cfileugd::readUgdFile or parse. Here the data is set first and the path comes last: the header
 * and record calls run before WriteOpen, SaveFile and Close. An error in the early calls is
 * therefore kept until WriteOpen can report it together with the path. Other tests make a save
 * fail or die and compare the earlier file byte for byte, or alter good bytes and expect an exact
 * message.
 */
#include "cfileugd/cfileugd.h"

#include "support/file_faults.h"

#include <datafile/atomic_file.h>
#include <datafile/crc32.h>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

using cfileugd::UgdFile;
using filetest::TempDir;

namespace {

// The trailing spaces in the name show whether it gets trimmed. The times include a repeated one
// and the largest 32-bit value. times and kinds belong together by index and must have equal
// length, because writeSample passes the size of times as the count for both.
struct Sample {
    std::string name = "PLANT-A  / PUMP-3   ";
    std::vector<std::int32_t> times = {1000, 1000, 2000, 2147483647};
    std::vector<std::uint8_t> kinds = {255, 0, 1, 2};
    std::tm start = [] {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = 29;
        // On this date clocks in much of Europe jump from 02:00 to 03:00, so 02:30 does not exist
        // there. The reader must still return 2:30, which a writer that passed the time through
        // mktime in such a zone could not ensure.
        tm.tm_hour = 2;
        tm.tm_min = 30;
        tm.tm_sec = 0;
        tm.tm_isdst = 0;
        return tm;
    }();
};

// The writer's calls in their order; the result is that of WriteOpen, SaveFile and Close
// together, as a careful caller takes it.
int writeSample(const std::string& path, const Sample& s, std::string* error = nullptr) {
    CFileUgd f;
    f.StartSetHeader();
    f.RegistChannelNo(1, 1);
    f.StartSetRecord(1);
    f.SetChannelName(s.name);
    f.SetVersion(0, 4, 0, 16497);
    f.SetStatusVal(1, 48);
    f.SetRecordInterval(60, 7, 8);
    f.SetRecSTime(s.start, 9);
    f.SetTimeOffset(-5, 6);
    f.SetVScrollOffset(-4);
    f.SetUnitInfo("pulse", 1, 0, 0, 0);
    f.SetRawData(1, 3, static_cast<std::uint32_t>(s.times.size()), s.times.data(), s.kinds.data());
    f.EndSetRecord();
    int result = 0;
    if (f.WriteOpen(path)) result = f.SaveFile();
    // Close stands on the left of && so that it runs even when opening or saving failed. With the
    // operands swapped it would be skipped in that case.
    result = f.Close() && result;
    if (error) *error = f.lastError();
    return result;
}

// Decimals, offset and conversion flag are passed as 0 and left at their defaults here, so the
// comparison covers them too. The channel number given to SetRawData is expected in a field of its
// own, dataChannelNo.
UgdFile expectedSample(const Sample& s) {
    UgdFile f;
    f.channelNo = 1;
    f.channelCount = 1;
    f.recordNo = 1;
    f.channelName = s.name;
    f.version = {0, 4, 0, 16497};
    f.status = {1, 48};
    f.interval = 60;
    f.intervalExtra1 = 7;
    f.intervalExtra2 = 8;
    f.startTime = {2026, 3, 29, 2, 30, 0, 0, 9};
    f.timeOffset = -5;
    f.timeOffsetExtra = 6;
    f.vScrollOffset = -4;
    f.unitText = "pulse";
    f.factor = 1;
    f.dataChannelNo = 1;
    f.firstIndex = 3;
    for (std::size_t i = 0; i < s.times.size(); ++i) f.events.push_back({s.times[i], s.kinds[i]});
    return f;
}

// Turns the parse result into plain text for expectDamageRefused: empty for accepted bytes,
// otherwise the reason.
std::string parseError(std::span<const std::uint8_t> bytes) {
    const auto r = cfileugd::parse(bytes);
    return r ? std::string() : r.error;
}

// Renews the last four bytes, low byte first, from a CRC-32 over all the bytes before them. Needs
// at least four bytes.
std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    const std::uint32_t crc = datafile::crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return bytes;
}

}  // namespace

TEST(CFileUgd, EveryFieldOfTheCallsIsReadBack) {
    TempDir dir;
    for (const bool withEvents : {true, false}) {
        Sample s;
        if (!withEvents) s.times.clear(), s.kinds.clear();
        const std::string path = dir.file(withEvents ? "events.ugd" : "none.ugd");
        std::string error;
        ASSERT_EQ(writeSample(path, s, &error), 1) << error;
        const auto read = cfileugd::readUgdFile(path);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(*read.file, expectedSample(s));
        // An event takes five bytes, four for its time and one for its kind code: 119 without
        // events, 139 with the four of the sample.
        EXPECT_EQ(filetest::readBytes(path).size(), 119u + 5 * s.times.size());
    }
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(CFileUgd, AFailureAnywhereMeansNoFile) {
    const std::vector<std::int32_t> times = {1};
    const std::vector<std::uint8_t> kinds = {0};
    // These stand in for one of the good arrays at a time, so a refusal points to the time or to
    // the kind code and not to both.
    const std::vector<std::int32_t> early = {-1};
    const std::vector<std::uint8_t> kind3 = {3};
    struct Case {
        const char* name;
        std::function<void(CFileUgd&)> body;  // between StartSetRecord and EndSetRecord
        const char* reason;
    };
    // The faulty calls all happen before a path is known. The zeroed tm fails as a start time
    // because its day of the month is 0.
    const Case cases[] = {
        {"long name", [](CFileUgd& f) { f.SetChannelName(std::string(33, 'x')); }, "channel name"},
        {"long unit", [](CFileUgd& f) { f.SetUnitInfo("pulse-pulse", 1, 0, 0, 0); }, "unit text"},
        {"bad time", [](CFileUgd& f) { std::tm tm{}; EXPECT_NE(f.SetRecSTime(tm, 0), 0); }, "start time"},
        {"other channel", [&](CFileUgd& f) { f.SetRawData(2, 0, 1, times.data(), kinds.data()); }, "channel 2 is not registered"},
        {"before 1970", [&](CFileUgd& f) { f.SetRawData(1, 0, 1, early.data(), kinds.data()); }, "event 0 lies before 1970"},
        {"kind code 3", [&](CFileUgd& f) { f.SetRawData(1, 0, 1, times.data(), kind3.data()); }, "event 0 has kind code 3"},
        {"no arrays", [](CFileUgd& f) { f.SetRawData(1, 0, 2, nullptr, nullptr); }, "no events given"},
        {"out of order", [](CFileUgd& f) { f.StartSetHeader(); }, "StartSetHeader called out of order"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("x.ugd");
        CFileUgd f;
        f.StartSetHeader();
        f.RegistChannelNo(1, 1);
        f.StartSetRecord(1);
        c.body(f);
        f.EndSetRecord();
        // WriteOpen itself reports the earlier failure, with the path now known.
        EXPECT_EQ(f.WriteOpen(path), 0) << c.name;
        EXPECT_EQ(f.SaveFile(), 0) << c.name;
        EXPECT_EQ(f.Close(), 0) << c.name;
        // The message must begin with the path even though the mistake was made before WriteOpen
        // supplied it; rfind with position 0 tests for that prefix.
        EXPECT_EQ(f.lastError().rfind("Cannot write " + path + ": ", 0), 0u) << f.lastError();
        EXPECT_NE(f.lastError().find(c.reason), std::string::npos) << c.name << ": " << f.lastError();
        EXPECT_TRUE(dir.names().empty()) << c.name;
    }
    TempDir dir;
    {
        CFileUgd f;  // opened, never saved
        f.StartSetHeader();
        f.RegistChannelNo(1, 1);
        f.StartSetRecord(1);
        f.EndSetRecord();
        // Opening succeeds even though no events were given, so the failure of Close below comes
        // from the missing SaveFile and nothing earlier.
        ASSERT_EQ(f.WriteOpen(dir.file("x.ugd")), 1);
        EXPECT_EQ(f.Close(), 0);
        EXPECT_NE(f.lastError().find("closed before SaveFile"), std::string::npos);
    }
    // Stands outside the block so that the writer has been destroyed before the folder is listed.
    EXPECT_TRUE(dir.names().empty());
}

TEST(CFileUgd, AReadOnlyFolderAndAKilledSaveKeepTheEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("HXL30.ugd");
    ASSERT_EQ(writeSample(path, Sample{}), 1);
    const auto before = filetest::readBytes(path);
    Sample other;
    other.times = {5};
    other.kinds = {1};

    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    int status = filetest::runInChild([&] {
        // Root could write to the folder despite its mode, so without this step the save would
        // succeed and the child would return 3.
        if (!filetest::dropRoot()) return 2;
        std::string error;
        if (writeSample(path, other, &error) != 0) return 3;
        return error == "Cannot write " + path + ": cannot create a file in " + dir.path() + ": Permission denied" ? 0 : 4;
    });
    // Besides ending the first half, this is needed for the second: the next child must be able to
    // create its temporary file before it is killed.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(filetest::readBytes(path), before);

    status = filetest::runInChild([&] {
        // The kill strikes when the new content is complete but has not yet replaced the old file,
        // so both must be found afterwards.
        datafile::setCommitHook([](const std::string&) { std::raise(SIGKILL); });
        writeSample(path, other);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(filetest::readBytes(path), before);
    // Two names also show that the refused save in the read-only folder left nothing behind.
    ASSERT_EQ(dir.names().size(), 2u);  // and the stray temporary file with the new content
    for (const auto& n : dir.names()) {
        if (n == "HXL30.ugd") continue;
        const auto stray = cfileugd::readUgdFile(dir.file(n));
        ASSERT_TRUE(stray) << stray.error;
        EXPECT_EQ(stray.file->events, (std::vector<cfileugd::Event>{{5, 1}}));
    }
}

TEST(UgdReader, RefusesEveryTruncationAndBitFlip) {
    TempDir dir;
    ASSERT_EQ(writeSample(dir.file("x.ugd"), Sample{}), 1);
    filetest::expectDamageRefused(filetest::readBytes(dir.file("x.ugd")), parseError);
}

TEST(UgdReader, SaysWhatIsWrong) {
    TempDir dir;
    ASSERT_EQ(writeSample(dir.file("x.ugd"), Sample{}), 1);
    const auto good = filetest::readBytes(dir.file("x.ugd"));  // 4 events: 139 bytes
    // Changes one byte; reseal has to be true for faults that are looked for after the checksum.
    auto with = [&](std::size_t at, std::uint8_t value, bool reseal) {
        auto b = good;
        b[at] = value;
        return reseal ? resealed(b) : b;
    };
    // The event data starts at byte 115 with all the times, 4 times 4 bytes, followed by the kind
    // codes. These begin at byte 131, so kinds + 2 is the code of event 2.
    const std::size_t kinds = 115 + 16;
    // Times are stored low byte first, so 0x80 at byte 118 sets the sign bit of the first one and
    // makes it negative. Filling bytes 89 to 98 leaves the unit text without a terminating zero.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"voltage file", with(5, 'O', false), "not an event file (no HXL30UGD mark)"},
        {"layout 0", with(8, 0, true), "layout version 0 is not supported (this program reads version 1)"},
        {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 50), "truncated: 50 bytes, at least 119 expected"},
        {"events cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "truncated: 138 bytes, 139 expected for 4 events"},
        {"checksum", with(120, good[120] ^ 0x80, false), "damaged: checksum mismatch"},
        {"no channel", with(10, 0, true), "damaged: no registered channel"},
        {"two channels", with(12, 2, true), "damaged: channel count 2; a file holds one channel"},
        {"unit unterminated", [&] { auto b = good; std::fill(b.begin() + 89, b.begin() + 99, 'p'); return resealed(b); }(),
         "damaged: the unit text is not a terminated text"},
        {"day 0", with(68, 0, true), "damaged: the start time is no calendar date and time"},
        {"kind code 7", with(kinds + 2, 7, true), "damaged: event 2 has kind code 7"},
        {"negative time", with(115 + 3, 0x80, true), "damaged: event 0 lies before 1970"},
    };
    // Comparing the whole message, not a part of it, also pins the byte counts and event numbers
    // in it.
    for (const auto& c : cases) {
        const auto r = cfileugd::parse(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}
