/*
 * Checks the voltage/pulse file code from both ends: files are written through the CFileOVS calls
 * and read back with cfileovs::readOvsFile or parse. A Sample goes through writeSample, and
 * expectedSample says what the reader must return for it. The failure tests check that an
 * unfinished or refused write leaves an earlier file unchanged, running the attempt in a child
 * process where permissions, limits or a kill are involved. The reader tests damage good bytes and
 * compare the exact messages, renewing the checksum where the check in question lies behind it.
 */
#include "cfileovs/cfileovs.h"

#include "support/file_faults.h"

#include <datafile/atomic_file.h>
#include <datafile/crc32.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

using cfileovs::OvsFile;
using filetest::TempDir;

namespace {

// Takes the year and month as people write them, while tm counts years from 1900 and months from
// 0: 2008 and 2 become 108 and 1. Nothing is normalised, so 30 February or hour 24 reaches the
// writer unchanged.
std::tm calendar(int year, int month, int day, int hour, int minute, int second, int isdst) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = isdst;
    return tm;
}

// A file with every field set to something that shows when it is lost or moved.
struct Sample {
    std::string name = "GROUP-01 / UNIT-001";
    // Holds both ends of the 16-bit range and -1, so a lost sign or swapped bytes would show.
    std::vector<std::int16_t> values = {0, 1, -1, 32767, -32768, 3300, 12345};
    // The two times differ in the second and in the daylight-saving flag, so storing one in place
    // of the other cannot pass.
    std::tm start = calendar(2008, 2, 5, 9, 5, 3, -1);
    std::tm base = calendar(2008, 2, 5, 9, 5, 4, 1);
};

// The writer's calls in their order. Returns SaveChannel's result (Close's when there are
// no values); out receives the writer's error.
int writeSample(const std::string& path, const Sample& s, std::string* error = nullptr) {
    CFileOVS f;
    const bool withValues = !s.values.empty();
    int result = f.WriteOpen(path);
    if (result) {
        f.StartSetHeader();
        // A file without values registers no channel, which expectedSample mirrors with channel
        // number 0. The channel name is still set and must be read back.
        if (withValues) f.RegistChannelNo(7);
        f.SaveHeader();
        f.StartSetRecord();
        result = f.SetChannelName(7, s.name);
        f.SetVersion(1, 2, 3, 1075);
        f.SetStatusVal(0x80, 0, 1, 2);
        f.SetRecordInterval(3600, 11);
        f.SetUnitInfo("%", 936, 4, -376, 1);
        // The two time setters return 0 for success, the reverse of the other calls checked here,
        // so their results are compared with 0 and not used as truth values.
        if (f.SetRecSTime(s.start, 12) != 0) result = 0;
        if (result && f.SetRecSTimeBase(s.base, 13) != 0) result = 0;
        f.SetTimeOffset(-60, 14);
        f.SetRawData(5, static_cast<std::uint32_t>(s.values.size()), s.values.data());
        f.SetVScrollOffset(-3);
        f.SetPulseState(7);
        if (withValues) result = result && f.SaveChannel();
    }
    // Close runs even when WriteOpen failed, and the error is fetched after it so that a failure
    // found while closing is included. The && below turns the two results into 0 or 1, which the
    // tests compare with 1.
    const int closed = f.Close();
    if (error) *error = f.lastError();
    return result && closed;
}

// The numbers are repeated by hand from writeSample instead of being shared with it, so two
// arguments swapped on the way to the file show as a difference. Change both together. The last
// number in each time is the extra argument of its setter, 12 and 13.
OvsFile expectedSample(const Sample& s) {
    OvsFile f;
    f.channelNo = s.values.empty() ? 0 : 7;
    f.channelName = s.name;
    f.version = {1, 2, 3, 1075};
    f.status = {0x80, 0, 1, 2};
    f.interval = 3600;
    f.intervalExtra = 11;
    f.unitText = "%";
    f.factor = 936;
    f.decimals = 4;
    f.offset = -376;
    f.conversionFlag = 1;
    f.startTime = {2008, 2, 5, 9, 5, 3, -1, 12};
    f.baseTime = cfileovs::FileTime{2008, 2, 5, 9, 5, 4, 1, 13};
    f.timeOffset = -60;
    f.timeOffsetExtra = 14;
    f.firstIndex = 5;
    f.values = s.values;
    f.vScrollOffset = -3;
    f.pulseState = 7;
    return f;
}

