// The keys and values of the per-user store, held in memory, and their text form: the
// format of registry exports ("Windows Registry Editor Version 5.00", one [section] per
// key, "name"=dword:0000000a / "text" / hex:.. / hex(N):..). Key paths are relative to
// HKEY_CURRENT_USER, "\" separates keys and "/" is an ordinary character. Key and value
// names compare without regard to case and keep the case they were first written with.
//
// Data bytes are kept exactly as the callers wrote them. A string (type 1) whose bytes are
// UTF-8 text followed by one terminating zero is written as "text"; any other string, and
// every type without a text form of its own, is written as hex(N) with its raw bytes.
#pragma once

#include <QByteArray>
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
};

class RegistryData {
public:
    const RegistryValue* find(const QString& keyPath, const QString& valueName) const;
    // Creates the key when needed; an existing value keeps the case of its name.
    void set(const QString& keyPath, RegistryValue value);
    bool empty() const { return keys_.empty(); }

    QByteArray toText() const;
    // nullopt when the text is not a store file; error says where and why.
    static std::optional<RegistryData> fromText(const QByteArray& text, QString* error = nullptr);

    // A key path or value name the text form can hold: no empty key names, no line breaks.
    static bool validKeyPath(const QString& keyPath);
    static bool validValueName(const QString& valueName);

private:
    struct Key {
        QString path;
        std::vector<RegistryValue> values;
    };
    Key* findKey(const QString& keyPath);
    const Key* findKey(const QString& keyPath) const;

    std::vector<Key> keys_;  // in file order, so that a rewrite keeps the file's layout
};

}  // namespace platform
