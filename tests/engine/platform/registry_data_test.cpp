/*
 * Checks the settings store that is kept as registry export text: reading it, looking values up,
 * setting them and writing the text back. Most tests go round in a circle, parsing a text or
 * filling an empty store, changing it, writing it and parsing the result, then comparing values or
 * bytes. Two promises are tested from many sides: lines that were not changed keep their exact
 * bytes, and a damaged text loses no more than its unfinished end. The last two tests hold the
 * default lazy reading against reading the text whole, which serves as the reference.
 */
#include "engine/platform/registry_data.h"

#include <gtest/gtest.h>

#include <QStringList>

using platform::RegistryData;
using platform::RegistryValue;

namespace {

// Takes ints so that values above 127, such as 0xff, can be listed without a narrowing error, and
// casts them to char one by one.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) out.append(static_cast<char>(b));
    return out;
}

// String data includes its closing null byte, so it has to be part of an expected value: sz("x")
// is two bytes long.
QByteArray sz(const char* utf8) { return QByteArray(utf8) + '\0'; }

// On a refused text this reports the reason and hands back an empty store, so the calling test
// goes on and fails at its lookups instead of reading an empty optional. A damaged text is not
// refused and passes through here without a failure.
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
    // The numbers are registry types: 0 none, 1 string, 3 binary, 4 dword, 7 multi-string and 11
    // qword. Several entries do not fit the usual form of their type, such as a dword of two bytes
    // or a string without its null, with a line break or with bytes that are not UTF-8. They still
    // have to come back with the same type and bytes.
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
        // The lookup repeats the key with its slash, so a writer or reader that took the slash for
        // a separator would fail here too.
        const RegistryValue* v = back.find(QStringLiteral("Software\\Test Key/With Slash"), QString::fromUtf8(c.name));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->data, c.data);
    }
}

TEST(RegistryData, WritesTheExportForm) {
    RegistryData data;
    const QString key = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");
    // Dword data is stored with the low byte first, so 10, 0, 0, 0 is the number 10 and is written
    // as 0000000a.
    data.set(key, {QStringLiteral("ComKind"), 4, bytes({10, 0, 0, 0})});
    data.set(key, {QStringLiteral("Path"), 1, sz("C:\\x \"y\"")});
    data.set(key, {QString(), 1, sz("d")});
    data.set(key, {QStringLiteral("Bin"), 3, bytes({1, 0xab})});
    data.set(key, {QStringLiteral("Multi"), 7, bytes({0x61, 0})});
    // Forty bytes take two digits each and 39 commas, 119 columns even without the name, so this
    // value cannot stay on one line of 80.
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
    // The @ line is the unnamed default value, which is looked up with an empty name.
    EXPECT_EQ(data.find(family, QString())->data, sz("x"));
    // A section for the bare root has the empty key path, since paths leave out the root's name.
    ASSERT_NE(data.find(QString(), QStringLiteral("AtRoot")), nullptr);
}

TEST(RegistryData, ReadsTheUtf16FormOfExports) {
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"n\"=\"\u00e9\"\r\n");
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const RegistryData data = parse(utf16);
    ASSERT_NE(data.find(QStringLiteral("Software\\A"), QStringLiteral("n")), nullptr);
    // String data is kept as UTF-8 whatever the encoding of the file, so the one UTF-16 unit 00E9
    // is found as the two bytes C3 A9.
    EXPECT_EQ(data.find(QStringLiteral("Software\\A"), QStringLiteral("n"))->data, sz("\xc3\xa9"));
}

TEST(RegistryData, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
    RegistryData data;
    data.set(QStringLiteral("Software\\Olvane\\Settings"), {QStringLiteral("ComKind"), 4, bytes({1, 0, 0, 0})});
    // Differs from the first call in the case of key and name, so it has to replace the data of
    // the existing value and not add a second one.
    data.set(QStringLiteral("SOFTWARE\\olvane\\SETTINGS"), {QStringLiteral("COMKIND"), 4, bytes({0, 0, 0, 0})});

    const RegistryValue* v = data.find(QStringLiteral("software\\OLVANE\\settings"), QStringLiteral("comkind"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, bytes({0, 0, 0, 0}));
    EXPECT_EQ(v->name, QStringLiteral("ComKind"));
    const QString text = QString::fromUtf8(data.toText());
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Olvane\\Settings]")));
    // One section and one value line show that the two spellings did not end up side by side in
    // the text, where the later one would win on reading.
    EXPECT_EQ(text.count(QStringLiteral("[HKEY_CURRENT_USER")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\"ComKind\"=dword:00000000")), 1);
}

