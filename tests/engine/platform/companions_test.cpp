// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the companion programs without any window: fake companions in a program
// directory with a space in its name record what they were given.
#include "engine/platform/companions.h"

#include "engine/platform/messages.h"
#include "support/fake_companions.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kGraph = QString::fromLatin1(platform::kMultiChartProgram);
const QString kEvents = QString::fromLatin1(platform::kEventLensProgram);
const QString kEnroll = QString::fromLatin1(platform::kUnitEnrollProgram);

// Fixture for the launcher tests: the configuration, the collected message texts and the program
// directory are made anew for a test, so a companion that a test does not add is missing from the
// directory.
class CompanionsTest : public ::testing::Test {
protected:
    // Puts one pair of double quotes around the path and escapes nothing, because the launchers
    // take off just the outer pair. A path that holds quotes itself therefore comes back
    // unchanged.
    QString quoted(const QString& path) const { return u'"' + path + u'"'; }

    ScopedConfig config;
    platform::ScopedScriptedMessages messages;
    ScopedProgramDirectory programDir;
};

}  // namespace

TEST(DataFileArguments, OnePairOfQuotesComesOff) {
    // A pair needs a quote as the first and as the last of at least two characters. So two quotes
    // alone leave an empty path, which gives an empty list and not one empty argument, while a
    // single quote stays as a path of one character.
    const struct {
        const char* path;
        QStringList expected;
    } cases[] = {
        {"\"/home/u/my data/ovs 1.ovs\"", {QStringLiteral("/home/u/my data/ovs 1.ovs")}},
        {"/home/u/my data/ovs 1.ovs", {QStringLiteral("/home/u/my data/ovs 1.ovs")}},  // as it stands
        {"", {}},
        {"\"\"", {}},                                    // quoted, but still no path
        {"\"", {QStringLiteral("\"")}},                   // one quote is not a pair
        {"\"/a b", {QStringLiteral("\"/a b")}},
        {"/a b\"", {QStringLiteral("/a b\"")}},
        {"\"\"/a b\"\"", {QStringLiteral("\"/a b\"")}},  // only one pair
        {" \"/a\" ", {QStringLiteral(" \"/a\" ")}},      // quotes not at the very ends
    };
    for (const auto& c : cases) EXPECT_EQ(platform::dataFileArguments(QString::fromUtf8(c.path)), c.expected) << c.path;
}

