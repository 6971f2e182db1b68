/*
 * Turns integers and raw values into calls on the per-user store that userRegistry() gives, and
 * states of that store into sentences for the user. Profile settings get their key from
 * sectionKey; dwordBytes encodes them as four bytes and int32Of decodes them. Single writes end in
 * WriteRegistryValue, while writeAll hands its whole batch to the store at once. No value is
 * cached here: the only state kept is what takeStoreNotice has already told.
 */
#include "engine/platform/settings.h"

#include "engine/platform/registry_file.h"

#include <QStringList>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

QString sectionKey(const QString& section) {
    return settings::profileKey() + u'\\' + section;
}

// A stored integer is four bytes, little-endian, as a DWORD (or raw binary of that size).
std::optional<int> int32Of(const platform::RegistryValue& v) {
    if ((v.type != REG_DWORD && v.type != REG_BINARY) || v.data.size() != 4) return std::nullopt;
    // Read as unsigned bytes: a plain char of 0x80 or more could be negative, and its sign bits
    // would then fill the higher bytes in the OR below.
    const auto* p = reinterpret_cast<const std::uint8_t*>(v.data.constData());
    // The top byte is widened to unsigned so that the OR gives a full 32-bit pattern, which the
    // cast then reads as signed: FE FF FF FF becomes 0xFFFFFFFE, that is -2.
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}

// The inverse of int32Of, independent of the machine's byte order: 19200 is 0x4B00 and gives 00 4B
// 00 00.
QByteArray dwordBytes(int value) {
    const auto n = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return QByteArray(bytes, 4);
}

}  // namespace

namespace settings {

QString productSettingsKey(const QString& productTitle) {
    // Both places are filled by one arg call, so a "%1" or "%2" inside productTitle is kept as
    // text.
    return QStringLiteral("Software\\%1\\%2\\Settings").arg(QLatin1String(kCompanyKey), productTitle);
}

QString profileKey() {
    return QStringLiteral("Software\\%1\\%2").arg(QLatin1String(kCompanyKey), QLatin1String(kAppTitle));
}

int read(const IntSetting& s) {
    return ReadSettingInt(QLatin1String(s.section), QLatin1String(s.name), s.defaultValue);
}

long write(const IntSetting& s, int value) {
    return WriteSettingInt(QLatin1String(s.section), QLatin1String(s.name), value);
}

// Calling write in a loop instead could leave the first values saved when a later one fails.
long writeAll(std::initializer_list<std::pair<IntSetting, int>> values) {
    std::vector<platform::RegistryFile::Entry> entries;
    for (const auto& [s, value] : values)
        entries.push_back({sectionKey(QLatin1String(s.section)),
                           platform::RegistryValue{QLatin1String(s.name), REG_DWORD, dwordBytes(value)}});
    return platform::userRegistry()->setMany(entries);
}

// The store's own words come first; status decides only when they are empty. Call it right after
// the failed write, since a later write on the same store changes those words.
QString describeWriteFailure(long status) {
    const auto store = platform::userRegistry();
    QString reason = store->lastWriteError();
    if (reason.isEmpty()) {
        switch (status) {
        case platform::kRegLockViolation: reason = QStringLiteral("another program kept the file locked"); break;
        case platform::kRegBadPathname:
        case platform::kRegInvalidParameter: reason = QStringLiteral("the name cannot be stored"); break;
        default: reason = QStringLiteral("the file cannot be written (error %1)").arg(status); break;
        }
    }
    return QStringLiteral("The settings could not be saved to %1: %2.").arg(store->path(), reason);
}

QString takeStoreNotice() {
    // Remembered for the run, so that each notice is told once.
    static std::mutex m;
    // Paths are remembered rather than flags, so a second file set aside under another name, or a
    // store at a new path, is told again.
    static QString toldSetAside, toldDamaged, toldForeign;
    const auto store = platform::userRegistry();
    (void)store->query(QString(), QString(), nullptr);  // read the file if nothing has yet
    // Taken after the query above, so a slow file read does not hold it; it guards the three
    // remembered paths.
    std::lock_guard guard(m);
    QStringList parts;
    if (const QString kept = store->lastSetAside(); !kept.isEmpty() && kept != toldSetAside) {
        toldSetAside = kept;
        parts << QStringLiteral("The settings file could not be read. It has been kept as\n%1\n"
                                "and the program goes on with the default settings.")
                     .arg(kept);
    } else if (store->holdsForeignFile() && toldForeign != store->path()) {
        toldForeign = store->path();
        parts << QStringLiteral("The settings file could not be read:\n%1\n"
                                "The program goes on with the default settings. The file is kept as it "
                                "is until a setting is saved; then it is moved aside.")
                     .arg(store->path());
    }
    // Tested apart from the two cases above, so one call can return both notices, with a blank
    // line between them.
    if (const QString copy = store->lastDamagedCopy(); !copy.isEmpty() && copy != toldDamaged) {
        toldDamaged = copy;
        parts << QStringLiteral("The settings file %1 was damaged. The settings read before the damage "
                                "are kept, and a copy of the damaged file has been kept as\n%2")
                     .arg(store->path(), copy);
    }
    return parts.join(QStringLiteral("\n\n"));
}

int readDateFormat() {
    std::uint8_t bytes[4] = {};
    std::uint32_t type = 0;
    // Holds the room on the way in and the value's length on the way out, which is how a shorter
    // value is noticed.
    std::uint32_t size = sizeof bytes;
    const long status = ReadRegistryValue(RegistryRoot::CurrentUser,
                                          productSettingsKey(QLatin1String(kFamilyTitle)),
                                          QLatin1String(kDateFormat), &type, bytes, &size);
    // A longer value does not fit the four bytes and fails the read; a shorter one, or a
    // text, is not an integer at all. Both mean the default order.
    if (status != 0 || size != sizeof bytes || (type != REG_DWORD && type != REG_BINARY)) return 0;
    return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                     std::uint32_t(bytes[3]) << 24);
}

}  // namespace settings

