// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and values of the per-user store, held in memory, and their text form: the
// format of registry exports ("Windows Registry Editor Version 5.00", one [section] per
// key, "name"=dword:0000000a / "text" / hex:.. / hex(N):.., "name"=- and [-key] for
// deletions). Key paths are relative to HKEY_CURRENT_USER, "\" separates keys and "/" is
// an ordinary character. Key and value names compare without regard to case and keep the
// case they were first written with.
//
// The file is shared with the other programs of the family, so the text is kept line by
// line exactly as read: a rewrite changes only the lines of values set here and adds new
// ones, and leaves everything else (layout, case, wrapping, comments, line ends, encoding,
// lines this program does not understand) byte for byte as it was.
//
// A store of many keys is read lazily: loading finds the sections and indexes their key
// names; a key's lines are parsed when the key is first looked up or written. A program
// that reads a dozen values of its own from a store of tens of thousands of keys pays
// for a scan, not for a parse of everything (UTF-16 files are parsed whole).
//
// Data bytes are kept exactly as the callers wrote them. A string (type 1) whose bytes are
// UTF-8 text followed by one terminating zero is written as "text"; any other string, and
// every type without a text form of its own, is written as hex(N) with its raw bytes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Status numbers of the store, the same as the registry's.
inline constexpr long kRegOk = 0;
inline constexpr long kRegNotFound = 2;
inline constexpr long kRegAccessDenied = 5;
inline constexpr long kRegLockViolation = 33;
inline constexpr long kRegInvalidParameter = 87;
inline constexpr long kRegBadPathname = 161;
inline constexpr long kRegMoreData = 234;

inline constexpr std::uint32_t kTypeString = 1;
inline constexpr std::uint32_t kTypeBinary = 3;
inline constexpr std::uint32_t kTypeDword = 4;

struct RegistryValue {
    QString name;  // empty: the key's default value, "@" in the text form
    std::uint32_t type = 0;
    QByteArray data;
    bool operator==(const RegistryValue&) const = default;
};

class RegistryData {
public:
    const RegistryValue* find(const QString& keyPath, const QString& valueName) const;
    // Creates the key when needed; an existing value keeps the case of its name.
    void set(const QString& keyPath, RegistryValue value);
    // No key holds a value.
    bool empty() const;

    QByteArray toText() const;
    // nullopt when the text is not a store file at all (no header); error says why. Whole
    // parses every line at once; both readings give the same keys, values and text.
    enum class Reading { Lazy, Whole };
    static std::optional<RegistryData> fromText(const QByteArray& text, QString* error = nullptr,
                                                Reading reading = Reading::Lazy);

    // The text ended inside an entry (a file cut short). Everything complete before that is
    // kept; the unfinished entry is not, so toText() gives the repaired file.
    bool damaged() const { return !damage_.isEmpty(); }
    const QString& damage() const { return damage_; }

    // The same keys holding the same values (names, types and data), whatever the layout.
    bool sameValues(const RegistryData& other) const;

    // A key path or value name the text form can hold: no empty key names, no line breaks.
    static bool validKeyPath(const QString& keyPath);
    static bool validValueName(const QString& valueName);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16 };
    // One entry of the text: a physical line with its line end, or a value wrapped over
    // several, or a whole section not parsed yet (a range of source_). Lines form a list
    // through next, so inserting keeps the indices valid.
    struct Line {
        QByteArray raw;
        qsizetype next = -1;
        qsizetype blockBegin = -1, blockEnd = -1;
        bool isBlock() const { return blockBegin >= 0; }
    };
    // A section found by the load's scan, in file order.
    struct Section {
        qsizetype line = -1;             // its block line (or, once parsed, its header line)
        qsizetype headerBegin = 0, headerEnd = 0;  // the header line's text in source_
        bool ownKey = false;             // a key of the current user's root, not a deletion
        bool deletion = false;
        std::uint64_t hash = 0;          // of the case-folded key path
    };
public:
    struct PendingLine;

private:
    struct Slot {
        qsizetype line = -1;  // the line that last set or deleted the value
        bool present = false;
        RegistryValue value;
    };
    struct Key {
        QString path;
        qsizetype lastLine = -1;  // where a new value goes; -1: no live section in the text
        bool present = false;
        QHash<QString, Slot> values;  // by case-folded name
    };

    Key* findKey(const QString& keyPath);
    // The key of keyPath from the sections not parsed yet, parsed now; null when none.
    Key* materialize(const QString& keyPath);
    void materializeAll();
    std::optional<QString> sectionPath(const Section& s) const;
    // Parses a block line's section in place; owner is the key it belongs to, if any.
    void parseBlock(qsizetype line, std::optional<qsizetype> owner);
    // Parses the section the text ends with, if it is still unparsed.
    void settleLast();
    // Takes a line out of the list (a walk: only for the rare cut-short section).
    void unlink(qsizetype line);
    // The entries of pending lines, the per-line reading shared by the whole-file and the
    // per-section parse; current is the key they belong to (-1 none). inSection: the lines
    // of one section read after the scan, which settled whose it is. False when the text
    // is not a store at all.
    bool readEntries(std::vector<PendingLine>& lines, qsizetype current, bool endsFile,
                     bool inSection, const std::function<qsizetype(QByteArray)>& keep, QString* error);
    void scanSections(qsizetype from);
    const Key* findKey(const QString& keyPath) const;
    Key& keyFor(const QString& keyPath);
    void deleteKey(const QString& keyPath);
    void ensureHeader();
    bool lineIsBlank(qsizetype line) const;
    void terminate(qsizetype line);
    qsizetype insertAfter(qsizetype line, QByteArray raw);
    qsizetype appendLine(QByteArray raw);
    QByteArray encode(const QString& text) const;

    Encoding encoding_ = Encoding::Utf8;
    QString eol_ = QStringLiteral("\n");
    std::vector<Line> lines_;
    qsizetype first_ = -1, last_ = -1;
    std::vector<Key> keys_;
    QHash<QString, qsizetype> keyIndex_;  // by case-folded path, keys parsed or created
    QByteArray source_;                   // the text the blocks refer to
    std::vector<Section> sections_;
    std::vector<qsizetype> bucketHeads_, chainNext_;  // the keys' sections by hash
    std::vector<qsizetype> deletions_;    // sections that delete keys, in file order
    bool hasHeader_ = false;
    bool eolKnown_ = false;
    QString damage_;
    qsizetype damageAt_ = -1;  // line of the damage within what was read, while reading
};

}  // namespace platform
