/*
 * Saves channels and event logs to real temporary directories and reads the files back with the
 * format libraries to check their contents. A writer returns 1 once the data are saved and 0
 * otherwise, and on success the names it was given hold the place really used. After a failed
 * write it shows a message and asks the chooser for another place, unless a folder was given for
 * saving without dialogs. Names marked automatic give way to files that are already there, while
 * names the user chose replace them. Messages go to a scripted recorder, set up before the writer
 * runs.
 */
#include "engine/download/data_files.h"

#include "engine/device/local_time_zone.h"
#include "engine/device/settings_record.h"
#include "engine/download/scripted_chooser.h"
#include "engine/platform/messages.h"
#include "support/file_faults.h"
#include "support/qt_printers.h"

#include <cfileovs/ovs_file.h>
#include <cfileugd/ugd_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <latch>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace download;
using loggerlink::PC_GET_DATA_ALL_USB;
using loggerlink::SerialReplyRecord;

namespace {

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Lists hidden files too, so a temporary file left behind under a dot name would be noticed.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

// An event log as the download leaves it in a reply record: the header, the entries
// (newest first) in the data area and the received-bytes count.
template <class Record>
std::unique_ptr<Record> EventRecord(const std::vector<std::uint32_t>& entries, std::size_t receivedBytes) {
    auto r = std::make_unique<Record>();
    const device::MutableHeaderView h = [&] {
        if constexpr (std::is_same_v<Record, SerialReplyRecord>)
            return device::SerialHeader(*r);
        else
            return device::UsbHeader(*r);
    }();
    h.setInterval(60);
    h.setGroupName("PLANT");
    h.setUnitName("PUMP-3");
    h.setDataKind('E');
    r->setU32(Record::kDataRef, Record::kDataArea);
    for (std::size_t i = 0; i < entries.size(); ++i) r->setU32(Record::kDataArea + 4 * i, entries[i]);
    // The count is given apart from the entries, so a test can claim fewer bytes than are stored.
    // Serial records hold it in 32 bits, USB records in 16.
    if constexpr (std::is_same_v<Record, SerialReplyRecord>)
        r->setU32(Record::kRecvBytes, static_cast<std::uint32_t>(receivedBytes));
    else
        r->setU16(Record::kEventBytes, static_cast<std::uint16_t>(receivedBytes));
    return r;
}

// Overloads on the record type let the typed tests call one name and reach the matching writer.
int WriteEvents(const SerialReplyRecord& r, int a, DataFileNames& n, std::time_t base, FileChooser& c) {
    return WriteSerialEventFile(r, a, n, base, c);
}
int WriteEvents(const PC_GET_DATA_ALL_USB& r, int a, DataFileNames& n, std::time_t base, FileChooser& c) {
    return WriteUsbEventFile(r, a, n, base, c);
}

// Packs an entry: the kind in the top two bits, the seconds after the base time in the lower 30,
// so offset must stay below 2^30. Entry(3, 400) is 0xC0000190.
constexpr std::uint32_t Entry(std::uint32_t kindBits, std::uint32_t offset) { return kindBits << 30 | offset; }

template <class Record>
class EventFileTest : public ::testing::Test {};
using Records = ::testing::Types<SerialReplyRecord, PC_GET_DATA_ALL_USB>;
TYPED_TEST_SUITE(EventFileTest, Records);

}  // namespace