// The default also covers a store that cannot be read and a value of another type or length, so a
// caller cannot tell these from an absent value.
int ReadSettingInt(const QString& section, const QString& name, int defaultValue) {
    platform::RegistryValue v;
    if (platform::userRegistry()->query(sectionKey(section), name, &v) != platform::kRegOk)
        return defaultValue;
    return int32Of(v).value_or(defaultValue);
}

long WriteSettingInt(const QString& section, const QString& name, int value) {
    const QByteArray bytes = dwordBytes(value);
    return WriteRegistryValue(RegistryRoot::CurrentUser, sectionKey(section), name, REG_DWORD,
                       reinterpret_cast<const std::uint8_t*>(bytes.constData()), 4);
}

// With data null this asks for type and length only. An 8-byte value read with *size 4 sets *size
// to 8, returns kRegMoreData and leaves data untouched, though *type is already set.
long ReadRegistryValue(RegistryRoot, const QString& keyPath, const QString& valueName,
                       std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) {
    if (data && !size) return platform::kRegInvalidParameter;
    platform::RegistryValue v;
    const long status = platform::userRegistry()->query(keyPath, valueName, &v);
    if (status != platform::kRegOk) return status;
    const auto needed = static_cast<std::uint32_t>(v.data.size());
    if (type) *type = v.type;
    if (data) {
        if (*size < needed) {
            *size = needed;
            return platform::kRegMoreData;
        }
        // Copied exactly as stored with no terminator added, so a caller reading text must go by
        // *size.
        std::memcpy(data, v.data.constData(), needed);
    }
    if (size) *size = needed;
    return platform::kRegOk;
}

long WriteRegistryValue(RegistryRoot, const QString& keyPath, const QString& valueName,
                        std::uint32_t type, const std::uint8_t* data, std::uint32_t size) {
    // Null data with size 0 is allowed and stores an empty value.
    if (!data && size) return platform::kRegInvalidParameter;
    // The bytes are copied, so the caller's buffer need not outlive the call.
    const QByteArray bytes = data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))
                                  : QByteArray();
    return platform::userRegistry()->set(keyPath, valueName, type, bytes);
}