// An empty string means the bytes were accepted. expectDamageRefused takes this function as its
// way of asking the reader.
std::string parseError(std::span<const std::uint8_t> bytes) {
    const auto r = cfileovs::parse(bytes);
    return r ? std::string() : r.error;
}

// Bytes with a fresh checksum, to reach the checks behind it.
std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    // The checksum covers all bytes but the last four and is stored there with the low byte first:
    // 0xCBF43926 becomes 26 39 F4 CB. The input must hold at least four bytes, or the subtraction
    // wraps around.
    const std::uint32_t crc = datafile::crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return bytes;
}

}  // namespace

TEST(CFileOVS, EveryFieldOfTheCallsIsReadBack) {
    TempDir dir;
    for (const bool withValues : {true, false}) {
        Sample s;
        if (!withValues) s.values.clear();
        const std::string path = dir.file(withValues ? "values.ovs" : "empty.ovs");
        std::string error;
        ASSERT_EQ(writeSample(path, s, &error), 1) << error;
        EXPECT_TRUE(error.empty());
        const auto read = cfileovs::readOvsFile(path);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(*read.file, expectedSample(s)) << withValues;
        // The fixed part takes 131 bytes including the checksum, and a value takes two: seven
        // values give 145, none gives 131.
        EXPECT_EQ(filetest::readBytes(path).size(), 131u + 2 * s.values.size());
    }
    // No temporary file is left behind.
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(CFileOVS, ReplacesAnEarlierFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("data.ovs");
    Sample first;
    ASSERT_EQ(writeSample(path, first), 1);
    // The mode is changed between the two saves. The second save puts a new file in place of the
    // old one, so 0640 survives only if the writer carries it over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    Sample second;
    second.values = {42};
    ASSERT_EQ(writeSample(path, second), 1);
    EXPECT_EQ(cfileovs::readOvsFile(path).file->values, second.values);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves just the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(CFileOVS, AFailedCallMakesTheWholeWriteFailAndLeavesNoFile) {
    const std::tm good = calendar(2020, 1, 1, 0, 0, 0, -1);
    struct Case {
        const char* name;
        std::function<void(CFileOVS&)> body;  // after StartSetRecord
        const char* reason;
    };
    const std::vector<std::int16_t> one = {1};
    // Each body makes a faulty call and names a part of the message it must cause. The name field
    // spans bytes 12 to 44, so 33 characters leave no room for the terminator. In the base-time
    // case the start time is set correctly first, so that the reason can only be the base time.
    const Case cases[] = {
        {"long name", [](CFileOVS& f) { f.SetChannelName(1, std::string(33, 'x')); }, "channel name"},
        {"other channel", [](CFileOVS& f) { f.SetChannelName(2, "a"); }, "channel 2 is not registered"},
        {"long unit", [](CFileOVS& f) { f.SetUnitInfo("0123456789", 1, 0, 0, 0); }, "unit text"},
        {"decimals", [](CFileOVS& f) { f.SetUnitInfo("V", 1, 10, 0, 0); }, "decimals"},
        {"flag", [](CFileOVS& f) { f.SetUnitInfo("V", 1, 0, 0, 2); }, "conversion flag"},
        {"30 February", [](CFileOVS& f) { EXPECT_NE(f.SetRecSTime(calendar(2020, 2, 30, 0, 0, 0, -1), 0), 0); },
         "start time"},
        {"hour 24", [&](CFileOVS& f) { f.SetRecSTime(good, 0); EXPECT_NE(f.SetRecSTimeBase(calendar(2020, 1, 1, 24, 0, 0, -1), 0), 0); },
         "base time"},
        {"no values", [](CFileOVS& f) { f.SetRawData(0, 3, nullptr); }, "no values"},
        {"out of order", [](CFileOVS& f) { f.SaveHeader(); }, "SaveHeader called out of order"},
    };
    for (const Case& c : cases) {
        // A new folder per case makes the final check that it is empty speak for this case alone.
        TempDir dir;
        const std::string path = dir.file("x.ovs");
        CFileOVS f;
        ASSERT_EQ(f.WriteOpen(path), 1);
        f.StartSetHeader();
        f.RegistChannelNo(1);
        f.SaveHeader();
        f.StartSetRecord();
        c.body(f);
        // This call is correct in itself. SaveChannel must still fail, which shows that a later
        // good call does not clear the earlier error, and the message must still give the first
        // reason.
        f.SetRawData(0, 1, one.data());
        EXPECT_EQ(f.SaveChannel(), 0) << c.name;
        EXPECT_EQ(f.Close(), 0) << c.name;
        EXPECT_NE(f.lastError().find("Cannot write " + path + ": "), std::string::npos) << f.lastError();
        EXPECT_NE(f.lastError().find(c.reason), std::string::npos) << c.name << ": " << f.lastError();
        EXPECT_TRUE(dir.names().empty()) << c.name;
    }
}

TEST(CFileOVS, AChannelThatIsNotSavedIsNotWritten) {
    TempDir dir;
    const std::vector<std::int16_t> one = {1};
    {
        CFileOVS f;
        ASSERT_EQ(f.WriteOpen(dir.file("x.ovs")), 1);
        f.StartSetHeader();
        f.RegistChannelNo(1);
        f.SaveHeader();
        f.StartSetRecord();
        // The values are given but SaveChannel is left out, so Close has to refuse rather than
        // write them unasked.
        f.SetRawData(0, 1, one.data());
        EXPECT_EQ(f.Close(), 0);
        EXPECT_NE(f.lastError().find("before SaveChannel"), std::string::npos) << f.lastError();
    }
    {
        // Values without a registered channel cannot be placed.
        CFileOVS f;
        ASSERT_EQ(f.WriteOpen(dir.file("y.ovs")), 1);
        f.StartSetHeader();
        f.SaveHeader();
        f.StartSetRecord();
        f.SetRawData(0, 1, one.data());
        EXPECT_EQ(f.Close(), 0);
        EXPECT_NE(f.lastError().find("without a registered channel"), std::string::npos) << f.lastError();
    }
    {
        CFileOVS f;  // destroyed unfinished
        // Close is never called here, so clearing away whatever WriteOpen created is left to the
        // destructor.
        ASSERT_EQ(f.WriteOpen(dir.file("z.ovs")), 1);
    }
    // The blocks above end the life of their writers, so this looks at the folder after all three
    // destructors have run.
    EXPECT_TRUE(dir.names().empty());
}

TEST(CFileOVS, OpenFailsWithTheSystemsReasonWhenTheFolderIsMissing) {
    TempDir dir;
    const std::string path = dir.file("missing/x.ovs");
    CFileOVS f;
    EXPECT_EQ(f.WriteOpen(path), 0);
    EXPECT_EQ(f.lastError(), "Cannot write " + path + ": cannot create a file in " + dir.file("missing") +
                                 ": No such file or directory");
    // The write stops: nothing later succeeds or changes the first reason.
    EXPECT_EQ(f.StartSetHeader(), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_NE(f.lastError().find("No such file or directory"), std::string::npos);
}

TEST(CFileOVS, AReadOnlyFolderKeepsTheEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("data.ovs");
    ASSERT_EQ(writeSample(path, Sample{}), 1);
    const auto before = filetest::readBytes(path);
    // Without write permission on the folder no temporary file can be created in it, although
    // data.ovs itself could still be opened for writing.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const int status = filetest::runInChild([&] {
        // Permission bits do not stop root, so the child gives up that right first. The exit codes
        // tell the failures apart: 2 for the set-up, 3 for a write that succeeded, 4 for a wrong
        // message.
        if (!filetest::dropRoot()) return 2;
        Sample other;
        other.values = {9};
        std::string error;
        if (writeSample(path, other, &error) != 0) return 3;
        return error == "Cannot write " + path + ": cannot create a file in " + dir.path() + ": Permission denied" ? 0 : 4;
    });
    // The permission is restored before the checks, so the folder's files can be deleted again
    // even if a check below fails.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(filetest::readBytes(path), before);
    EXPECT_EQ(dir.names().size(), 1u);
}

TEST(CFileOVS, ASaveKilledBeforeTheRenameKeepsTheEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("data.ovs");
    ASSERT_EQ(writeSample(path, Sample{}), 1);
    const auto before = filetest::readBytes(path);
    Sample other;
    other.values = {1, 2, 3};
    const int status = filetest::runInChild([&] {
        // The hook is set inside the child, so the kill ends that process and the test goes on. If
        // the hook never ran, the child would return 0 and the WIFSIGNALED check would fail.
        datafile::setCommitHook([](const std::string&) { std::raise(SIGKILL); });
        writeSample(path, other);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(filetest::readBytes(path), before);
    // The kill came after the new content was complete: it lies in the stray temporary file.
    std::vector<std::string> stray;
    for (const auto& n : dir.names())
        if (n != "data.ovs") stray.push_back(n);
    ASSERT_EQ(stray.size(), 1u);
    // rfind with position 0 tests for a prefix. The temporary file lies beside its target, which
    // keeps the rename within one file system, where it replaces the old file in one step.
    EXPECT_EQ(stray[0].rfind(".data.ovs.", 0), 0u) << stray[0];
    const auto partial = cfileovs::readOvsFile(dir.file(stray[0]));
    ASSERT_TRUE(partial) << partial.error;
    EXPECT_EQ(partial.file->values, other.values);
}

TEST(CFileOVS, AWriteThatFailsPartWayKeepsTheEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("data.ovs");
    ASSERT_EQ(writeSample(path, Sample{}), 1);
    const auto before = filetest::readBytes(path);
    // A file-size limit below the new file's size: the write itself fails (EFBIG).
    Sample big;
    // 4000 values make 131 + 8000 = 8131 bytes, well over the limit of 1000 set below.
    big.values.assign(4000, 5);
    const int status = filetest::runInChild([&] {
        // By default SIGXFSZ would end the child at the limit. Ignored, it lets the write return
        // an error that the writer can report. The limit is set in the child because it would
        // otherwise bind the rest of the tests too.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        std::string error;
        if (writeSample(path, big, &error) != 0) return 3;
        return error == "Cannot write " + path + ": writing failed: File too large" ? 0 : 4;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(filetest::readBytes(path), before);
    EXPECT_EQ(dir.names().size(), 1u);  // the temporary file was removed
}

TEST(OvsReader, RefusesEveryTruncationAndBitFlip) {
    TempDir dir;
    Sample s;
    // Three values keep the file at 137 bytes, and with it the number of damaged copies to try.
    s.values = {1, -2, 3};
    ASSERT_EQ(writeSample(dir.file("x.ovs"), s), 1);
    // The damaged copies are not resealed by parseError, so the checksum counts here: a single
    // flipped bit always changes a CRC-32.
    filetest::expectDamageRefused(filetest::readBytes(dir.file("x.ovs")), parseError);
}

TEST(OvsReader, SaysWhatIsWrong) {
    TempDir dir;
    ASSERT_EQ(writeSample(dir.file("x.ovs"), Sample{}), 1);
    const auto good = filetest::readBytes(dir.file("x.ovs"));
    // Changes one byte of the good file. Reseal when the expected message comes from a check
    // behind the checksum; leave it when the mark or the checksum itself is being tested.
    auto with = [&](std::size_t at, std::uint8_t value, bool reseal) {
        auto b = good;
        b[at] = value;
        return reseal ? resealed(b) : b;
    };
    auto appended = resealed([&] {
        auto b = good;
        // Two bytes go in ahead of the checksum while the stored count stays 7, so the length is
        // 147 against the 145 that the count calls for.
        b.insert(b.end() - 4, {0, 0});
        return b;
    }());
    auto values = resealed([&] {  // a value without a registered channel
        auto b = good;
        // Bytes 10 and 11 hold the channel number. Zero means none is registered, yet the seven
        // values are still there.
        b[10] = b[11] = 0;
        return b;
    }());
    // The unsealed cuts must be reported as truncated, not as a checksum mismatch, so the length
    // has to be checked first. Cutting 3 bytes from 145 leaves 142, enough for the fixed part but
    // not for seven values.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"event file", with(5, 'U', false), "not a voltage/pulse file (no HXL30OVS mark)"},
        {"empty", {}, "not a voltage/pulse file (no HXL30OVS mark)"},
        {"layout 2", with(8, 2, true), "layout version 2 is not supported (this program reads version 1)"},
        {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 100), "truncated: 100 bytes, at least 131 expected"},
        {"values cut", std::vector<std::uint8_t>(good.begin(), good.end() - 3), "truncated: 142 bytes, 145 expected for 7 values"},
        {"longer", appended, "damaged: 147 bytes, 145 expected for 7 values"},
        {"checksum", with(130, good[130] ^ 1, false), "damaged: checksum mismatch"},
        {"name unterminated", [&] { auto b = good; std::memset(b.data() + 12, 'x', 33); return resealed(b); }(),
         "damaged: the channel name is not a terminated text"},
        {"garbage after name", with(44, 'x', true), "damaged: the channel name is not a terminated text"},
        {"flag 2", with(80, 2, true), "damaged: conversion flag 2 (0 or 1)"},
        {"decimals 10", with(77, 10, true), "damaged: more than 9 decimals"},
        {"month 13", with(83, 13, true), "damaged: the start time is no calendar date and time"},
        {"base mark 2", with(93, 2, true), "damaged: base-time mark 2"},
        {"values without channel", values, "damaged: values without a registered channel"},
    };
    for (const auto& c : cases) {
        const auto r = cfileovs::parse(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    // An unset base time holds nothing.
    auto unset = good;
    // Clearing the mark alone leaves the old date in bytes 94 to 105, which must be refused. Once
    // those twelve bytes are zero too, the file is accepted without a base time.
    unset[93] = 0;
    EXPECT_EQ(cfileovs::parse(resealed(unset)).error, "damaged: a base time that is not set holds data");
    std::fill(unset.begin() + 94, unset.begin() + 106, 0);
    const auto withoutBase = cfileovs::parse(resealed(unset));
    ASSERT_TRUE(withoutBase) << withoutBase.error;
    EXPECT_FALSE(withoutBase.file->baseTime.has_value());

    const auto missing = cfileovs::readOvsFile(dir.file("none.ovs"));
    EXPECT_EQ(missing.error, "Cannot read " + dir.file("none.ovs") + ": No such file or directory");
    filetest::writeBytes(dir.file("cut.ovs"), std::span(good).first(100));
    // A file that opens but does not parse gets its path put before the parser's message, unlike
    // one that cannot be opened, which is reported as "Cannot read".
    EXPECT_EQ(cfileovs::readOvsFile(dir.file("cut.ovs")).error,
              dir.file("cut.ovs") + ": truncated: 100 bytes, at least 131 expected");
}

// Pins how raw numbers become quantities. Volts are stored in thousandths, so 3300 gives 3.3,
// while pulses stay as they are. For moisture, factor 936 with 4 decimals is 0.0936 and offset
// -376 counts tenths: raw 690 gives 64.584 - 37.6 = 26.984.
TEST(OvsReader, PhysicalValues) {
    OvsFile voltage;
    voltage.unitText = "V";
    OvsFile average = voltage;
    average.pulseState = 1;
    OvsFile pulses;
    pulses.unitText = "Pulse";
    pulses.pulseState = 2;
    OvsFile moisture;
    moisture.unitText = "%";
    moisture.pulseState = 7;
    moisture.factor = 936;
    moisture.decimals = 4;
    moisture.offset = -376;
    moisture.conversionFlag = 1;
    OvsFile unknown;  // a data kind without a unit: left as it is
    const struct {
        const OvsFile* file;
        std::int16_t raw;
        double value;
    } cases[] = {
        {&voltage, 3300, 3.3},   {&voltage, -8190, -8.19}, {&average, 15000, 15.0},
        {&pulses, 120, 120.0},   {&pulses, -1, -1.0},
        {&moisture, 690, 690 * 0.0936 - 37.6},  // EC-10 line: Y = 0.0936 X - 37.6
        {&moisture, 0, -37.6},   {&unknown, 3300, 3300.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(cfileovs::physicalValue(*c.file, c.raw), c.value, 1e-9) << c.raw;
}

// Uses the well-known check value of CRC-32. The other tests could not notice a changed algorithm,
// because resealed calls the same function and would change along with the files.
TEST(FileChecksum, IsTheCrc32OfZlib) {
    const std::string check = "123456789";
    EXPECT_EQ(datafile::crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
    EXPECT_EQ(datafile::crc32({}), 0u);
}