TEST(OvsFileWriting, EveryFieldOfTheChannelReachesTheFile) {
    LocalTimeZone zone(kCentralEurope);
    QTemporaryDir dir;
    const std::vector<std::int16_t> values = {3300, -8190, 0, 32767};
    const std::time_t start = Local(2024, 7, 1, 14, 30, 5);  // summer time
    OvsChannel c;
    c.channelName = "GROUP-01 / UNIT-001";
    // The numbers set below differ from one another, so two fields swapped in the writer would be
    // noticed.
    c.recordingMode = 0x80;
    c.interval = 3600;
    c.startTime = static_cast<std::int32_t>(start);
    c.startMethod = 2;
    c.unitText = "%";
    c.factor = 936;
    c.factorDecimals = 4;
    c.offset = -376;
    c.conversionFlag = 1;
    c.pulseState = 7;
    c.values = values;
    DataFileNames names = NamesOf(dir.filePath("x.ovs"));
    ScriptedChooser chooser;
    ASSERT_EQ(WriteOvsFile(names, c, chooser), 1);
    EXPECT_EQ(names, NamesOf(dir.filePath("x.ovs")));

    const auto read = cfileovs::readOvsFile(native(names.path));
    ASSERT_TRUE(read) << read.error;
    const cfileovs::OvsFile& f = *read.file;
    EXPECT_EQ(f.channelNo, 1);
    EXPECT_EQ(f.channelName, c.channelName);
    EXPECT_EQ(f.version, (cfileovs::Version{1, 1, 0, 1075}));
    EXPECT_EQ(f.status, (std::array<std::uint8_t, 4>{0x80, 0, 1, 2}));
    EXPECT_EQ(f.interval, 3600u);
    EXPECT_EQ(f.intervalExtra, 0u);
    EXPECT_EQ(f.unitText, "%");
    EXPECT_EQ(f.factor, 936);
    EXPECT_EQ(f.decimals, 4);
    EXPECT_EQ(f.offset, -376);
    EXPECT_EQ(f.conversionFlag, 1);
    // Local time with its daylight-saving flag.
    const cfileovs::FileTime local{2024, 7, 1, 14, 30, 5, 1, 0};
    EXPECT_EQ(f.startTime, local);
    EXPECT_EQ(f.baseTime, local);
    // Converting back gives the same instant only if the daylight-saving flag is honoured: read as
    // winter time, 14:30:05 would be an hour later.
    EXPECT_EQ(cfileovs::toTime(f.startTime), start);
    EXPECT_EQ(f.timeOffset, 0);
    EXPECT_EQ(f.firstIndex, 0u);
    EXPECT_EQ(f.values, values);
    EXPECT_EQ(f.vScrollOffset, 0);
    EXPECT_EQ(f.pulseState, 7);
    EXPECT_TRUE(chooser.calls.empty());
}

TEST(OvsFileWriting, AChannelWithoutValuesOrStartTimeIsStillSaved) {
    LocalTimeZone zone(kCentralEurope);
    QTemporaryDir dir;
    DataFileNames names = NamesOf(dir.filePath("empty.ovs"));
    ScriptedChooser chooser;
    ASSERT_EQ(WriteOvsFile(names, OvsChannel{}, chooser), 1);
    const auto read = cfileovs::readOvsFile(native(names.path));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.file->channelNo, 0);  // no channel registered
    EXPECT_TRUE(read.file->values.empty());
    // -1, no start time: one second before 1970 began in UTC.
    EXPECT_EQ(read.file->startTime, (cfileovs::FileTime{1970, 1, 1, 0, 59, 59, 0, 0}));
}

TEST(OvsFileWriting, AFailedWriteTellsWhereAndWhyAndOffersAnotherPlace) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const std::int16_t value = 42;
    const OvsChannel c{.values = {&value, 1}};
    // An ordinary file used as a folder in a path makes the write fail for a second reason, so the
    // two messages must differ.
    QFile(dir.filePath("plain-file")).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath("gone/HXL30-Untitled0.ovs");
    const QString notAFolder = dir.filePath("plain-file/x.ovs");
    const QString good = dir.filePath("elsewhere.ovs");

    // Two bad places, then a good one.
    ScriptedChooser chooser;
    // The first answer fails as well, so the writer has to ask again: two dialogs, two messages
    // and one saved file.
    chooser.answers = {notAFolder, good};
    DataFileNames names = NamesOf(missing);
    ASSERT_EQ(WriteOvsFile(names, c, chooser), 1);
    EXPECT_EQ(names, NamesOf(good));
    EXPECT_EQ(chooser.calls, (std::vector{kOvsDialogCall, kOvsDialogCall}));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Cannot write " + missing + ": cannot create a file in " + dir.filePath("gone") +
                               ": No such file or directory\nPlease choose another place to save the data.",
                           "Cannot write " + notAFolder + ": cannot create a file in " + dir.filePath("plain-file") +
                               ": Not a directory\nPlease choose another place to save the data."}));
    EXPECT_EQ(cfileovs::readOvsFile(native(good)).file->values, std::vector<std::int16_t>{42});

    // Cancelled: nothing saved, failure reported, so nothing is started.
    messages.clear();
    ScriptedChooser cancelling;
    names = NamesOf(missing);
    EXPECT_EQ(WriteOvsFile(names, c, cancelling), 0);
    EXPECT_EQ(names, NamesOf(missing));
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(cancelling.calls.size(), 1u);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"elsewhere.ovs", "plain-file"}));
}

