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
// Data bytes are kept exactly as the callers wrote them. A string (type 1) whose bytes are
// UTF-8 text followed by one terminating zero is written as "text"; any other string, and
// every type without a text form of its own, is written as hex(N) with its raw bytes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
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
    // nullopt when the text is not a store file at all (no header); error says why.
    static std::optional<RegistryData> fromText(const QByteArray& text, QString* error = nullptr);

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
    // several. Lines form a list through next, so inserting keeps the indices valid.
    struct Line {
        QByteArray raw;
        qsizetype next = -1;
    };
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
    QHash<QString, qsizetype> keyIndex_;  // by case-folded path
    bool hasHeader_ = false;
    QString damage_;
};

}  // namespace platform
