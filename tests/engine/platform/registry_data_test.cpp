#include "engine/platform/registry_data.h"

#include <gtest/gtest.h>

#include <QStringList>

using platform::RegistryData;
using platform::RegistryValue;

namespace {

QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) out.append(static_cast<char>(b));
    return out;
}

QByteArray sz(const char* utf8) { return QByteArray(utf8) + '\0'; }

RegistryData parse(const QByteArray& text) {
    QString error;
    auto data = RegistryData::fromText(text, &error);
    EXPECT_TRUE(data.has_value()) << error.toStdString();
    return data.value_or(RegistryData());
}

}  // namespace

TEST(RegistryData, EveryValueSurvivesTheTextForm) {
    struct Case {
        const char* name;
        std::uint32_t type;
        QByteArray data;
    };
    const std::vector<Case> cases = {
        {"ComKind", 4, bytes({1, 0, 0, 0})},
        {"AllOnes", 4, bytes({0xff, 0xff, 0xff, 0xff})},
        {"ShortDword", 4, bytes({1, 2})},
        {"Text", 1, sz("C:\\dir \"quoted\" \xc3\xa9")},
        {"EmptyText", 1, sz("")},
        {"NoTerminator", 1, QByteArray("abc")},
        {"TwoLines", 1, sz("a\nb")},
        {"NotUtf8", 1, bytes({0xff, 0xfe, 0})},
        {"EmptyBinary", 3, QByteArray()},
        {"LongBinary", 3, QByteArray(100, '\x5a')},
        {"Multi", 7, bytes({'a', 0, 'b', 0, 0, 0})},
        {"Qword", 11, bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"None", 0, bytes({9})},
        {"", 1, sz("default value")},
        {"odd \"name\" with \\", 4, bytes({7, 0, 0, 0})},
    };
    RegistryData data;
    for (const Case& c : cases)
        data.set(QStringLiteral("Software\\Test Key/With Slash"), {QString::fromUtf8(c.name), c.type, c.data});

    const RegistryData back = parse(data.toText());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegistryValue* v = back.find(QStringLiteral("Software\\Test Key/With Slash"), QString::fromUtf8(c.name));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->data, c.data);
    }
}

TEST(RegistryData, WritesTheExportForm) {
    RegistryData data;
    const QString key = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");
    data.set(key, {QStringLiteral("ComKind"), 4, bytes({10, 0, 0, 0})});
    data.set(key, {QStringLiteral("Path"), 1, sz("C:\\x \"y\"")});
    data.set(key, {QString(), 1, sz("d")});
    data.set(key, {QStringLiteral("Bin"), 3, bytes({1, 0xab})});
    data.set(key, {QStringLiteral("Multi"), 7, bytes({0x61, 0})});
    data.set(key, {QStringLiteral("Long"), 3, QByteArray(40, '\x01')});

    const QString text = QString::fromUtf8(data.toText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"ComKind\"=dword:0000000a\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Path\"=\"C:\\\\x \\\"y\\\"\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n@=\"d\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Bin\"=hex:01,ab\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Multi\"=hex(7):61,00\n")));
    // Long values wrap like exports do, each line at most 80 columns.
    EXPECT_TRUE(text.contains(QStringLiteral(",\\\n  01,")));
    for (const QString& line : text.split(u'\n')) EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST(RegistryData, ReadsAnExportWithCommentsCrLfAndContinuations) {
    const QByteArray text =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\Olvane Recorder for Windows\\Settings]\r\n"
        "\"DateFormat\"=dword:00000001\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "@=\"x\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER]\r\n"
        "\"AtRoot\"=dword:ffffffff\r\n";
    const RegistryData data = parse(text);
    const QString family = QStringLiteral("Software\\OLVANE CORPORATION\\Olvane Recorder for Windows\\Settings");
    ASSERT_NE(data.find(family, QStringLiteral("DateFormat")), nullptr);
    EXPECT_EQ(data.find(family, QStringLiteral("DateFormat"))->data, bytes({1, 0, 0, 0}));
    EXPECT_EQ(data.find(family, QStringLiteral("Blob"))->data, bytes({1, 2, 3, 4}));
    EXPECT_EQ(data.find(family, QString())->data, sz("x"));
    ASSERT_NE(data.find(QString(), QStringLiteral("AtRoot")), nullptr);
}