// With a data folder to fall back on, cancelling the dialog offered after a failure saves
// under the fallback name there; when even that fails, the user is told where.
TEST(OvsFileWriting, ACancelAfterAFailedWriteSavesInTheDataFolder) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const std::int16_t value = 7;
    const OvsChannel c{.values = {&value, 1}};
    const QString missing = dir.filePath("gone/mine.ovs");

    ScriptedChooser cancelling;
    DataFileNames names = NamesOf(missing);
    // The fourth argument, the folder for saving without dialogs, is empty, so the dialog is
    // offered; the fifth is the data folder used once it is cancelled.
    ASSERT_EQ(WriteOvsFile(names, c, cancelling, {}, dir.path()), 1);
    EXPECT_EQ(names, AutomaticNamesOf(dir.filePath("HXL30.ovs")));
    EXPECT_EQ(cfileovs::readOvsFile(native(names.path)).file->values, std::vector<std::int16_t>{7});
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], "The data are saved as " + dir.filePath("HXL30.ovs") + " instead.");

    messages.clear();
    const QString noFolder = dir.filePath("no-folder");
    // The save above changed the names, so they are set back to make the write fail at the first
    // place again.
    names = NamesOf(missing);
    EXPECT_EQ(WriteOvsFile(names, c, cancelling, {}, noFolder), 0);
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[1].startsWith("Cannot write " + noFolder + "/HXL30.ovs")) << messages.texts()[1].toStdString();
    EXPECT_TRUE(messages.texts()[1].endsWith("\nThe downloaded data could not be saved in " + noFolder + "."))
        << messages.texts()[1].toStdString();
}

TYPED_TEST(EventFileTest, EntriesBecomeTimesAndKindCodesOldestFirst) {
    LocalTimeZone zone(kCentralEurope);
    QTemporaryDir dir;
    // Clocks change an hour later, at 02:00, so the base and the four events are still in winter
    // time and the flag in the file is 0.
    const std::time_t base = Local(2025, 3, 30, 1, 0, 0);  // the night summer time begins
    // Newest first: 400 s (kind bits 3), 300 (1), 200 (2), 100 (0); a fifth entry lies
    // beyond the received count (a range check lowered it).
    const auto record = EventRecord<TypeParam>(
        {Entry(3, 400), Entry(1, 300), Entry(2, 200), Entry(0, 100), Entry(1, 50)}, 16);
    ScriptedChooser chooser;
    DataFileNames names = NamesOf(dir.filePath("HXL30.ugd"));
    ASSERT_EQ(WriteEvents(*record, kActionAutomatic, names, base, chooser), 1);
    EXPECT_EQ(names, NamesOf(dir.filePath("HXL30.ugd")));
    EXPECT_TRUE(chooser.calls.empty());

    const auto read = cfileugd::readUgdFile(native(names.path));
    ASSERT_TRUE(read) << read.error;
    const cfileugd::UgdFile& f = *read.file;
    const auto t = [&](int offset) { return static_cast<std::int32_t>(base + offset); };
    // 16 bytes hold four 4-byte entries, so the one at 50 s is left out. The order is reversed,
    // and the kind bits become a code one lower in 8 bits: 1 gives 0, 2 gives 1, 3 gives 2, and 0
    // wraps to 255.
    EXPECT_EQ(f.events, (std::vector<cfileugd::Event>{{t(100), 255}, {t(200), 1}, {t(300), 0}, {t(400), 2}}));
    EXPECT_EQ(f.channelName, "PLANT    / PUMP-3  ");
    EXPECT_EQ(f.channelNo, 1);
    EXPECT_EQ(f.channelCount, 1);
    EXPECT_EQ(f.recordNo, 1);
    EXPECT_EQ(f.version, (cfileugd::Version{0, 4, 0, 16497}));
    EXPECT_EQ(f.status, (std::array<std::uint8_t, 2>{1, 48}));
    EXPECT_EQ(f.interval, 60);
    EXPECT_EQ(f.startTime, (cfileugd::FileTime{2025, 3, 30, 1, 0, 0, 0, 0}));
    EXPECT_EQ(f.unitText, "pulse");
    EXPECT_EQ(f.factor, 1);
    EXPECT_EQ(f.decimals, 0);
    EXPECT_EQ(f.offset, 0);
    EXPECT_EQ(f.conversionFlag, 0);
    EXPECT_EQ(f.timeOffset, 0);
    EXPECT_EQ(f.vScrollOffset, 0);
    EXPECT_EQ(f.dataChannelNo, 1);
}

