/*
 * Runs real programs through platform::startDetached and shellOpen and checks the number that
 * comes back: above 32 for a start, at most 32 for a failure. Each test gets its own temporary
 * directory, in which the fixture creates the scripts and dummy files to start. A started program
 * runs on its own, so its work is seen only through a file it writes, which the fixture polls for.
 * The last test swaps the starter behind shellOpen and then puts the former one back.
 */
#include "engine/platform/shell_open.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

class ShellOpenTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // Closes the file before returning, because Linux refuses to execute a file that is still open
    // for writing.
    QString makeFile(const char* name, const QByteArray& content, bool executable) {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) p |= QFile::ExeOwner;
        f.setPermissions(p);
        return f.fileName();
    }
    // Polls for up to ten seconds. The last line "end" shows that the script has finished writing,
    // so a half-written file is read again; on timeout the empty result fails the caller's
    // comparison.
    static QByteArray waitForFile(const QString& path) {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray text = f.readAll();
                if (text.endsWith("end\n")) return text;
            }
            QThread::msleep(20);
        }
        return {};
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ShellOpenTest, FailuresCarryTheShellsNumbers) {
    makeFile("plain", "data", false);
    // The literal is split because "\x7fE" would be read as one longer hex escape. The ELF
    // signature with no valid header behind it makes the file executable by permission but not by
    // format.
    makeFile("notaprogram", "\x7f" "ELF but not really", true);
    QDir(dir_.path()).mkdir(QStringLiteral("adir"));
    const struct {
        QString program;
        QString workingDirectory;
        int expected;
    } cases[] = {
        {file("ChartDesk"), {}, platform::kShellFileNotFound},
        {file("missing/ChartDesk"), {}, platform::kShellPathNotFound},
        {QStringLiteral("no-such-program-anywhere-h3"), {}, platform::kShellFileNotFound},
        {QString(), {}, platform::kShellFileNotFound},
        {file("plain"), {}, platform::kShellAccessDenied},
        {file("adir"), {}, platform::kShellAccessDenied},
        {file("notaprogram"), {}, platform::kShellBadFormat},
        {QStringLiteral("/bin/true"), file("no-such-dir"), platform::kShellPathNotFound},
    };
    for (const auto& c : cases) {
        const int result = platform::startDetached({c.program, {}, c.workingDirectory});
        EXPECT_EQ(result, c.expected) << c.program.toStdString();
        EXPECT_LE(result, 32);
    }
}

TEST_F(ShellOpenTest, StartsWithTheArgumentsAsTheyStandInTheWorkingDirectory) {
    const QString out = file("out.txt");
    const QString script = makeFile(
        "EventLens", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; echo end; } > \"$OUT\"\n", true);
    qputenv("OUT", out.toUtf8());
    // Each %1 becomes the temporary directory. Were this text to pass through a shell, the quotes
    // would vanish and the touch commands would create the two files checked for below.
    const QString tricky = QStringLiteral("\"%1/data file.ugd\"; touch %1/injected $(touch %1/injected2)").arg(dir_.path());
    QDir(dir_.path()).mkdir(QStringLiteral("work dir"));

    const int result = platform::startDetached({script, {tricky, QString()}, file("work dir")});
    qunsetenv("OUT");
    EXPECT_GT(result, 32);
    const QByteArray text = waitForFile(out);
    // The empty second argument must arrive too, as the line "[]".
    EXPECT_EQ(text, (file("work dir") + QStringLiteral("\n[") + tricky + QStringLiteral("]\n[]\nend\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(file("injected")));
    EXPECT_FALSE(QFile::exists(file("injected2")));
}

TEST_F(ShellOpenTest, AnInstalledStarterReplacesTheRealOne) {
    std::vector<platform::ProgramStart> seen;
    const auto previous = platform::setProgramStarter([&](const platform::ProgramStart& s) {
        seen.push_back(s);
        return platform::kShellFileNotFound;
    });
    EXPECT_EQ(platform::shellOpen({QStringLiteral("/bin/true"), {QStringLiteral("x")}, QStringLiteral("/")}),
              platform::kShellFileNotFound);
    // Restored before the ASSERT, which may leave the test early, since the lambda refers to the
    // local vector.
    platform::setProgramStarter(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].program, QStringLiteral("/bin/true"));
    EXPECT_EQ(seen[0].arguments, QStringList{QStringLiteral("x")});
    EXPECT_EQ(seen[0].workingDirectory, QStringLiteral("/"));
    EXPECT_GT(platform::shellOpen({QStringLiteral("/bin/true"), {}, {}}), 32);
}
