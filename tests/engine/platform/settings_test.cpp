/*
 * Tests the settings layer on top of the per-user registry file. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, so each test starts without a store and leaves the user's
 * own untouched. Values go in and out by two routes, the typed settings calls and the raw registry
 * calls, and tests often write by one and check by the other or against the file's text. Trouble
 * with the file shows up as defaults on reading, a notice to be taken once, or a status that can
 * be turned into a message. The final test runs two writer processes against one store.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <climits>
#include <cstring>
#include <memory>

namespace {

// This key lies beside the product's profile key, not below it; readDateFormat takes its value
// from here.
const QString kFamily = QStringLiteral("Software\\OLVANE CORPORATION\\Olvane Recorder for Windows\\Settings");

// Every test gets a store of its own.
class SettingsTest : public ::testing::Test {
protected:
    // The store's path follows this variable, so it must be set before a test makes its first
    // settings call.
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    }
    // An empty saved value counts as unset.
    void TearDown() override {
        if (saved_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved_);
    }

    QString storePath() const { return home_.filePath(QStringLiteral("olvane/hkcu.reg")); }
    QByteArray storeText() const {
        QFile f(storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Rewrites the file in place. The QFile closes as it goes out of scope, so the text is on disk
    // before the test reads the store.
    void putStoreText(const QByteArray& text) {
        QDir().mkpath(home_.filePath(QStringLiteral("olvane")));
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Registry DWORDs are stored lowest byte first; 600, which is 0x258, becomes 58 02 00 00.
    static long writeDword(const QString& key, const QString& name, std::uint32_t n) {
        const std::uint8_t b[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)};
        return WriteRegistryValue(RegistryRoot::CurrentUser, key, name, REG_DWORD, b, 4);
    }
    // Type and data are passed on independently, so a test can store a DWORD of two bytes or a
    // text of four.
    static long writeRaw(const QString& key, const QString& name, std::uint32_t type, const QByteArray& data) {
        return WriteRegistryValue(RegistryRoot::CurrentUser, key, name, type,
                                  reinterpret_cast<const std::uint8_t*>(data.constData()), std::uint32_t(data.size()));
    }
    // The value's bytes, or nullopt when the read does not succeed.
    static std::optional<QByteArray> readRaw(const QString& key, const QString& name, std::uint32_t* type = nullptr) {
        // The first call passes no buffer and only learns the size; the second fills an array of
        // that size. An empty value gives an empty array, which differs from nullopt.
        std::uint32_t size = 0;
        if (ReadRegistryValue(RegistryRoot::CurrentUser, key, name, type, nullptr, &size) != 0) return std::nullopt;
        QByteArray data(qsizetype(size), '\0');
        if (ReadRegistryValue(RegistryRoot::CurrentUser, key, name, type,
                              reinterpret_cast<std::uint8_t*>(data.data()), &size) != 0)
            return std::nullopt;
        return data;
    }

    QTemporaryDir home_;
    QByteArray saved_;
};

}  // namespace

TEST_F(SettingsTest, AnEmptyStoreYieldsEveryDefault) {
    // Pins the section, name and default of each setting. Changing a section or name would leave
    // values that users already have stored out of reach, and they would silently read as
    // defaults.
    const struct {
        const settings::IntSetting& setting;
        const char* section;
        const char* name;
        int value;
    } table[] = {
        {settings::kComKind, "Settings", "ComKind", 1},
        {settings::kComportNumber, "Settings", "ComportNumber", 1},
        {settings::kBaudSelect, "BaudRate", "select", 19200},
        {settings::kHardWareSelect, "HardWare", "select", 1},
        {settings::kConfirmRecStart, "Settings", "ConfirmRecStart", 0},
        {settings::kAfterGDState, "Settings", "AfterGDState", 0},
        {settings::kFrameX, "GraphWindow", "frameX", 0},
        {settings::kFrameY, "GraphWindow", "frameY", 0},
        {settings::kWidth, "GraphWindow", "Width", 600},
        {settings::kHeight, "GraphWindow", "Height", 563},
        {settings::kInterval, "HXL30M Communication Section", "Interval", 600},
        {settings::kStartMode, "HXL30M Communication Section", "StartMode", 0},
        {settings::kRecMode, "HXL30M Communication Section", "RecMode", 0},
        {settings::kDataKind, "HXL30M Communication Section", "DataKind", 86},
        {settings::kTempUnit, "HXL30M Communication Section", "TempUnit", 0},
    };
    for (const auto& row : table) {
        EXPECT_STREQ(row.setting.section, row.section);
        EXPECT_STREQ(row.setting.name, row.name);
        EXPECT_EQ(settings::read(row.setting), row.value) << row.section << "/" << row.name;
    }
    EXPECT_EQ(settings::readDateFormat(), 0);
    EXPECT_FALSE(QFile::exists(storePath()));  // reading creates nothing
}

TEST_F(SettingsTest, ProfileValuesAreDwordsUnderTheExactKeys) {
    EXPECT_EQ(settings::profileKey(), QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)"));
    // productSettingsKey already ends in the Settings section, while profileKey stops at the title
    // and leaves the section to be added.
    EXPECT_EQ(settings::productSettingsKey(QStringLiteral("ZKR-83(ENG)")),
              QStringLiteral("Software\\OLVANE CORPORATION\\ZKR-83(ENG)\\Settings"));

    settings::write(settings::kComKind, 0);
    const QString text = QString::fromUtf8(storeText());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings]\n\"ComKind\"=dword:00000000\n")))
        << text.toStdString();

    // The fallback 4800 is none of the values written, so a read that fails cannot pass for a
    // success.
    for (int v : {0, -1, INT_MIN, INT_MAX, 19200}) {
        WriteSettingInt(QStringLiteral("BaudRate"), QStringLiteral("select"), v);
        EXPECT_EQ(ReadSettingInt(QStringLiteral("BaudRate"), QStringLiteral("select"), 4800), v);
    }
    // A DWORD keeps its 32 bits when read as int.
    writeDword(settings::profileKey() + QStringLiteral("\\GraphWindow"), QStringLiteral("frameX"), 0xFFFFFFFFu);
    EXPECT_EQ(settings::read(settings::kFrameX), -1);
}

TEST_F(SettingsTest, AProfileValueThatIsNotAFourByteIntegerReadsAsTheDefault) {
    const QString key = settings::profileKey() + QStringLiteral("\\Settings");
    // The length 2 counts the terminating zero of the text.
    writeRaw(key, QStringLiteral("ComKind"), REG_SZ, QByteArray("0", 2));
    writeRaw(key, QStringLiteral("ComportNumber"), REG_DWORD, QByteArray("\x05\x00", 2));
    writeRaw(key, QStringLiteral("AfterGDState"), REG_BINARY, QByteArray("\x02\x00\x00\x00", 4));
    // Text and a DWORD of two bytes both fall back to the default 1. The binary value is accepted,
    // because it has four bytes, and reads as 2 where the default would be 0.
    EXPECT_EQ(settings::read(settings::kComKind), 1);
    EXPECT_EQ(settings::read(settings::kComportNumber), 1);
    EXPECT_EQ(settings::read(settings::kAfterGDState), 2);
}

TEST_F(SettingsTest, NamesCompareWithoutCaseAndKeepTheCaseFirstWritten) {
    WriteSettingInt(QStringLiteral("settings"), QStringLiteral("comkind"), 0);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("SETTINGS"), QStringLiteral("COMKIND"), 1), 0);
    EXPECT_EQ(settings::read(settings::kComKind), 0);
    // This write uses the declared spelling, Settings and ComKind, yet must change the entry made
    // in lower case. A second entry beside it would raise the count below to 2.
    settings::write(settings::kComKind, 1);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("settings"), QStringLiteral("comkind"), 7), 1);

    const QString text = QString::fromUtf8(storeText());
    EXPECT_EQ(text.count(QStringLiteral("comkind"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("HXL-30/HXL-30M(ENG)\\settings]\n\"comkind\"=dword:00000001")));
}

TEST_F(SettingsTest, SlashIsPartOfTheTitleNotASeparator) {
    // Here a backslash replaces the slash, so HXL-30 becomes a key with HXL-30M(ENG) below it. The
    // 0 stored there must not be seen by the typed read, which still gives the default 1.
    writeDword(QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30\\HXL-30M(ENG)\\Settings"), QStringLiteral("ComKind"), 0);
    EXPECT_EQ(settings::read(settings::kComKind), 1);
    settings::write(settings::kComKind, 0);
    EXPECT_EQ(readRaw(QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings"),
                      QStringLiteral("ComKind")),
              QByteArray("\0\0\0\0", 4));
}

TEST_F(SettingsTest, DateFormatIsReadAsFourBytesAndNeverPastThem) {
    // Text lengths include the terminating zero, so "day/month/year" counts 15 bytes. The text
    // "123" fills exactly four and still gives 0, which shows that size alone does not decide; all
    // bits set gives -1, so the number is not limited to known formats.
    const struct {
        const char* what;
        std::uint32_t type;
        QByteArray data;  // empty with type 0: no value at all
        int preference;
    } cases[] = {
        {"absent", 0, {}, 0},
        {"1", REG_DWORD, QByteArray("\x01\0\0\0", 4), 1},
        {"2", REG_DWORD, QByteArray("\x02\0\0\0", 4), 2},
        {"all bits", REG_DWORD, QByteArray("\xff\xff\xff\xff", 4), -1},
        {"eight bytes", REG_BINARY, QByteArray("\x01\0\0\0\x09\x09\x09\x09", 8), 0},
        {"two bytes", REG_DWORD, QByteArray("\x01\0", 2), 0},
        {"text 1", REG_SZ, QByteArray("1", 2), 0},
        {"four-byte text", REG_SZ, QByteArray("123", 4), 0},
        {"long text", REG_SZ, QByteArray("day/month/year", 15), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the value of the previous case would still be there, most visibly for a
        // case that writes nothing.
        QFile::remove(storePath());
        if (c.type) { ASSERT_EQ(writeRaw(kFamily, QStringLiteral("DateFormat"), c.type, c.data), 0); }
        EXPECT_EQ(settings::readDateFormat(), c.preference);

        // The raw read into a 4-byte buffer: bytes past it stay as they were.
        std::uint8_t buffer[12];
        // 0xAA occurs in none of the test data, so a byte that still holds it was not written.
        std::memset(buffer, 0xAA, sizeof buffer);
        // Only four of the twelve bytes are offered to the read; the other eight are there to
        // catch an overrun.
        std::uint32_t type = 0, size = 4;
        const long status = ReadRegistryValue(RegistryRoot::CurrentUser, kFamily, QStringLiteral("DateFormat"),
                                              &type, buffer, &size);
        if (!c.type) {
            EXPECT_EQ(status, 2);
        } else if (c.data.size() > 4) {
            EXPECT_EQ(status, 234);
            // The size comes back as the full length, 8 or 15 here, so a caller can retry with
            // enough room.
            EXPECT_EQ(size, std::uint32_t(c.data.size()));
            for (std::uint8_t b : buffer) EXPECT_EQ(b, 0xAA);  // nothing read at all
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(type, c.type);
            // For a value shorter than the buffer, size drops to the real length; the two-byte
            // DWORD reports 2 and only those bytes are compared.
            EXPECT_EQ(size, std::uint32_t(c.data.size()));
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), qsizetype(size)), c.data);
        }
        for (std::size_t i = 4; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
    }
    // The family key present without the value.
    QFile::remove(storePath());
    writeDword(kFamily, QStringLiteral("Other"), 1);
    EXPECT_EQ(settings::readDateFormat(), 0);
}

TEST_F(SettingsTest, RawReadsReportSizesAndRefuseMissingSizes) {
    writeRaw(kFamily, QStringLiteral("Blob"), REG_BINARY, QByteArray("abcdef", 6));
    std::uint32_t size = 0, type = 0;
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kFamily, QStringLiteral("blob"), &type, nullptr, &size), 0);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, REG_BINARY);
    std::uint8_t buffer[6];
    // A buffer without a size is refused, since the read could not know how much room it has. The
    // size from the query above is therefore still 6 for the next call.
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kFamily, QStringLiteral("Blob"), nullptr, buffer, nullptr), 87);
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kFamily, QStringLiteral("Blob"), nullptr, buffer, &size), 0);
    EXPECT_EQ(std::memcmp(buffer, "abcdef", 6), 0);
    // A missing key gives the same status as a missing value.
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, QStringLiteral("Software\\Nobody"), QStringLiteral("Blob"),
                                nullptr, buffer, &size),
              2);
    // A length of 4 with no data to copy is refused.
    EXPECT_EQ(WriteRegistryValue(RegistryRoot::CurrentUser, kFamily, QStringLiteral("x"), REG_BINARY, nullptr, 4), 87);
}

TEST_F(SettingsTest, WritesKeepEveryOtherKeyAndProgramsValues) {
    // The sample gathers forms that the store has to understand though its own writes may look
    // different: CRLF line ends, escaped quotes and backslashes, the unnamed value written as @,
    // typed hex data, and a hex list continued on a second line by a trailing backslash.
    const QByteArray before =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\Olvane Recorder for Windows\\Settings]\r\n"
        "\"DateFormat\"=dword:00000002\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\ZKR-81/ZKR-82(ENG)\\Settings]\r\n"
        "\"ComKind\"=dword:00000000\r\n\"LastFile\"=\"C:\\\\data\\\\run \\\"1\\\".ovs\"\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\Unit Enrollment(ENG)\\Settings]\r\n"
        "@=\"default\"\r\n\"Units\"=hex(7):61,00,62,00,00,00\r\n\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,\\\r\n"
        "  0b,0c\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Another Vendor\\Tool]\r\n\"Q\"=hex(b):01,00,00,00,00,00,00,80\r\n";
    putStoreText(before);
    struct Kept {
        QString key, name;
        std::uint32_t type;
        QByteArray data;
    };
    const QString zkr81 = settings::productSettingsKey(QStringLiteral("ZKR-81/ZKR-82(ENG)"));
    const QString enroll = settings::productSettingsKey(QStringLiteral("Unit Enrollment(ENG)"));
    // What the sample text must decode to. The number in hex(...) is the type in hexadecimal, so
    // hex(b) is 11. Quoted text gains a terminating zero that the file does not show, which makes
    // the path 20 bytes long, and the empty name stands for the @ value.
    const std::vector<Kept> kept = {
        {kFamily, QStringLiteral("DateFormat"), REG_DWORD, QByteArray("\x02\0\0\0", 4)},
        {zkr81, QStringLiteral("ComKind"), REG_DWORD, QByteArray("\0\0\0\0", 4)},
        {zkr81, QStringLiteral("LastFile"), REG_SZ, QByteArray("C:\\data\\run \"1\".ovs", 20)},
        {enroll, QString(), REG_SZ, QByteArray("default", 8)},
        {enroll, QStringLiteral("Units"), 7, QByteArray("a\0b\0\0\0", 6)},
        {enroll, QStringLiteral("Blob"), REG_BINARY, QByteArray("\0\1\2\3\4\5\6\7\x08\x09\x0a\x0b\x0c", 13)},
        {QStringLiteral("Software\\Another Vendor\\Tool"), QStringLiteral("Q"), 11, QByteArray("\1\0\0\0\0\0\0\x80", 8)},
    };

    // The four writes add three new keys and put one new name into a key that already holds values
    // of another product.
    settings::write(settings::kComKind, 0);
    settings::write(settings::kWidth, 800);
    writeDword(settings::productSettingsKey(QStringLiteral("ZKR-83(ENG)")), QStringLiteral("ComKind"), 1);
    writeDword(zkr81, QStringLiteral("ComportNumber"), 3);

    for (const Kept& k : kept) {
        SCOPED_TRACE((k.key + u'/' + k.name).toStdString());
        std::uint32_t type = 0;
        EXPECT_EQ(readRaw(k.key, k.name, &type), k.data);
        EXPECT_EQ(type, k.type);
    }
    EXPECT_EQ(settings::readDateFormat(), 2);
    EXPECT_EQ(settings::read(settings::kComKind), 0);
    EXPECT_EQ(settings::read(settings::kWidth), 800);
    EXPECT_EQ(readRaw(zkr81, QStringLiteral("comportnumber")), QByteArray("\3\0\0\0", 4));
    // A set-aside file would mean that the sample had been taken for something other than a store.
    EXPECT_TRUE(QDir(home_.filePath(QStringLiteral("olvane")))
                    .entryList({QStringLiteral("*.corrupt-*")}, QDir::Files)
                    .isEmpty());
}

TEST_F(SettingsTest, AStoreCutShortKeepsTheValuesBeforeTheDamageAndTellsOnce) {
    settings::write(settings::kComKind, 0);
    settings::write(settings::kComportNumber, 3);
    settings::write(settings::kBaudSelect, 19200);
    settings::write(settings::kInterval, 60);
    const QByteArray whole = storeText();
    // The name with =dword: takes 17 characters, so the cut keeps three of the eight digits. The
    // 60 was stored as 0000003c and ends as 000, which must not be read as a finished 0.
    const QByteArray cut = whole.left(whole.indexOf("\"Interval\"=dword:") + 20);
    putStoreText(cut);

    EXPECT_EQ(settings::read(settings::kComKind), 0);
    EXPECT_EQ(settings::read(settings::kComportNumber), 3);
    EXPECT_EQ(settings::read(settings::kBaudSelect), 19200);
    EXPECT_EQ(settings::read(settings::kInterval), 600);  // the unfinished value is the default
    // The reads above discover the damage and the notice waits until it is asked for. Taking it
    // clears it, so the second call returns nothing.
    const QString notice = settings::takeStoreNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("was damaged"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(storePath() + QStringLiteral(".damaged-")));
    EXPECT_TRUE(settings::takeStoreNotice().isEmpty());
    EXPECT_EQ(storeText(), cut);

    EXPECT_EQ(settings::write(settings::kWidth, 800), 0);
    EXPECT_EQ(settings::read(settings::kComportNumber), 3);
    // The write leaves the unfinished entry out, so the file is whole again and there is nothing
    // further to tell.
    EXPECT_FALSE(storeText().contains("\"Interval\""));
    EXPECT_TRUE(settings::takeStoreNotice().isEmpty());
}

TEST_F(SettingsTest, AFileThatIsNotAStoreIsToldAboutAndSetAsideAtTheFirstWrite) {
    putStoreText("not a settings file\n[[[");
    EXPECT_EQ(settings::read(settings::kHeight), 563);
    // The first notice comes from the read, while the file is still in place. The write then moves
    // it, and that raises a second notice with the new name.
    const QString first = settings::takeStoreNotice();
    EXPECT_TRUE(first.startsWith(QStringLiteral("The settings file could not be read"))) << first.toStdString();
    EXPECT_TRUE(first.contains(storePath()));
    EXPECT_EQ(storeText(), QByteArray("not a settings file\n[[["));

    EXPECT_EQ(settings::write(settings::kComKind, 0), 0);
    EXPECT_EQ(settings::read(settings::kComKind), 0);
    const QStringList aside = QDir(home_.filePath(QStringLiteral("olvane"))).entryList({QStringLiteral("hkcu.reg.corrupt-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(settings::takeStoreNotice().contains(aside[0]));
}

TEST_F(SettingsTest, AFailedWriteIsReportedWithTheFileAndTheReason) {
    QFile blocker(home_.filePath(QStringLiteral("olvane")));  // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The typed write, the group write and the write by name must all pass the failure on as the
    // same status.
    const long statuses[] = {settings::write(settings::kComKind, 0),
                             settings::writeAll({{settings::kFrameX, 1}, {settings::kFrameY, 2}}),
                             WriteSettingInt(QStringLiteral("Settings"), QStringLiteral("ComKind"), 0)};
    for (long status : statuses) {
        EXPECT_EQ(status, 5);
        // The messages are asked for after all three writes have failed. The status is a bare
        // number, so the folder named in the text has to come from what the store noted about the
        // failure.
        EXPECT_EQ(settings::describeWriteFailure(status),
                  QStringLiteral("The settings could not be saved to %1: %2 is not a folder.")
                      .arg(storePath(), home_.filePath(QStringLiteral("olvane"))));
    }
    // The 0 that could not be saved must not linger in memory; the read gives the default 1.
    EXPECT_EQ(settings::read(settings::kComKind), 1);
}

TEST_F(SettingsTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kCount = 150;
    writeDword(kFamily, QStringLiteral("DateFormat"), 1);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The children must open this test's store, so the folder is handed to them explicitly.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());

    std::unique_ptr<QProcess> writers[2];
    const QString tags[2] = {QStringLiteral("first"), QStringLiteral("second")};
    for (int w = 0; w < 2; ++w) {
        writers[w] = std::make_unique<QProcess>();
        writers[w]->setProcessEnvironment(env);
        writers[w]->start(QStringLiteral(SETTINGS_WRITER), {tags[w], QString::number(kCount)});
        ASSERT_TRUE(writers[w]->waitForStarted(10000));
    }
    // Both writers report ready before either gets the word to go. Otherwise the time it takes to
    // start a process could let one finish before the other begins, and nothing would overlap.
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForReadyRead(10000));
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
    }
    for (auto& p : writers) {  // flushed at once, or the second would start when the first ends
        p->write("go\n");
        ASSERT_TRUE(p->waitForBytesWritten(10000));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(90000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    // Even numbers go to the first key and odd ones to the second, so both processes write into
    // both keys, 75 values each per key.
    const QString keys[] = {settings::profileKey() + QStringLiteral("\\Concurrency"),
                            settings::productSettingsKey(QStringLiteral("ZKR-81/ZKR-82(ENG)"))};
    int missing = 0;
    for (const QString& tag : tags) {
        for (int i = 0; i < kCount; ++i) {
            // Each index has its own value: i = 2 gives 15838, expected as first_2 and second_2
            // under the first key. A value stored under the wrong index therefore counts as
            // missing too.
            const std::uint32_t v = std::uint32_t(i) * 7919u;
            const QByteArray expected(reinterpret_cast<const char*>(&v), 4);  // little-endian host
            if (readRaw(keys[i % 2], QStringLiteral("%1_%2").arg(tag).arg(i)) != expected) ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    // This value was there before the writers started, and neither may drop it when saving its
    // own.
    EXPECT_EQ(settings::readDateFormat(), 1);
}