TYPED_TEST(EventFileTest, ATimeBeyond32BitsBecomesZero) {
    QTemporaryDir dir;
    // 0x7FFFFF00 + 0x10 = 0x7FFFFF10 still fits a signed 32-bit time; adding 0x200 gives
    // 0x80000100, beyond the limit of 0x7FFFFFFF, and is stored as 0.
    const std::time_t base = 0x7FFFFF00;
    const auto record = EventRecord<TypeParam>({Entry(1, 0x200), Entry(1, 0x10)}, 8);
    ScriptedChooser chooser;
    DataFileNames names = NamesOf(dir.filePath("x.ugd"));
    ASSERT_EQ(WriteEvents(*record, kActionAutomatic, names, base, chooser), 1);
    const auto read = cfileugd::readUgdFile(native(names.path));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.file->events, (std::vector<cfileugd::Event>{{0x7FFFFF10, 0}, {0, 0}}));
}

TYPED_TEST(EventFileTest, TheSaveDialogDecidesThePlace) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const auto record = EventRecord<TypeParam>({Entry(1, 10)}, 4);
    const QString chosen = dir.filePath("chosen.ugd");
    for (const int action : {kActionSaveOnly, kActionSaveAndShow}) {
        ScriptedChooser chooser;
        chooser.answers = {chosen};
        // Empty names are what the naming step returns for events with the save actions; the
        // writer fills them in from the dialog.
        DataFileNames names;
        EXPECT_EQ(WriteEvents(*record, action, names, 1000, chooser), 1);
        EXPECT_EQ(names, NamesOf(chosen));
        EXPECT_EQ(chooser.calls, (std::vector{kUgdDialogCall}));
        // The second action writes over the file of the first, since a place picked in the dialog
        // is replaced.
        EXPECT_TRUE(cfileugd::readUgdFile(native(chosen)));
    }
    QFile::remove(chosen);
    // Cancelled: nothing written, nothing to start, no message.
    ScriptedChooser cancelling;
    DataFileNames names;
    EXPECT_EQ(WriteEvents(*record, kActionSaveAndShow, names, 1000, cancelling), 0);
    EXPECT_EQ(names, DataFileNames{});
    EXPECT_EQ(cancelling.calls, (std::vector{kUgdDialogCall}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TYPED_TEST(EventFileTest, NoEventsTellTheUserAndWriteNothing) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    // Two ways to have no events: a count of 0 with a data area, and a count of 4 bytes with the
    // reference cleared. Either is enough.
    auto none = EventRecord<TypeParam>({Entry(1, 10)}, 0);
    auto noArea = EventRecord<TypeParam>({Entry(1, 10)}, 4);
    noArea->setU32(TypeParam::kDataRef, 0);
    for (const auto* record : {none.get(), noArea.get()}) {
        messages.clear();
        ScriptedChooser chooser;
        DataFileNames names = NamesOf(dir.filePath("HXL30.ugd"));
        EXPECT_EQ(WriteEvents(*record, kActionAutomatic, names, 1000, chooser), 0);
        EXPECT_EQ(messages.texts(), QStringList{"No Event Data exists for selected time period."});
        EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    }
}

TYPED_TEST(EventFileTest, AFailedWriteIsNoSuccessAndOffersAnotherPlace) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const auto record = EventRecord<TypeParam>({Entry(2, 10)}, 4);
    const QString missing = dir.filePath("gone/HXL30.ugd");
    const QString good = dir.filePath("saved.ugd");

    ScriptedChooser cancelling;
    DataFileNames names = NamesOf(missing);
    // Even with the automatic action a failed write leads to the dialog. No folder to fall back on
    // is passed here, so cancelling ends with nothing saved.
    EXPECT_EQ(WriteEvents(*record, kActionAutomatic, names, 1000, cancelling), 0);
    EXPECT_EQ(messages.texts(), QStringList{"Cannot write " + missing + ": cannot create a file in " +
                                            dir.filePath("gone") +
                                            ": No such file or directory\nPlease choose another place to save the data."});
    EXPECT_EQ(cancelling.calls, (std::vector{kUgdDialogCall}));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    messages.clear();
    ScriptedChooser chooser;
    chooser.answers = {good};
    names = NamesOf(missing);
    EXPECT_EQ(WriteEvents(*record, kActionAutomatic, names, 1000, chooser), 1);
    EXPECT_EQ(names, NamesOf(good));
    // The one message is about the failed place; a save to the place picked in the dialog is not
    // announced.
    EXPECT_EQ(messages.texts().size(), 1);
    const auto read = cfileugd::readUgdFile(native(good));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.file->events, (std::vector<cfileugd::Event>{{1010, 1}}));
}

