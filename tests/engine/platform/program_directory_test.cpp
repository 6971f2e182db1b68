#include "engine/platform/program_directory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ModuleDirectory, CutsAtTheLastSeparator) {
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
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/engine_platform_test")));
    EXPECT_FALSE(dir.endsWith(u'/'));
    EXPECT_EQ(platform::programFilePath(QStringLiteral("ChartDesk")), dir + QStringLiteral("/ChartDesk"));
}

TEST(ModuleDirectory, CanBePointedAtAnotherFolderAndBack) {
    const QString real = platform::GetModuleDirectory();
    QTemporaryDir other;
    EXPECT_EQ(platform::setModuleDirectoryOverride(other.path()), QString());
    EXPECT_EQ(platform::GetModuleDirectory(), other.path());
    EXPECT_EQ(platform::programFilePath(QStringLiteral("EventLens")), other.filePath(QStringLiteral("EventLens")));
    EXPECT_EQ(platform::dataFileDirectory(), other.path());
    EXPECT_EQ(platform::setModuleDirectoryOverride(QString()), other.path());
    EXPECT_EQ(platform::GetModuleDirectory(), real);
}

TEST(DataFileDirectory, IsTheProgramDirectoryWhileItIsWritable) {
    QTemporaryDir programDir;
    QTemporaryDir dataHome;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    EXPECT_EQ(platform::dataFileDirectoryFor(programDir.path()), programDir.path());

    const QString fallback = dataHome.path() + QStringLiteral("/HXL-30");
    const QString missing = programDir.filePath(QStringLiteral("gone"));
    EXPECT_EQ(platform::dataFileDirectoryFor(missing), fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());

    const QString plainFile = programDir.filePath(QStringLiteral("file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    EXPECT_EQ(platform::dataFileDirectoryFor(plainFile), fallback);

    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