TEST(RegistryData, SlashIsPartOfAKeyName) {
    RegistryData data;
    data.set(QStringLiteral("Software\\HXL-30/HXL-30M(ENG)"), {QStringLiteral("v"), 4, bytes({1, 0, 0, 0})});
    // With a backslash in place of the slash this is another key, one level deeper, and must not
    // find the value. The same goes for the part before the slash.
    EXPECT_EQ(data.find(QStringLiteral("Software\\HXL-30\\HXL-30M(ENG)"), QStringLiteral("v")), nullptr);
    EXPECT_EQ(data.find(QStringLiteral("Software\\HXL-30"), QStringLiteral("v")), nullptr);
    const RegistryData back = parse(data.toText());
    EXPECT_NE(back.find(QStringLiteral("Software\\HXL-30/HXL-30M(ENG)"), QStringLiteral("v")), nullptr);
}

TEST(RegistryData, OnlyTextWithoutTheHeaderIsNotAStore) {
    // The header has to be the first thing that counts in a text, so a store that starts with a
    // section or a value is refused although the rest is readable. The text with null bytes needs
    // its length given, as it would otherwise end at its first byte and be an empty text, which is
    // accepted. The last one starts with the UTF-16 mark, so the header after it is not read as
    // one.
    const std::vector<QByteArray> notStores = {
        "[HKEY_CURRENT_USER\\Software\\A]\n\"v\"=dword:00000001\n",
        "\"v\"=dword:00000001\nWindows Registry Editor Version 5.00\n",
        "not a settings file\n[[[",
        QByteArray("\x00\x01\x02garbage", 10),
        "\xff\xfe\xfd\nWindows Registry Editor Version 5.00\n",
    };
    for (const QByteArray& text : notStores) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(RegistryData::fromText(text, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    // Empty text and text of comments hold no value that could be lost, so they count as stores
    // even without a header. They are written back as they are, with no header added.
    for (const QByteArray& text : {QByteArray(), QByteArray("\n; nothing yet\n"), QByteArray("REGEDIT4\n")}) {
        auto data = RegistryData::fromText(text);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->toText(), text);
    }
}

// A store as another program of the family may leave it: CRLF, odd case and spacing, every
// value type, wrapped hex, deletions, foreign roots and lines nobody here understands.
const QByteArray kForeignStore =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; kept by hand\r\n"
    "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings]\r\n"
    "\"ComKind\"=DWORD:0000000A\r\n"
    "\"Path\"=\"C:\\\\data\\\\\"\r\n"
    "\"Quote\" = \"say \\\"hi\\\"\"\r\n"
    "@=\"default\"\r\n"
    "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,62,00,00,00,\\\r\n"
    "    00,00\r\n"
    "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    "\"None\"=hex(0):\r\n"
    "\"Bin\"=HEX:FF, 00\r\n"
    "\"Gone\"=-\r\n"
    "\"Odd\"=qword:1\r\n"
    "\"Bad\"=dword:0000000g\r\n"
    "something else entirely\r\n"
    "\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Elsewhere]\r\n"
    "\"Foreign\"=dword:00000001\r\n"
    "\r\n"
    "[-HKEY_CURRENT_USER\\Software\\Old Vendor]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\BaudRate]\r\n"
    "\"select\"=dword:00004b00\r\n"
    "\r\n";

// The path as lookups use it, without the root that stands in the section lines.
// HXL-30/HXL-30M(ENG) is a single key name.
const QString kSettingsKey = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");

TEST(RegistryData, ReadsEveryValueTypeOfAnExport) {
    const RegistryData data = parse(kForeignStore);
    struct Case {
        const char* name;
        std::uint32_t type;
        QByteArray data;
    };
    // The expected data show the loose spellings being read: type words in capitals, a blank after
    // a comma in Bin, and Multi joined from two lines into eight bytes. In Path the last two
    // backslashes are one escaped backslash, so the quote after them closes the string.
    const std::vector<Case> cases = {
        {"ComKind", 4, bytes({10, 0, 0, 0})},
        {"Path", 1, sz("C:\\data\\")},
        {"Quote", 1, sz("say \"hi\"")},
        {"", 1, sz("default")},
        {"Expand", 2, bytes({0x25, 0, 0x41, 0, 0x25, 0, 0, 0})},
        {"Multi", 7, bytes({0x61, 0, 0x62, 0, 0, 0, 0, 0})},
        {"Qword", 11, bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"None", 0, QByteArray()},
        {"Bin", 3, bytes({0xff, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegistryValue* v = data.find(kSettingsKey, QString::fromUtf8(c.name));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->data, c.data);
    }
    // A deletion, an unknown type and a dword with a digit that is not hexadecimal give no value.
    // Their neighbours are still read.
    for (const char* absent : {"Gone", "Odd", "Bad"}) EXPECT_EQ(data.find(kSettingsKey, QString::fromUtf8(absent)), nullptr) << absent;
    // Sections of other roots are not mixed into the current user's keys, although the path after
    // the root would be a valid one.
    EXPECT_EQ(data.find(QStringLiteral("Software\\Elsewhere"), QStringLiteral("Foreign")), nullptr);
    // Lines that are not understood are not damage, since they are complete and can be written
    // back as they stand.
    EXPECT_FALSE(data.damaged());
}

TEST(RegistryData, ARewriteChangesOnlyTheLinesOfValuesSetHere) {
    RegistryData data = parse(kForeignStore);
    EXPECT_EQ(data.toText(), kForeignStore);

    // Setting a value to what it holds keeps its form; a change rewrites that line only, and
    // a new value goes after the last line of its key's section.
    data.set(kSettingsKey, {QStringLiteral("comkind"), 4, bytes({10, 0, 0, 0})});
    EXPECT_EQ(data.toText(), kForeignStore);
    // The changed line is written in the store's own form: DWORD becomes dword, while the name
    // keeps the spelling it has in the file and not that of this call.
    data.set(kSettingsKey, {QStringLiteral("comkind"), 4, bytes({0, 0, 0, 0})});
    data.set(kSettingsKey, {QStringLiteral("ComportNumber"), 4, bytes({3, 0, 0, 0})});
    // The file has a deletion line for this name. It is replaced by the value, because a value
    // written above a deletion that stays would be gone on the next reading.
    data.set(kSettingsKey, {QStringLiteral("Gone"), 4, bytes({1, 0, 0, 0})});
    data.set(QStringLiteral("Software\\New"), {QStringLiteral("n"), 3, bytes({1})});

    QByteArray expected = kForeignStore;
    expected.replace("\"ComKind\"=DWORD:0000000A\r\n", "\"ComKind\"=dword:00000000\r\n");
    expected.replace("\"Gone\"=-\r\n", "\"Gone\"=dword:00000001\r\n");
    // The new value follows the last line with content, even one that is not understood, and the
    // two empty lines before the next section stay behind it.
    expected.replace("something else entirely\r\n", "something else entirely\r\n\"ComportNumber\"=dword:00000003\r\n");
    // A new key gets its section at the end of the text, with the CRLF line ends of the file and
    // an empty line after it.
    expected += "[HKEY_CURRENT_USER\\Software\\New]\r\n\"n\"=hex:01\r\n\r\n";
    EXPECT_EQ(data.toText(), expected);

    const RegistryData back = parse(expected);
    EXPECT_TRUE(back.sameValues(data));
    EXPECT_EQ(back.find(kSettingsKey, QStringLiteral("COMKIND"))->name, QStringLiteral("ComKind"));
}

TEST(RegistryData, TheEncodingAndByteOrderMarkAreKept) {
    const QString text = QString::fromUtf8(kForeignStore) + QStringLiteral("[HKEY_CURRENT_USER\\Software\\A]\r\n\"n\"=\"\u00e9\"\r\n");
    QByteArray utf16("\xff\xfe");
    // Writes the low byte of a unit first, as the mark FF FE says, so the bytes do not depend on
    // the machine the test runs on.
    for (QChar c : text) utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    const QByteArray utf8Bom = "\xef\xbb\xbf" + text.toUtf8();

    for (const QByteArray& file : {utf16, utf8Bom}) {
        RegistryData data = parse(file);
        EXPECT_EQ(data.toText(), file);
        ASSERT_NE(data.find(QStringLiteral("Software\\A"), QStringLiteral("n")), nullptr);
        EXPECT_EQ(data.find(QStringLiteral("Software\\A"), QStringLiteral("n"))->data, sz("\xc3\xa9"));
        data.set(QStringLiteral("Software\\A"), {QStringLiteral("m"), 4, bytes({1, 0, 0, 0})});
        const QByteArray written = data.toText();
        // Three bytes are the whole UTF-8 mark; for UTF-16 they are the two bytes of the mark and
        // the first byte of the header.
        EXPECT_TRUE(written.startsWith(file.left(3)));
        const RegistryData back = parse(written);
        EXPECT_TRUE(back.sameValues(data));
        // Writing what was just read must change nothing more, otherwise a file would drift with
        // repeated use.
        EXPECT_EQ(back.toText(), written);
    }
    // A header added to a file of comments goes after the byte order mark.
    RegistryData comments = parse("\xef\xbb\xbf; none\n");
    // The text has no header so far and needs one as soon as it holds a value, or the next reading
    // would refuse it.
    comments.set(QStringLiteral("Software\\A"), {QStringLiteral("m"), 4, bytes({1, 0, 0, 0})});
    EXPECT_TRUE(comments.toText().startsWith("\xef\xbb\xbfWindows Registry Editor Version 5.00\n"));
    EXPECT_NE(parse(comments.toText()).find(QStringLiteral("Software\\A"), QStringLiteral("m")), nullptr);
}

TEST(RegistryData, DeletionsApplyInFileOrder) {
    // Read from top to bottom: "A"=- removes a despite the other case, then the section with the
    // minus removes V together with its subkey Sub. W is opened twice, and the second section adds
    // e to the d of the first.
    const RegistryData data = parse(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\V]\n\"a\"=dword:00000001\n\"b\"=dword:00000002\n\"A\"=-\n\n"
        "[HKEY_CURRENT_USER\\Software\\V\\Sub]\n\"c\"=dword:00000003\n\n"
        "[HKEY_CURRENT_USER\\Software\\W]\n\"d\"=dword:00000004\n\n"
        "[-HKEY_CURRENT_USER\\Software\\v]\n\n"
        "[HKEY_CURRENT_USER\\Software\\W]\n@=-\n\"e\"=dword:00000005\n\n");
    EXPECT_EQ(data.find(QStringLiteral("Software\\V"), QStringLiteral("a")), nullptr);
    EXPECT_EQ(data.find(QStringLiteral("Software\\V"), QStringLiteral("b")), nullptr);
    EXPECT_EQ(data.find(QStringLiteral("Software\\V\\Sub"), QStringLiteral("c")), nullptr);
    EXPECT_NE(data.find(QStringLiteral("Software\\W"), QStringLiteral("d")), nullptr);
    EXPECT_NE(data.find(QStringLiteral("Software\\W"), QStringLiteral("e")), nullptr);

    // A value set in a deleted key goes after the deletion, so that it holds on reading.
    RegistryData changed = data;
    // Works on a copy and sets the subkey before its parent, so the section made for the parent
    // must not disturb the value that is already there.
    changed.set(QStringLiteral("Software\\V\\Sub"), {QStringLiteral("c"), 4, bytes({9, 0, 0, 0})});
    changed.set(QStringLiteral("Software\\V"), {QStringLiteral("a"), 4, bytes({8, 0, 0, 0})});
    const RegistryData back = parse(changed.toText());
    EXPECT_TRUE(back.sameValues(changed));
    ASSERT_NE(back.find(QStringLiteral("Software\\V\\Sub"), QStringLiteral("c")), nullptr);
    EXPECT_EQ(back.find(QStringLiteral("Software\\V"), QStringLiteral("a"))->data, bytes({8, 0, 0, 0}));
}

TEST(RegistryData, AFileCutShortKeepsEveryCompleteValue) {
    // Cut at every byte: each value whose line ended before the cut is still there, and the
    // repaired text is the part before the unfinished entry.
    const RegistryData whole = parse(kForeignStore);
    struct Probe {
        QString key, name;
        QByteArray lineEnd;  // the text that completes the value's entry
    };
    // Each ending occurs once in the store, at the end of its own entry, so finding it in a cut
    // text means that this entry is complete. It includes the line end, because a value whose line
    // is not finished does not count.
    const std::vector<Probe> probes = {
        {kSettingsKey, QStringLiteral("ComKind"), "DWORD:0000000A\r\n"},
        {kSettingsKey, QStringLiteral("Path"), "\\\\\"\r\n"},
        {kSettingsKey, QStringLiteral("Multi"), "    00,00\r\n"},
        {kSettingsKey, QStringLiteral("Bin"), "FF, 00\r\n"},
        {QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\BaudRate"), QStringLiteral("select"),
         "4b00\r\n"},
    };
    // The cuts start behind the header line, as a text with half a header may be refused and would
    // tell nothing about its values.
    const qsizetype headerEnd = kForeignStore.indexOf('\n');
    for (qsizetype cut = headerEnd + 1; cut < kForeignStore.size(); ++cut) {
        const QByteArray text = kForeignStore.left(cut);
        SCOPED_TRACE(cut);
        const RegistryData data = parse(text);
        for (const Probe& p : probes) {
            // For Multi this turns true with its second line. A cut between the two lines must
            // give no value at all, not the shorter one from the first line.
            const bool complete = text.contains(p.lineEnd);
            const RegistryValue* v = data.find(p.key, p.name);
            EXPECT_EQ(v != nullptr, complete) << p.name.toStdString();
            // The check above does not stop the test when the value is missing, so the pointer is
            // tested again before it is used.
            if (v && complete) {
                EXPECT_EQ(*v, *whole.find(p.key, p.name));
            }
        }
        const QByteArray repaired = data.toText();
        // A repair takes away from the end and adds nothing, so the repaired text is a beginning
        // of the cut one. Where the cut falls between two entries nothing is taken away, and the
        // store is not damaged.
        EXPECT_TRUE(text.startsWith(repaired));
        EXPECT_EQ(data.damaged(), repaired != text);
        // A repaired text must read as undamaged with the same values, so a second repair finds
        // nothing to do.
        const RegistryData again = parse(repaired);
        EXPECT_FALSE(again.damaged());
        EXPECT_TRUE(again.sameValues(data));
    }
}

TEST(RegistryData, NamesTheTextFormCannotHoldAreInvalid) {
    // The empty path is the root itself and the empty name is the default value, so both are
    // valid.
    EXPECT_TRUE(RegistryData::validKeyPath(QString()));
    EXPECT_TRUE(RegistryData::validKeyPath(QStringLiteral("Software\\A/B")));
    // Two backslashes in a row, or one at either end, would make a key with an empty name.
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Software\\\\A")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("\\Software")));
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Software\\")));
    // A section or value name has to fit on one line, so a line break in it would split the entry
    // when the text is read again.
    EXPECT_FALSE(RegistryData::validKeyPath(QStringLiteral("Soft\nware")));
    EXPECT_TRUE(RegistryData::validValueName(QString()));
    EXPECT_FALSE(RegistryData::validValueName(QStringLiteral("a\rb")));
}

// A large store is read lazily (sections indexed, each parsed when its key is first used);
// every reading must give what reading the text whole gives, also for texts whose sections
// are hard to tell apart line by line.
TEST(RegistryData, LazyReadingAgreesWithReadingWhole) {
    const QByteArray head = "Windows Registry Editor Version 5.00\r\n\r\n";
    // The order of the keys matters because the first lookup of a key parses its sections, perhaps
    // before those above them have been read. In the first case a lookup of Software\A has to
    // merge two sections far apart, where X replaces x and gives 3. In the second, a from the
    // upper section must stay deleted although the same key follows again below.
    const struct {
        const char* what;
        QByteArray text;
        QStringList keys;  // looked up in this order before anything else
    } cases[] = {
        {"one key in sections of different case",
         head + "[HKEY_CURRENT_USER\\Software\\A]\r\n\"x\"=dword:00000001\r\n\r\n"
                "[HKEY_CURRENT_USER\\Software\\B]\r\n\"y\"=dword:00000002\r\n\r\n"
                "[hkey_current_user\\software\\a]\r\n\"X\"=dword:00000003\r\n\"z\"=\"t\"\r\n",
         {"Software\\A", "Software\\B"}},
        {"a deletion of a key above, then the key again",
         head + "[HKEY_CURRENT_USER\\S\\K]\r\n\"a\"=dword:00000001\r\n\r\n[-HKEY_CURRENT_USER\\S]\r\n\r\n"
                "[HKEY_CURRENT_USER\\S\\K]\r\n\"b\"=dword:00000002\r\n",
         {"S\\K", "S"}},
        {"a wrapped hex value takes a continuation line that looks like a header",
         head + "[HKEY_CURRENT_USER\\S\\K]\r\n\"h\"=hex:01,02,\\\r\n  [HKEY_CURRENT_USER\\S\\L]\r\n\"v\"=dword:00000001\r\n",
         {"S\\L", "S\\K"}},
        {"a value ending in two backslashes takes an empty line and what follows it",
         head + "[HKEY_CURRENT_USER\\S]\r\n\"h\"=hex:01,\\\\\r\n\r\n[HKEY_CURRENT_USER\\T]\r\n\"a\"=dword:00000001\r\n",
         {"T", "S"}},
        {"a header with letters beyond ASCII and space before it",
         head + "  [HKEY_CURRENT_USER\\Software\\\xC3\x89tude]\r\n\"a\"=dword:00000001\r\n"
                "[HKEY_CURRENT_USER\\Software\\\xC3\xA9tude]\r\n\"b\"=dword:00000002\r\n",
         {QString::fromUtf8("Software\\\xC3\xA9TUDE")}},
        {"sections of other roots and broken headers",
         head + "[HKEY_LOCAL_MACHINE\\S]\r\n\"a\"=dword:00000001\r\n[HKEY_CURRENT_USER\\\\S]\r\n\"b\"=dword:00000001\r\n"
                "[HKEY_CURRENT_USER\\S\r\n\"c\"=dword:00000001\r\n[HKEY_CURRENT_USER\\S]\r\n\"d\"=dword:00000001\r\n",
         {"S"}},
        {"the last section cut short", head + "[HKEY_CURRENT_USER\\S]\r\n\"a\"=dword:00000001\r\n\r\n[HKEY_CURRENT_USER\\T]\r\n\"b\"=dword:0000",
         {"T", "S"}},
        {"the last header cut short", head + "[HKEY_CURRENT_USER\\S]\r\n\"a\"=dword:00000001\r\n\r\n[HKEY_CURR", {"S"}},
    };
    const QString ours = QStringLiteral("Software\\OLVANE CORPORATION\\HXL-30/HXL-30M(ENG)\\Settings");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default reading is the lazy one; the same text is then read whole as the reference.
        auto lazy = RegistryData::fromText(c.text);
        auto whole = RegistryData::fromText(c.text, nullptr, RegistryData::Reading::Whole);
        ASSERT_TRUE(lazy && whole);
        EXPECT_EQ(lazy->damaged(), whole->damaged());
        EXPECT_EQ(lazy->damage(), whole->damage());
        for (const QString& key : c.keys) {
            for (const char* name : {"a", "b", "x", "y", "z", "h", "v", "d"}) {
                // The lazy store is asked in the middle of its work, while some sections may be
                // unparsed, and must still answer like the other one. Finding nothing in both is
                // agreement as well, so the names need not exist in the text.
                const RegistryValue* l = lazy->find(key, QString::fromLatin1(name));
                const RegistryValue* w = whole->find(key, QString::fromLatin1(name));
                EXPECT_EQ(l != nullptr, w != nullptr) << key.toStdString() << " " << name;
                if (l && w) {
                    EXPECT_EQ(*l, *w);
                }
            }
        }
        // Compares the complete stores, including the sections that no lookup above has touched.
        EXPECT_TRUE(lazy->sameValues(*whole));
        EXPECT_EQ(lazy->toText(), whole->toText());
        // Writes, to a new key and to a key of the file, land in the same places, also
        // when nothing was looked up before.
        auto fresh = RegistryData::fromText(c.text);
        // The fresh store has had no lookup, so here the writing itself has to bring in the
        // sections it needs. The first key is absent from the texts and gets a new section; the
        // second write goes to the key that was looked up first.
        for (RegistryData* d : {&*fresh, &*lazy, &*whole}) {
            d->set(ours, {QStringLiteral("ComKind"), 4, bytes({1, 0, 0, 0})});
            d->set(c.keys.front(), {QStringLiteral("b"), 4, bytes({7, 0, 0, 0})});
        }
        EXPECT_EQ(lazy->toText(), whole->toText());
        EXPECT_EQ(fresh->toText(), whole->toText());
    }
}

// A store of several MB is scanned in parts at once. A part must not start inside a value
// wrapped over lines, whose continuation lines may look like headers; most of this text is
// such lines, so any split at a line of its own would fall inside one.
TEST(RegistryData, AStoreScannedInPartsAgreesWithReadingWhole) {
    QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n";
    // One turn adds somewhat under 3 KB, so reaching 7 MB takes about 2,500 keys, enough for the
    // numbers looked up below.
    for (int i = 0; text.size() < 7 * 1024 * 1024; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[HKEY_CURRENT_USER\\Software\\K" + n + "]\r\n\"a\"=dword:00000001\r\n\"h\"=hex:01,\\\r\n";
        // These sixty lines belong to the value h, since the line before them and they themselves
        // end in a backslash. Taken for headers, they would create Fake keys that the whole
        // reading does not have.
        for (int line = 0; line < 60; ++line) text += "  [HKEY_CURRENT_USER\\Software\\Fake" + n + "],02,\\\r\n";
        // The line with 03 has no backslash and ends the wrapped value. The value b after it is
        // found under the right key only if that end was recognised, and its number tells the keys
        // apart.
        text += "  03\r\n\"b\"=\"\xC3\xA9t\xC3\xA9 " + n + "\"\r\n\r\n";
        // Turn 7 deletes K4, turn 507 deletes K504 and so on. A deletion comes three sections
        // after its key, so the two can fall into different parts and still have to be applied in
        // file order.
        if (i % 500 == 7) text += "[-HKEY_CURRENT_USER\\Software\\K" + QByteArray::number(i - 3) + "]\r\n\r\n";
    }
    auto parts = RegistryData::fromText(text);
    auto whole = RegistryData::fromText(text, nullptr, RegistryData::Reading::Whole);
    ASSERT_TRUE(parts && whole);
    EXPECT_FALSE(parts->damaged());
    // K1504 is deleted by turn 1507 and must be missing in both stores. Its neighbour K1505, like
    // K0 and K1000, is not deleted.
    for (const char* key : {"Software\\K0", "Software\\K1000", "Software\\K1504", "Software\\K1505"}) {
        const RegistryValue* l = parts->find(QLatin1String(key), QStringLiteral("b"));
        const RegistryValue* w = whole->find(QLatin1String(key), QStringLiteral("b"));
        ASSERT_EQ(l != nullptr, w != nullptr) << key;
        if (l) {
            EXPECT_EQ(*l, *w) << key;
        }
    }
    // Goes through the values of both stores, so a key lost or invented at the border of two parts
    // shows up even if it is not among the four above.
    EXPECT_TRUE(parts->sameValues(*whole));
    EXPECT_EQ(parts->toText(), whole->toText());
}