TEST(AutomaticSaves, TwoSaversOfOneNameAtOnceBothKeepTheirFile) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    // Each saver has its own counter, as two runs of the command-line tool do, and both
    // find the names free before either writes.
    constexpr int kSavers = 4;
    std::vector<std::int16_t> values(kSavers);
    std::vector<DataFileNames> ovs(kSavers), ugd(kSavers);
    for (int s = 0; s < kSavers; ++s) {
        values[std::size_t(s)] = std::int16_t(100 + s);
        // Starting from 0 for each saver gives all four the same two names, since nothing is
        // written yet; the assertions below make sure of that clash.
        int counter = 0;
        ScriptedChooser chooser;
        ovs[std::size_t(s)] = MakeDataFileNames(kActionAutomatic, kVoltagePulseFile, counter, chooser, dir.path());
        ugd[std::size_t(s)] = MakeDataFileNames(kActionAutomatic, kEventFile, counter, chooser, dir.path());
        ASSERT_EQ(ovs[std::size_t(s)].path, dir.filePath("HXL30-Untitled0.ovs"));
        ASSERT_TRUE(ovs[std::size_t(s)].automatic);
        ASSERT_EQ(ugd[std::size_t(s)].path, dir.filePath("HXL30.ugd"));
    }
    // The threads share this one record and tell their event files apart by the base time, 1000 +
    // s.
    const auto record = EventRecord<SerialReplyRecord>({Entry(1, 10)}, 4);
    // Holds the threads until the last one has arrived, so the saves compete for the names rather
    // than running one after another.
    std::latch start(kSavers);
    // Two results per saver, sized before the threads start: each thread writes to its own
    // elements, so no lock is needed as long as the vector does not grow. -1 is neither a success
    // nor a failure.
    std::vector<int> results(2 * kSavers, -1);
    std::vector<std::thread> savers;
    for (int s = 0; s < kSavers; ++s) {
        savers.emplace_back([&, s] {
            const auto i = std::size_t(s);
            ScriptedChooser chooser;
            start.arrive_and_wait();
            results[2 * i] = WriteOvsFile(ovs[i], OvsChannel{.values = {&values[i], 1}}, chooser);
            results[2 * i + 1] =
                WriteSerialEventFile(*record, kActionAutomatic, ugd[i], std::time_t(1000 + s), chooser);
        });
    }
    for (std::thread& t : savers) t.join();

    EXPECT_EQ(results, std::vector<int>(2 * kSavers, 1));
    // Losing the race for a name is settled by taking a later one, without a message.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    // Every saver's reported path holds its own file, and no two share one.
    QStringList paths;
    for (int s = 0; s < kSavers; ++s) {
        const auto i = std::size_t(s);
        paths << ovs[i].path << ugd[i].path;
        EXPECT_EQ(ovs[i].quoted, QuotedPath(ovs[i].path));
        const auto o = cfileovs::readOvsFile(native(ovs[i].path));
        ASSERT_TRUE(o) << o.error;
        EXPECT_EQ(o.file->values, std::vector<std::int16_t>{values[i]});
        const auto u = cfileugd::readUgdFile(native(ugd[i].path));
        ASSERT_TRUE(u) << u.error;
        // 1000 + s + 10: the event time identifies the saver that wrote the file.
        EXPECT_EQ(u.file->events.at(0).time, 1010 + s);
    }
    // Which saver gets which name depends on timing, so the whole set is compared. In the sorted
    // order the minus sign comes before the dot, which puts HXL30.ugd last.
    paths.sort();
    EXPECT_EQ(paths, QStringList({dir.filePath("HXL30-1.ugd"), dir.filePath("HXL30-2.ugd"), dir.filePath("HXL30-3.ugd"),
                                  dir.filePath("HXL30-Untitled0.ovs"), dir.filePath("HXL30-Untitled1.ovs"),
                                  dir.filePath("HXL30-Untitled2.ovs"), dir.filePath("HXL30-Untitled3.ovs"),
                                  dir.filePath("HXL30.ugd")}));
    EXPECT_EQ(filesIn(dir.path()).size(), 2 * kSavers);  // no temporary file left
}