TEST(RegistryData, ReadsTheUtf16FormOfExports) {
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"n\"=\"\u00e9\"\r\n");
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const RegistryData data = parse(utf16);
    ASSERT_NE(data.find(QStringLiteral("Software\\A"), QStringLiteral("n")), nullptr);
    EXPECT_EQ(data.find(QStringLiteral("Software\\A"), QStringLiteral("n"))->data, sz("\xc3\xa9"));
}

TEST(RegistryData, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    RegistryData data;
    data.set(QStringLiteral("Software\\Olvane\\Settings"), {QStringLiteral("ComKind"), 4, bytes({1, 0, 0, 0})});
    data.set(QStringLiteral("SOFTWARE\\olvane\\SETTINGS"), {QStringLiteral("COMKIND"), 4, bytes({0, 0, 0, 0})});

    const RegistryValue* v = data.find(QStringLiteral("software\\OLVANE\\settings"), QStringLiteral("comkind"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, bytes({0, 0, 0, 0}));
    EXPECT_EQ(v->name, QStringLiteral("ComKind"));
    const QString text = QString::fromUtf8(data.toText());
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Olvane\\Settings]")));
    EXPECT_EQ(text.count(QStringLiteral("[HKEY_CURRENT_USER")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\"ComKind\"=dword:00000000")), 1);
}

TEST(RegistryData, SlashIsPartOfAKeyName) {
    RegistryData data;
    data.set(QStringLiteral("Software\\HXL-30/HXL-30M(ENG)"), {QStringLiteral("v"), 4, bytes({1, 0, 0, 0})});
    EXPECT_EQ(data.find(QStringLiteral("Software\\HXL-30\\HXL-30M(ENG)"), QStringLiteral("v")), nullptr);
    EXPECT_EQ(data.find(QStringLiteral("Software\\HXL-30"), QStringLiteral("v")), nullptr);
    const RegistryData back = parse(data.toText());
    EXPECT_NE(back.find(QStringLiteral("Software\\HXL-30/HXL-30M(ENG)"), QStringLiteral("v")), nullptr);
}

TEST(RegistryData, RejectsWhatIsNotAStoreFile) {
    const char* header = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\A]\n";
    const std::vector<QByteArray> bad = {
        "[HKEY_CURRENT_USER\\Software\\A]\n\"v\"=dword:00000001\n",         // no header
        "Windows Registry Editor Version 5.00\n\"v\"=dword:00000001\n",     // value outside a key
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software]\n",
        "Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\Software]\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\n",
        QByteArray(header) + "\"v\"=dword:0000000g\n",
        QByteArray(header) + "\"v\"=dword:000000001\n",
        QByteArray(header) + "\"v\"=dword:\n",
        QByteArray(header) + "\"v\"=dword:-1\n",
        QByteArray(header) + "\"v\"=hex:01,2,zz\n",
        QByteArray(header) + "\"v\"=hex:01,,02\n",
        QByteArray(header) + "\"v\"=hex:0x1\n",
        QByteArray(header) + "\"v\"=hex(q):01\n",
        QByteArray(header) + "\"v\"=\"unterminated\n",
        QByteArray(header) + "\"v\"=\"text\" trailing\n",
        QByteArray(header) + "\"unterminated=dword:00000001\n",
        QByteArray(header) + "\"v\"=-\n",
        QByteArray(header) + "\"v\" dword:00000001\n",
        QByteArray(header) + "\"v\"=\"\xff\xfe\"\n",  // not UTF-8
        QByteArray("\x00\x01\x02garbage", 10),
    };
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(RegistryData::fromText(text, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(RegistryData::fromText("").has_value());
    EXPECT_TRUE(RegistryData::fromText("REGEDIT4\n").has_value());
}

TEST(RegistryData, NamesTheTextFormCannotHoldAreInvalid) {
    EXPECT_TRUE(RegistryData::validKeyPath(QString()));
    EXPECT_TRUE(RegistryData::validKeyPath(QStringLiteral("Software\\A/B")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Software\\\\A")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("\\Software")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Software\\")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Soft\nware")));
    EXPECT_TRUE(RegistryData::validValueName(QString()));
    EXPECT_FALSE(RegistryData::validValueName(QStringLiteral("a\rb")));
}
