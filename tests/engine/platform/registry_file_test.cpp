/*
 * Exercises a registry-like store that keeps typed values under backslash-separated keys in one
 * text file. Most tests put bytes on disk, open one or more RegistryFile objects on the same path,
 * call set and query, and then compare the values as well as the files left in the folder. A newly
 * made object serves as the witness for what really reached the disk. The last two tests go
 * through the per-user store, whose path follows XDG_CONFIG_HOME, so they change that variable for
 * the whole process while they run.
 */
#include "engine/platform/registry_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>

using platform::RegistryFile;
using platform::RegistryValue;

namespace {

// Only backslashes separate levels here; the slash belongs to the single level
// HXL-30/HXL-30M(ENG).
const QString kKey = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");

// Lays the number out lowest byte first whatever the host's own order is: 60 becomes 3C 00 00 00.
// The cast to char keeps just the low eight bits of each shifted value.
QByteArray dword(std::uint32_t n) {
    QByteArray out;
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>(n >> (8 * i)));
    return out;
}

class RegistryFileTest : public ::testing::Test {
protected:
    // The fixture does not create the olvane folder, so a test that starts with set also needs the
    // store to create it.
    QString path() const { return dir_.filePath(QStringLiteral("olvane/hkcu.reg")); }
    // QSaveFile writes a temporary file and renames it over the path on commit, so a store object
    // sees the file replaced as a whole. A failed ASSERT leaves only this helper, not the calling
    // test.
    void writeRaw(const QByteArray& text) {
        QDir().mkpath(dir_.filePath(QStringLiteral("olvane")));
        QSaveFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.commit());
    }
    // A file that cannot be opened and an empty file both come back as an empty array.
    QByteArray readRaw(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList setAsideFiles() const {
        return QDir(dir_.filePath(QStringLiteral("olvane")))
            .entryList({QStringLiteral("hkcu.reg.corrupt-*")}, QDir::Files, QDir::Name);
    }
    // Folds every status but kRegOk into nullopt; a test that cares which error came back calls
    // query itself.
    std::optional<QByteArray> valueOf(RegistryFile& store, const QString& name) {
        RegistryValue v;
        if (store.query(kKey, name, &v) != platform::kRegOk) return std::nullopt;
        return v.data;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(RegistryFileTest, AnAbsentFileReadsAsEmptyAndReadsCreateNothing) {
    RegistryFile store(path());
    EXPECT_EQ(store.query(kKey, QStringLiteral("ComKind"), nullptr), platform::kRegNotFound);
    EXPECT_FALSE(QFile::exists(path()));

    EXPECT_EQ(store.set(kKey, QStringLiteral("ComKind"), 4, dword(0)), platform::kRegOk);
    // Written as ComKind and asked for as comkind: names match without regard to case.
    EXPECT_EQ(valueOf(store, QStringLiteral("comkind")), dword(0));
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(RegistryFileTest, ReadsFollowChangesMadeByOthers) {
    // Both objects exist before the file does, so the reader must also notice the file appearing.
    RegistryFile reader(path());
    RegistryFile writer(path());
    writer.set(kKey, QStringLiteral("Interval"), 4, dword(1));
    EXPECT_EQ(valueOf(reader, QStringLiteral("Interval")), dword(1));

    // The value is stored as eight hex digits, so going from 1 to 2 leaves the file's length
    // unchanged; size alone cannot reveal the change.
    writer.set(kKey, QStringLiteral("Interval"), 4, dword(2));
    EXPECT_EQ(valueOf(reader, QStringLiteral("Interval")), dword(2));

    // An edit of the same size by a program that does not use this class.
    QByteArray text = readRaw(path());
    text.replace("dword:00000002", "dword:00000003");
    writeRaw(text);
    EXPECT_EQ(valueOf(reader, QStringLiteral("Interval")), dword(3));
}

TEST_F(RegistryFileTest, AWriteKeepsWhatOthersWroteSinceItLastRead) {
    RegistryFile first(path());
    RegistryFile second(path());
    first.set(kKey, QStringLiteral("A"), 4, dword(1));  // first now holds a copy
    second.set(kKey, QStringLiteral("B"), 4, dword(2));
    // The copy held by first knows A but not B. Saving that copy as it stands would lose B, so set
    // has to take in the file's present content before it writes.
    first.set(kKey, QStringLiteral("C"), 4, dword(3));

    RegistryFile fresh(path());
    EXPECT_EQ(valueOf(fresh, QStringLiteral("A")), dword(1));
    EXPECT_EQ(valueOf(fresh, QStringLiteral("B")), dword(2));
    EXPECT_EQ(valueOf(fresh, QStringLiteral("C")), dword(3));
}

TEST_F(RegistryFileTest, AFileThatIsNotAStoreStaysUntilAWriteSetsItAside) {
    const QByteArray garbage = "this is not a store file\n\x01\x02";
    writeRaw(garbage);
    RegistryFile store(path());
    EXPECT_EQ(store.query(kKey, QStringLiteral("ComKind"), nullptr), platform::kRegNotFound);
    // The query above gives the same status as an absent file would; this flag is what tells the
    // two apart.
    EXPECT_TRUE(store.holdsForeignFile());
    EXPECT_EQ(readRaw(path()), garbage);  // a read moves nothing
    EXPECT_TRUE(setAsideFiles().isEmpty());

    EXPECT_EQ(store.set(kKey, QStringLiteral("ComKind"), 4, dword(0)), platform::kRegOk);
    ASSERT_EQ(setAsideFiles().size(), 1);
    EXPECT_EQ(readRaw(store.lastSetAside()), garbage);
    EXPECT_FALSE(store.holdsForeignFile());

    // A second damaged file in the same second gets a name of its own.
    writeRaw("second damage");
    // The file is foreign again after the raw write, so this set must set it aside too, without
    // overwriting the first one.
    EXPECT_EQ(store.set(kKey, QStringLiteral("Interval"), 4, dword(5)), platform::kRegOk);
    const QStringList aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 2);
    EXPECT_EQ(readRaw(store.lastSetAside()), QByteArray("second damage"));
    EXPECT_EQ(valueOf(store, QStringLiteral("Interval")), dword(5));
    // ComKind was in the store that the raw write replaced. The new store starts empty and takes
    // nothing over from the files set aside.
    EXPECT_EQ(valueOf(store, QStringLiteral("ComKind")), std::nullopt);
}

TEST_F(RegistryFileTest, ADamagedStoreIsCopiedOnceAndRepairedByTheNextWrite) {
    {
        RegistryFile writer(path());
        writer.set(kKey, QStringLiteral("ComportNumber"), 4, dword(3));
        writer.set(kKey, QStringLiteral("Interval"), 4, dword(60));
    }
    QByteArray text = readRaw(path());
    // The quoted name takes 10 characters, so 14 keeps four more and the text ends in
    // "Interval"=dwo. ComportNumber was written first and stands whole before the cut.
    const QByteArray damaged = text.left(text.indexOf("\"Interval\"") + 14);
    writeRaw(damaged);

    RegistryFile store(path());
    EXPECT_EQ(valueOf(store, QStringLiteral("ComportNumber")), dword(3));
    EXPECT_EQ(valueOf(store, QStringLiteral("Interval")), std::nullopt);
    // Unlike a foreign file, which waits for a write, a damaged store is copied as soon as it is
    // read, and the original stays in place.
    const QStringList copies = QDir(dir_.filePath(QStringLiteral("olvane"))).entryList({QStringLiteral("hkcu.reg.damaged-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readRaw(store.lastDamagedCopy()), damaged);
    EXPECT_EQ(readRaw(path()), damaged);  // the original stays until a write

    // A new object has no memory of the first one, so it can only know from the disk that this
    // damage was already copied.
    RegistryFile nextStart(path());  // the same damage is not copied, nor told, again
    EXPECT_EQ(valueOf(nextStart, QStringLiteral("ComportNumber")), dword(3));
    EXPECT_TRUE(nextStart.lastDamagedCopy().isEmpty());

    EXPECT_EQ(nextStart.set(kKey, QStringLiteral("ComKind"), 4, dword(0)), platform::kRegOk);
    const QByteArray repaired = readRaw(path());
    EXPECT_FALSE(repaired.contains("\"Interval\""));
    // The text before the broken entry must survive byte for byte, with the new value coming after
    // it.
    EXPECT_TRUE(repaired.startsWith(damaged.left(damaged.indexOf("\"Interval\""))));
    RegistryFile fresh(path());
    EXPECT_EQ(valueOf(fresh, QStringLiteral("ComportNumber")), dword(3));
    EXPECT_EQ(valueOf(fresh, QStringLiteral("ComKind")), dword(0));
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("olvane"))).entryList({QStringLiteral("hkcu.reg.damaged-*")}), copies);
}

TEST_F(RegistryFileTest, AFailedWriteSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* reason;
    };
    const QString folder = dir_.filePath(QStringLiteral("olvane"));
    // Each case blocks a different step of a write. Opening the QFile for writing is enough to
    // create it, and the inner x keeps the lock folder from being empty, so a plain rmdir could
    // not clear it away.
    const std::vector<Case> cases = {
        {"folder is a file", [&] { QFile f(folder); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }, "is not a folder"},
        {"file is a folder", [&] { QDir().mkpath(path()); }, "a folder is in the place of the file"},
        {"lock is a folder", [&] { QDir().mkpath(path() + QStringLiteral(".lock/x")); }, "lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left either a folder or a plain file under this name; each of
        // the two calls removes one kind and does nothing to the other.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        c.breakIt();
        RegistryFile store(path());
        EXPECT_NE(store.set(kKey, QStringLiteral("ComKind"), 4, dword(0)), platform::kRegOk);
        EXPECT_TRUE(store.lastWriteError().contains(QLatin1String(c.reason))) << store.lastWriteError().toStdString();
    }
}

TEST_F(RegistryFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    QDir().mkpath(path());  // a directory where the file belongs
    RegistryFile store(path());
    // Access denied rather than not found: a caller must not take an unreadable file for an empty
    // store, and the set below refuses for the same reason.
    EXPECT_EQ(store.query(kKey, QStringLiteral("ComKind"), nullptr), platform::kRegAccessDenied);
    EXPECT_EQ(store.set(kKey, QStringLiteral("ComKind"), 4, dword(0)), platform::kRegAccessDenied);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(setAsideFiles().isEmpty());
}

TEST_F(RegistryFileTest, NamesTheFileCannotHoldAreRefused) {
    RegistryFile store(path());
    // The literal holds two backslashes in a row, which would make a level with an empty name.
    EXPECT_EQ(store.set(QStringLiteral("Software\\\\A"), QStringLiteral("v"), 4, dword(1)),
              platform::kRegBadPathname);
    EXPECT_EQ(store.set(kKey, QStringLiteral("two\nlines"), 4, dword(1)), platform::kRegInvalidParameter);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST(UserRegistry, LivesUnderXdgConfigHomeAndFollowsIt) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(platform::userRegistryPath(), QStringLiteral("/tmp/somewhere/olvane/hkcu.reg"));
    // The store is asked for anew after each change of the variable, since userRegistry must
    // answer for the current path and not for the first one used.
    EXPECT_EQ(platform::userRegistry()->path(), platform::userRegistryPath());
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(platform::userRegistryPath(), QDir::homePath() + QStringLiteral("/.config/olvane/hkcu.reg"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::userRegistry()->path(), QDir::homePath() + QStringLiteral("/.config/olvane/hkcu.reg"));
    // Nothing needs doing when no value was saved, because the variable has just been unset.
    if (!saved.isEmpty()) qputenv("XDG_CONFIG_HOME", saved);
}

// The viewers load the store on a thread of their own while they start; what the start
// reads meanwhile, and writes, must be what the file holds.
TEST(UserRegistry, APreloadAndTheReadsAndWritesBesideItAgree) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QString key = QStringLiteral("Software\\Test");
    // The explicit length is needed because the data holds zero bytes, where a plain string would
    // end. The escapes are octal, so \10 is 8.
    const QByteArray seven("\7\0\0\0", 4), eight("\10\0\0\0", 4);
    ASSERT_EQ(platform::userRegistry()->set(key, QStringLiteral("n"), platform::kTypeDword, seven), platform::kRegOk);
    for (int round = 0; round < 20; ++round) {
        // The read and the write below may run before, during or after this load; repeating the
        // round gives different timings a chance. Taking the result at the end keeps one round's
        // load out of the next.
        auto load = platform::preloadUserRegistry();
        platform::RegistryValue v;
        ASSERT_EQ(platform::userRegistry()->query(key, QStringLiteral("n"), &v), platform::kRegOk);
        EXPECT_EQ(v.data, seven);
        EXPECT_EQ(platform::userRegistry()->set(key, QStringLiteral("m"), platform::kTypeDword, eight), platform::kRegOk);
        EXPECT_EQ(load.get(), platform::kRegOk);
    }
    platform::RegistryFile fresh(platform::userRegistryPath());
    platform::RegistryValue v;
    ASSERT_EQ(fresh.query(key, QStringLiteral("m"), &v), platform::kRegOk);
    EXPECT_EQ(v.data, eight);
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}
