/*
 * Checks how ensureRuntimeDirectoryIn settles on a directory for XDG_RUNTIME_DIR. A private
 * directory already named there is kept; otherwise one called runtime-* under the given parent is
 * created or reused, and the variable is pointed at it. If that name is taken by something
 * unsuitable, the result is empty and the variable stays as it was. A successful call sets the
 * variable, so tests clear it before a later call that should choose afresh.
 */
#include "engine/platform/runtime_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The test main has already set XDG_RUNTIME_DIR; each case starts from its own value.
class RuntimeDir : public ::testing::Test {
protected:
    // qgetenv returns an empty array both for an unset and for an empty variable, so a separate
    // flag records which it was and lets TearDown restore exactly that.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        hadValue_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        if (hadValue_)
            qputenv("XDG_RUNTIME_DIR", saved_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // lstat describes a link itself and not its target. The mask 07777 keeps the setuid, setgid
    // and sticky bits, so 02700 would not pass for 0700.
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }
    // Returns an empty string unless exactly one entry matches. The System filter brings in
    // entries such as broken links, which a plain listing leaves out.
    QString candidate() const {
        // The name is the user's; only the prefix is ours to check.
        const QStringList found = QDir(temp_.path()).entryList({QStringLiteral("runtime-*")},
                                                              QDir::AllEntries | QDir::System | QDir::Hidden);
        return found.size() == 1 ? temp_.filePath(found.front()) : QString();
    }

    QTemporaryDir temp_;
    QByteArray saved_;
    bool hadValue_ = false;
};

TEST_F(RuntimeDir, UnsetCreatesAPrivateDirectoryAndSetsTheVariable) {
    const QString dir = platform::ensureRuntimeDirectoryIn(temp_.path());
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_EQ(dir, candidate());
    EXPECT_TRUE(QFileInfo(dir).fileName().startsWith(QStringLiteral("runtime-")));
    EXPECT_EQ(modeOf(dir), mode_t(0700));
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), dir);

    // Under a restrictive umask the new directory still ends up 0700, not 0500.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir(dir).removeRecursively());
    // With this mask, mkdir with 0700 yields 0700 & ~0277 = 0500, so the mode has to be set again
    // after creation. The mask applies to the whole process and is put back before anything else
    // is checked.
    const mode_t oldMask = ::umask(0277);
    const QString again = platform::ensureRuntimeDirectoryIn(temp_.path());
    ::umask(oldMask);
    EXPECT_EQ(again, dir);
    EXPECT_EQ(modeOf(dir), mode_t(0700));

    // A second call finds it and changes nothing.
    EXPECT_EQ(platform::ensureRuntimeDirectoryIn(temp_.path()), dir);
}

TEST_F(RuntimeDir, KeepsAPrivateDirectoryAlreadySet) {
    const QString own = temp_.filePath(QStringLiteral("session"));
    ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    EXPECT_EQ(platform::ensureRuntimeDirectoryIn(temp_.path()), own);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), own);
    // No runtime-* entry may appear beside the kept directory.
    EXPECT_TRUE(candidate().isEmpty());
}

TEST_F(RuntimeDir, ReplacesAVariableNamingAnOpenOrMissingDirectory) {
    const QString open = temp_.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0700), 0);
    // chmod ignores the umask, so the mode is exactly 0755 whatever mask the tests run under.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    // In the second round the directory made by the first is still there, so the missing path also
    // covers reuse.
    for (const QString& bad : {open, temp_.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(bad.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(bad));
        const QString dir = platform::ensureRuntimeDirectoryIn(temp_.path());
        EXPECT_FALSE(dir.isEmpty());
        EXPECT_EQ(dir, candidate());
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), dir);
    }
    EXPECT_EQ(modeOf(open), mode_t(0755));  // not ours to fix
}

TEST_F(RuntimeDir, NeverUsesAFolderWithAnotherModeOrALink) {
    // Make the name the function will pick, then put something else there.
    ASSERT_FALSE(platform::ensureRuntimeDirectoryIn(temp_.path()).isEmpty());
    // The name is learned from a real call, so the test need not know how it is built.
    const QString name = candidate();
    ASSERT_TRUE(QDir(name).removeRecursively());
    const QByteArray path = QFile::encodeName(name);
    const QString target = temp_.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(::mkdir(QFile::encodeName(target).constData(), 0700), 0);

    // Lambdas without captures convert to plain function pointers, which is why both paths are
    // passed in as arguments.
    struct Case {
        const char* what;
        bool (*make)(const QByteArray& path, const QByteArray& target);
    } cases[] = {
        {"mode 0755", [](const QByteArray& p, const QByteArray&) {
             return ::mkdir(p.constData(), 0700) == 0 && ::chmod(p.constData(), 0755) == 0;
         }},
        {"mode 0750", [](const QByteArray& p, const QByteArray&) {
             return ::mkdir(p.constData(), 0700) == 0 && ::chmod(p.constData(), 0750) == 0;
         }},
        {"link to a private directory", [](const QByteArray& p, const QByteArray& t) {
             return ::symlink(t.constData(), p.constData()) == 0;
         }},
        {"plain file", [](const QByteArray& p, const QByteArray&) {
             QFile f(QFile::decodeName(p));
             return f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         }},
    };
    // Each round first clears the name: unlink takes a file or link, rmdir an empty directory, and
    // the one that does not fit simply fails. unlink does not follow the link, so its target
    // survives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.constData());
        ::rmdir(path.constData());
        ASSERT_TRUE(c.make(path, QFile::encodeName(target)));
        qunsetenv("XDG_RUNTIME_DIR");
        // The call must neither repair what it finds nor fall back to another name.
        EXPECT_TRUE(platform::ensureRuntimeDirectoryIn(temp_.path()).isEmpty());
        EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    }
    ::unlink(path.constData());
    ::rmdir(path.constData());
}

TEST_F(RuntimeDir, NeverUsesAFolderOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    ASSERT_FALSE(platform::ensureRuntimeDirectoryIn(temp_.path()).isEmpty());
    const QByteArray path = QFile::encodeName(candidate());
    // The directory keeps the 0700 it was created with, so the owner is the only thing wrong with
    // it.
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(platform::ensureRuntimeDirectoryIn(temp_.path()).isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));

    // Named in the variable, it is not kept either.
    qputenv("XDG_RUNTIME_DIR", path);
    // Both choices lead to the same folder here: the variable names it, and so does the fallback
    // under the parent. The call fails and leaves the variable alone.
    EXPECT_TRUE(platform::ensureRuntimeDirectoryIn(temp_.path()).isEmpty());
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), path);
}

}  // namespace