TEST(AutomaticSaves, AFileThatAppearedUnderTheNameStaysAndAChosenNameIsReplaced) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const std::int16_t value = 7;
    const OvsChannel c{.values = {&value, 1}};
    ScriptedChooser chooser;
    int counter = 0;
    // The name is Untitled0, free at this moment but not reserved until the save.
    DataFileNames names = MakeDataFileNames(kActionAutomatic, kVoltagePulseFile, counter, chooser, dir.path());
    // Someone else's files arrive between the naming and the save.
    for (const char* other : {"HXL30-Untitled0.ovs", "HXL30-Untitled1.ovs"}) {
        QFile f(dir.filePath(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    }
    // Both 0 and 1 are taken by now, so the save moves on to 2 and reports it through names.
    ASSERT_EQ(WriteOvsFile(names, c, chooser), 1);
    EXPECT_EQ(names, AutomaticNamesOf(dir.filePath("HXL30-Untitled2.ovs")));
    for (const char* other : {"HXL30-Untitled0.ovs", "HXL30-Untitled1.ovs"}) {
        QFile f(dir.filePath(other));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "theirs");
    }
    EXPECT_EQ(cfileovs::readOvsFile(native(names.path)).file->values, std::vector<std::int16_t>{7});
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(chooser.calls.empty());

    // A path the user named replaces what is there.
    names = NamesOf(dir.filePath("HXL30-Untitled0.ovs"));
    // NamesOf, unlike AutomaticNamesOf, leaves the automatic mark off, so this save replaces the
    // file that the one before had kept.
    ASSERT_EQ(WriteOvsFile(names, c, chooser), 1);
    EXPECT_EQ(names.path, dir.filePath("HXL30-Untitled0.ovs"));
    EXPECT_EQ(cfileovs::readOvsFile(native(names.path)).file->values, std::vector<std::int16_t>{7});
}

TEST(AutomaticSaves, NextAutomaticPathKeepsToTheSeries) {
    QTemporaryDir dir;
    for (const char* f : {"HXL30-Untitled4.ovs", "HXL30-Untitled5.ovs", "HXL30.ugd", "HXL30-1.ugd", "HXL30.ovs"})
        QFile(dir.filePath(f)).open(QIODevice::WriteOnly);
    // From 0 the next is 1, although 4 and 5 exist; from 3 the search passes those two and gives
    // 6. A name without a number goes on with -1, or with -2 where that is taken.
    const struct {
        const char* taken;
        const char* next;
    } cases[] = {
        {"HXL30-Untitled0.ovs", "HXL30-Untitled1.ovs"},  // only names above the taken one
        {"HXL30-Untitled3.ovs", "HXL30-Untitled6.ovs"},
        {"HXL30.ugd", "HXL30-2.ugd"},
        {"HXL30-1.ugd", "HXL30-2.ugd"},
        {"HXL30.ovs", "HXL30-1.ovs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextAutomaticPath(dir.filePath(c.taken)), dir.filePath(c.next)) << c.taken;
    // The number is read only from a name with digits before .ovs; missing digits or the extension
    // .ugd give -1, which cannot be mistaken for a number in the series.
    EXPECT_EQ(UntitledNumberOf(dir.filePath("HXL30-Untitled12.ovs")), 12);
    EXPECT_EQ(UntitledNumberOf(dir.filePath("HXL30-Untitled.ovs")), -1);
    EXPECT_EQ(UntitledNumberOf(dir.filePath("HXL30-Untitled1.ugd")), -1);
}

TEST(AutomaticSaves, WithoutDialogsAFailedWriteGoesUnderTheAutomaticNameOnce) {
    platform::ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const std::int16_t value = 9;
    const OvsChannel c{.values = {&value, 1}};
    const QString missing = dir.filePath("gone/out.ovs");
    QFile(dir.filePath("HXL30-Untitled0.ovs")).open(QIODevice::WriteOnly);
    ScriptedChooser chooser;
    DataFileNames names = NamesOf(missing);
    // Passing a folder as the fourth argument turns the dialog off: after the failure the writer
    // goes straight to an automatic name there.
    ASSERT_EQ(WriteOvsFile(names, c, chooser, dir.path()), 1);
    EXPECT_EQ(names, AutomaticNamesOf(dir.filePath("HXL30-Untitled1.ovs")));
    EXPECT_TRUE(chooser.calls.empty());
    // The first message leaves out the request to choose another place, as no dialog follows.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Cannot write " + missing + ": cannot create a file in " + dir.filePath("gone") +
                               ": No such file or directory",
                           "The data are saved as " + dir.filePath("HXL30-Untitled1.ovs") + " instead."}));
    EXPECT_EQ(cfileovs::readOvsFile(native(names.path)).file->values, std::vector<std::int16_t>{9});
}