TEST_F(CompanionsTest, FileLaunchersHandTheFileOverAsOneArgumentInTheProgramDirectory) {
    programDir.addRecorder(kGraph);
    programDir.addRecorder(kEvents);
    // The name holds spaces, both kinds of quotes and a dollar sign. Splitting on spaces, a second
    // round of unquoting or a pass through a shell would alter it, so its unchanged arrival as one
    // argument rules these out.
    const QString data = config.dataDir() + QStringLiteral("/data \"1\" 'x' $HOME.ovs");
    const struct {
        const char* what;
        std::function<int()> launch;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"graph with a file", [&] { return platform::OpenMultiChartWithFile(quoted(data)); }, kGraph, {data}},
        {"after download", [&] { return platform::ShowGraphAfterDownload(quoted(data), 2); }, kGraph, {data}},
        {"event viewer with a file", [&] { return platform::LaunchEventLens(quoted(data)); }, kEvents, {data}},
        {"event viewer alone", [] { return platform::LaunchEventLens(QString()); }, kEvents, {}},
    };
    for (const auto& c : cases) {
        // A new log for this turn, so that the count of one below covers this launch and not the
        // earlier ones.
        ScopedStartLog log;
        EXPECT_EQ(c.launch(), 1) << c.what;
        ASSERT_EQ(log.starts().size(), 1u) << c.what;
        EXPECT_EQ(log.starts()[0].program, programDir.filePath(c.program)) << c.what;
        // The log shows what was asked for, and the recorder's own notes show what the started
        // process got. Both are checked, since a correct request could still reach the companion
        // with other arguments or in another working directory.
        const auto runs = programDir.runs(c.program, 1);
        ASSERT_EQ(runs.size(), 1u) << c.what;
        EXPECT_EQ(runs[0].workingDirectory, programDir.path()) << c.what;
        EXPECT_EQ(runs[0].arguments, c.arguments) << c.what;
        // The first two cases start the same graph program. Without removing the record files
        // here, the second one would find two runs instead of one.
        for (const QString& f : QDir(programDir.path()).entryList({QStringLiteral("*.run.*")})) QFile::remove(programDir.filePath(f));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(CompanionsTest, MenuLaunchersStartTheCompanionWithoutArguments) {
    programDir.addRecorder(kEnroll);
    programDir.addRecorder(kGraph);
    // The menu launchers give no result to check here, so the recorders' runs and the absence of
    // messages are the evidence that they worked.
    platform::LaunchUnitEnroll();
    platform::LaunchMultiChart();
    for (const QString& program : {kEnroll, kGraph}) {
        const auto runs = programDir.runs(program, 1);
        ASSERT_EQ(runs.size(), 1u) << program.toStdString();
        EXPECT_TRUE(runs[0].arguments.isEmpty()) << program.toStdString();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(CompanionsTest, AFailedStartIsReportedOnceWithTheShellsNumberOnlyFromTheMenu) {
    // The graph program is there but may not be run; the others are missing.
    QFile plain(programDir.filePath(kGraph));
    // Opening for writing creates an empty file without the execute permission. That makes the
    // graph fail with 5 (access denied), while the programs that do not exist fail with 2 (not
    // found).
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString file = quoted(config.dataDir() + QStringLiteral("/a b.ovs"));

    platform::LaunchUnitEnroll();
    platform::LaunchMultiChart();
    EXPECT_EQ(platform::OpenMultiChartWithFile(file), 0);
    EXPECT_EQ(platform::ShowGraphAfterDownload(file, 0), 0);
    EXPECT_EQ(platform::LaunchEventLens(file), 0);
    EXPECT_EQ(platform::LaunchEventLens(QString()), 0);
    // The texts stand in the order of the six calls above. The two menu launchers add the number
    // to their text; the file launchers leave it out and return 0 to their caller.
    EXPECT_EQ(messages.texts(), QStringList({
                                    QStringLiteral("Failure in opening Remote Unit Registration.(rtn = 2)"),
                                    QStringLiteral("Failure in opening graph.(rtn = 5)"),
                                    QStringLiteral("Failure in opening graph."),
                                    QStringLiteral("Failure in opening graph."),
                                    QStringLiteral("Failure to open Event Window."),
                                    QStringLiteral("Failure to open Event Window."),
                                }));
    for (const auto& e : messages.entries()) {
        EXPECT_EQ(e.icon, platform::MsgIcon::Warning);
        EXPECT_FALSE(e.question);
    }
}

TEST_F(CompanionsTest, OnlyActionsZeroAndTwoAfterADownloadOpenTheGraph) {
    const QString file = quoted(config.dataDir() + QStringLiteral("/a b.ovs"));
    // Any action other than 0 and 2 comes back as the result. Action 1 thus returns 1, just as a
    // successful start does, so the result cannot tell whether the graph was opened and the log
    // has to.
    const struct {
        int action;
        int result;
        bool opens;
    } cases[] = {{0, 1, true}, {2, 1, true}, {1, 1, false}, {3, 3, false}, {-1, -1, false}, {1000, 1000, false}};
    for (const auto& c : cases) {
        // No recorder is added in this test, yet actions 0 and 2 give 1 without a message: with
        // false the log notes the start and it counts as successful without a program being there.
        ScopedStartLog log(false);
        EXPECT_EQ(platform::ShowGraphAfterDownload(file, c.action), c.result) << c.action;
        // Stops the test on a wrong count, because the first entry is read below when a start is
        // expected.
        ASSERT_EQ(log.starts().size(), c.opens ? 1u : 0u) << c.action;
        if (c.opens) {
            EXPECT_EQ(log.starts()[0].program, programDir.filePath(kGraph)) << c.action;
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}
