/*
 * Checks how the program's folder is cut out of the executable's path and which folder the data
 * files go to. Data stays in the program folder when that is writable and not an installed one,
 * otherwise it goes to a folder under the user's data home, and the notice about this is tied to
 * the same choice. The override of the program folder and the environment variable outlive a
 * single call, so the tests that change them directly put them back before they end.
 */
#include "engine/platform/program_directory.h"

#include "engine/download/data_folder_notice.h"
#include "support/qt_printers.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ModuleDirectory, CutsAtTheLastSeparator) {
    // The cut works on the text alone, so none of these paths has to exist. In "/ab/c" the last
    // separator is at index 3 and the three characters before it remain; in "//hxl30" it is at
    // index 1, which leaves one slash.
    const struct {
        const char* exe;
        const char* dir;
    } cases[] = {
        {"/usr/lib/olvane/hxl30", "/usr/lib/olvane"},
        {"/opt/dir with space/hxl30", "/opt/dir with space"},
        {"/a/b", "/a"},    // the separator at index 2
        {"/ab/c", "/ab"},
        {"/hxl30", ""},    // the root directory, without its separator
        {"//hxl30", "/"},
        {"hxl30", "hxl30"},  // no separator at all: returned whole
        {"", ""},
        {"/usr/bin/hxl30 (deleted)", "/usr/bin"},  // what the kernel says after an update
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::moduleDirectoryOf(QString::fromUtf8(c.exe)), QString::fromUtf8(c.dir)) << c.exe;
}

TEST(ModuleDirectory, IsTheDirectoryOfThisExecutable) {
    const QString dir = platform::GetModuleDirectory();
    EXPECT_EQ(dir, QCoreApplication::applicationDirPath());
    // Ties the folder to a file known to be in it, the test binary itself, so this name has to
    // follow when the binary is renamed.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/engine_platform_test")));
    EXPECT_FALSE(dir.endsWith(u'/'));
    EXPECT_EQ(platform::programFilePath(QStringLiteral("ChartDesk")), dir + QStringLiteral("/ChartDesk"));
}

TEST(ModuleDirectory, CanBePointedAtAnotherFolderAndBack) {
    const QString real = platform::GetModuleDirectory();
    QTemporaryDir other;
    // The setter returns the override that was in force before, which is empty when there was
    // none.
    EXPECT_EQ(platform::setModuleDirectoryOverride(other.path()), QString());
    EXPECT_EQ(platform::GetModuleDirectory(), other.path());
    EXPECT_EQ(platform::programFilePath(QStringLiteral("EventLens")), other.filePath(QStringLiteral("EventLens")));
    EXPECT_EQ(platform::dataFileDirectory(), other.path());
    // An empty path takes the override away. This has to happen before the temporary folder is
    // deleted, or later tests would look for programs in a folder that is gone.
    EXPECT_EQ(platform::setModuleDirectoryOverride(QString()), other.path());
    EXPECT_EQ(platform::GetModuleDirectory(), real);
}

TEST(DataFileDirectory, IsTheProgramDirectoryWhileItIsWritable) {
    QTemporaryDir programDir;
    QTemporaryDir dataHome;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Points the data home at a temporary folder, because the lookup below creates its fallback
    // folder and would otherwise do so in the home of whoever runs the tests.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    EXPECT_EQ(platform::dataFileDirectoryFor(programDir.path()), programDir.path());

    const QString fallback = dataHome.path() + QStringLiteral("/HXL-30");
    const QString missing = programDir.filePath(QStringLiteral("gone"));
    EXPECT_EQ(platform::dataFileDirectoryFor(missing), fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());

    // A plain file can be writable and still hold no data files, so being writable is not enough:
    // the path has to be a directory.
    const QString plainFile = programDir.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    EXPECT_EQ(platform::dataFileDirectoryFor(plainFile), fallback);

    // An unset variable and an empty one both read as empty here, and both are left unset.
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(DataFileDirectory, AnInstalledProgramKeepsNoDataInItsFolderForAnyUser) {
    ScopedConfig config;
    QTemporaryDir root;
    const QString fallback = config.dataDir() + QStringLiteral("/HXL-30");
    const auto make = [&](const char* dir) {
        const QString path = root.filePath(QString::fromUtf8(dir));
        EXPECT_TRUE(QDir().mkpath(path)) << dir;
        return path;
    };
    // The shared folder beside lib is what marks an installation. It exists under usr and opt,
    // while unpacked gets a share folder without it and so counts as not installed.
    make("usr/share/hxl30/help");
    make("opt/share/hxl30");
    make("unpacked/share");
    const struct {
        const char* programDir;
        bool installed;
    } cases[] = {
        {"usr/lib/hxl30", true},           // the package, writable here as for root
        {"usr/lib/hxl30/", true},
        {"opt/lib/hxl30", true},           // another prefix
        {"unpacked/lib/hxl30", false},     // the same shape without the package's shared folder
        {"build/debug/src/gui", false},    // a build tree
        {"usr/lib/hxl30-copy", false},
        {"home/user/hxl30", false},        // a folder the user unpacked the programs into
    };
    // These folders have just been created and can be written to, for root as for others. Where
    // the fallback is chosen, it is therefore the layout that decides and not the permissions.
    for (const auto& c : cases) {
        const QString dir = make(c.programDir);
        EXPECT_EQ(platform::isInstalledProgramDirectory(dir), c.installed) << c.programDir;
        const platform::DataFolder folder = platform::dataFolderFor(dir);
        EXPECT_EQ(folder.path, c.installed ? fallback : dir) << c.programDir;
        EXPECT_EQ(folder.reason, c.installed ? platform::DataFolder::InstalledProgram : platform::DataFolder::ProgramFolder)
            << c.programDir;
    }
    EXPECT_EQ(platform::dataFolderFor(root.filePath(QStringLiteral("gone"))).reason,
              platform::DataFolder::ProgramFolderNotWritable);

    // The notice comes once, with the first download there, in the words of its reason.
    const QString installed = root.filePath(QStringLiteral("usr/lib/hxl30"));
    // Asking for a folder that keeps its own data gives no notice and does not use up the one for
    // the installed folder, which the next call still gets.
    EXPECT_EQ(download::TakeDataFolderNotice(root.filePath(QStringLiteral("build/debug/src/gui"))), QString());
    EXPECT_EQ(download::TakeDataFolderNotice(installed), download::InstalledDataFolderNoticeText(fallback));
    EXPECT_EQ(download::InstalledDataFolderNoticeText(fallback),
              QStringLiteral("Data files are saved in %1.").arg(fallback));
    EXPECT_EQ(download::TakeDataFolderNotice(installed), QString());
}