TEST(AutomaticSaves, AFileInPlaceWhoseFolderCannotBeFlushedIsSavedWithAWarning) {
    QTemporaryDir dir;
    // QTemporaryDir gives access to its owner alone; 0711 lets the unprivileged child pass through
    // to the folder inside.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString folder = dir.filePath("unreadable");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Files can be made and renamed there, but the folder cannot be opened to flush it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0333), 0);
    const QString path = folder + "/HXL30-Untitled0.ovs";
    // Runs in a child process, so that giving up root rights does not affect the tests that
    // follow. The exit codes 2 to 5 tell which step failed.
    const int status = filetest::runInChild([&] {
        // Root may open a folder whatever its mode, so the flush would succeed and the case would
        // not arise.
        if (!filetest::dropRoot()) return 2;
        platform::ScopedScriptedMessages messages;
        const std::int16_t value = 3;
        ScriptedChooser chooser;
        DataFileNames names = AutomaticNamesOf(path);
        // The file is in place by then, so a failed flush of its folder still counts as saved:
        // result 1, the same path and no dialog, with one warning.
        if (WriteOvsFile(names, OvsChannel{.values = {&value, 1}}, chooser) != 1) return 3;
        if (names.path != path || !chooser.calls.empty()) return 4;
        const QStringList texts = messages.texts();
        return texts.size() == 1 && texts[0].startsWith("Saved " + path + ", but its folder could not be flushed")
                   ? 0
                   : 5;
    });
    // Read permission has to come back before the listing below and before the temporary directory
    // is removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"HXL30-Untitled0.ovs"});
}

TEST(AutomaticSaves, ACopyUnderTheAutomaticNameTakesAFreeOne) {
    QTemporaryDir dir;
    const std::int16_t value = 11;
    const QString source = dir.filePath("scratch.ovs");
    ASSERT_TRUE(WriteOvsFileAt(source, {.values = {&value, 1}}));
    QFile(dir.filePath("HXL30-Untitled0.ovs")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("HXL30.ugd")).open(QIODevice::WriteOnly);
    QString error;
    const QString copy = CopyUnderAutomaticName(source, kVoltagePulseFile, dir.path(), &error);
    EXPECT_EQ(copy, dir.filePath("HXL30-Untitled1.ovs")) << error.toStdString();
    EXPECT_EQ(cfileovs::readOvsFile(native(copy)).file->values, std::vector<std::int16_t>{11});
    // The file kind only picks the series of names: the same ovs source is copied under a ugd
    // name, and with HXL30.ugd taken that is -1.
    EXPECT_EQ(CopyUnderAutomaticName(source, kEventFile, dir.path(), &error), dir.filePath("HXL30-1.ugd"));
    // Still empty, so the copy did not write into the file that held the name.
    EXPECT_EQ(QFile(dir.filePath("HXL30.ugd")).size(), 0);

    // A source that cannot be read gives an empty path, with the reason in error.
    EXPECT_EQ(CopyUnderAutomaticName(dir.filePath("missing.ovs"), kVoltagePulseFile, dir.path(), &error), QString());
    EXPECT_EQ(error, "Cannot read " + dir.filePath("missing.ovs") + ": No such file or directory");
}
