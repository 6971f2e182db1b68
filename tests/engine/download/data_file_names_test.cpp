/*
 * Checks how names for downloaded files are chosen, against real files in temporary directories.
 * The automatic action numbers voltage and pulse files from a counter that the caller keeps
 * between calls, while event files get the first free name and leave it alone. With the save
 * actions a scripted chooser stands in for the dialog: a queued answer is the chosen path, no
 * answer means cancelled, and its list of calls shows whether it was asked. Naming creates no
 * file, so a test has to make one itself where the next name must avoid it.
 */
#include "engine/download/data_file_names.h"

#include "engine/download/data_files.h"
#include "engine/download/scripted_chooser.h"

#include <cfileovs/ovs_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace download;

namespace {

// The temporary QFile closes at the end of the statement, leaving an empty file that takes the
// name.
void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

QString name(const DataFileNames& n) { return QFileInfo(n.path).fileName(); }

}  // namespace

TEST(DataFileNames, AutomaticNamesNumberOnAndTheEventDownloadLeavesTheCounter) {
    QTemporaryDir dir;
    ScriptedChooser chooser;
    int counter = 0;
    const std::int16_t value = 1;
    const OvsChannel channel{.values = {&value, 1}};
    std::vector<QString> names;
    for (int download = 0; download < 4; ++download) {
        // The third pass is the event download; the fourth then gets number 2, not 3, because the
        // counter did not move for it.
        const int kind = download == 2 ? kEventFile : kVoltagePulseFile;
        const DataFileNames n = MakeDataFileNames(kActionAutomatic, kind, counter, chooser, dir.path());
        EXPECT_EQ(n.quoted, u'"' + n.path + u'"');
        EXPECT_EQ(QFileInfo(n.path).absolutePath(), QDir(dir.path()).absolutePath());
        names.push_back(name(n));
        if (kind == kVoltagePulseFile) {
            ASSERT_TRUE(WriteOvsFileAt(n.path, channel));
        }
    }
    EXPECT_EQ(names, (std::vector<QString>{"HXL30-Untitled0.ovs", "HXL30-Untitled1.ovs", "HXL30.ugd",
                                           "HXL30-Untitled2.ovs"}));
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(chooser.calls.empty());
}

TEST(DataFileNames, AutomaticNamesNeverReplaceAFile) {
    QTemporaryDir dir;
    ScriptedChooser chooser;
    // Files of earlier runs, and a link that leads nowhere: all taken.
    touch(dir.filePath("HXL30-Untitled0.ovs"));
    touch(dir.filePath("HXL30-Untitled1.ovs"));
    // QFile::exists follows links and calls a dangling one absent, so this name is seen as taken
    // only if the link itself is looked at.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("HXL30-Untitled2.ovs")));
    touch(dir.filePath("HXL30-Untitled4.ovs"));
    // Starting at 0 the search passes 0, 1 and 2, returns 3 and leaves the counter at 4, one past
    // the name. The next call finds 4 taken, returns 5 and leaves 6.
    int counter = 0;  // a new run
    EXPECT_EQ(name(MakeDataFileNames(kActionAutomatic, kVoltagePulseFile, counter, chooser, dir.path())),
              "HXL30-Untitled3.ovs");
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(name(MakeDataFileNames(kActionAutomatic, kVoltagePulseFile, counter, chooser, dir.path())),
              "HXL30-Untitled5.ovs");
    EXPECT_EQ(counter, 6);

    // Event names use the lowest gap: with the plain name, -1 and -3 present the result is -2, and
    // a free plain name wins even if -1 exists.
    const struct {
        std::vector<const char*> existing;
        const char* expected;
    } events[] = {
        {{}, "HXL30.ugd"},
        {{"HXL30.ugd"}, "HXL30-1.ugd"},
        {{"HXL30.ugd", "HXL30-1.ugd", "HXL30-3.ugd"}, "HXL30-2.ugd"},
        {{"HXL30-1.ugd"}, "HXL30.ugd"},
    };
    for (const auto& c : events) {
        QTemporaryDir eventDir;
        for (const char* f : c.existing) touch(eventDir.filePath(f));
        int unchanged = 7;
        EXPECT_EQ(name(MakeDataFileNames(kActionAutomatic, kEventFile, unchanged, chooser, eventDir.path())),
                  c.expected);
        EXPECT_EQ(unchanged, 7);
    }
}

TEST(DataFileNames, TheSaveDialogForVoltagePulseFilesAndItsFallback) {
    QTemporaryDir dir;
    int counter = 0;
    {
        ScriptedChooser chooser;
        chooser.answers.push_back(QStringLiteral("/somewhere/chosen.ovs"));
        const DataFileNames n = MakeDataFileNames(kActionSaveAndShow, kVoltagePulseFile, counter, chooser, dir.path());
        EXPECT_EQ(n, (DataFileNames{"/somewhere/chosen.ovs", "\"/somewhere/chosen.ovs\""}));
        EXPECT_EQ(chooser.calls, (std::vector{kOvsDialogCall}));
    }
    // Cancelled: saved all the same, under HXL30.ovs, and never over an existing one.
    for (const char* expected : {"HXL30.ovs", "HXL30-1.ovs", "HXL30-2.ovs"}) {
        ScriptedChooser chooser;
        const DataFileNames n = MakeDataFileNames(kActionSaveOnly, kVoltagePulseFile, counter, chooser, dir.path());
        EXPECT_EQ(n.path, dir.filePath(expected));
        EXPECT_EQ(n.quoted, QuotedPath(dir.filePath(expected)));
        EXPECT_EQ(chooser.calls, (std::vector{kOvsDialogCall}));
        // Creating the file is what pushes the next pass on to the following number.
        touch(n.path);
    }
    EXPECT_EQ(counter, 0);
    // The event writer asks for its place itself.
    ScriptedChooser chooser;
    EXPECT_EQ(MakeDataFileNames(kActionSaveAndShow, kEventFile, counter, chooser, dir.path()), DataFileNames{});
    EXPECT_TRUE(chooser.calls.empty());
}

TEST(DataFileNames, AProgramDirectoryWithSpacesStaysOnePath) {
    QTemporaryDir root;
    const QString dir = root.filePath("my programs/HXL 30 \"M\"");
    ASSERT_TRUE(QDir().mkpath(dir));
    ScriptedChooser chooser;
    int counter = 0;
    const DataFileNames n = MakeDataFileNames(kActionAutomatic, kVoltagePulseFile, counter, chooser, dir);
    EXPECT_EQ(n.path, dir + "/HXL30-Untitled0.ovs");
    // The quoted form adds one mark at each end and leaves those inside the directory name as they
    // are; the plain path is the one used to open the file.
    EXPECT_EQ(n.quoted, "\"" + dir + "/HXL30-Untitled0.ovs\"");
    const std::int16_t value = 5;
    ASSERT_TRUE(WriteOvsFileAt(n.path, {.values = {&value, 1}}));
    const auto read = cfileovs::readOvsFile(QFile::encodeName(n.path).toStdString());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.file->values, std::vector<std::int16_t>{5});
}
