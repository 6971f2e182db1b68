#include "engine/platform/settings.h"

#include "engine/platform/registry_file.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

QString sectionKey(const QString& section) {
    return settings::profileKey() + u'\\' + section;
}

// A stored integer is four bytes, little-endian, as a DWORD (or raw binary of that size).
std::optional<int> int32Of(const platform::RegistryValue& v) {
    if ((v.type != REG_DWORD && v.type != REG_BINARY) || v.data.size() != 4) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(v.data.constData());
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}

QByteArray dwordBytes(int value) {
    const auto n = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return QByteArray(bytes, 4);
}

}  // namespace

namespace settings {

QString productSettingsKey(const QString& productTitle) {
    return QStringLiteral("Software\\%1\\%2\\Settings").arg(QLatin1String(kCompanyKey), productTitle);
}

QString profileKey() {
    return QStringLiteral("Software\\%1\\%2").arg(QLatin1String(kCompanyKey), QLatin1String(kAppTitle));
}

int read(const IntSetting& s) {
    return ReadSettingInt(QLatin1String(s.section), QLatin1String(s.name), s.defaultValue);
}

void write(const IntSetting& s, int value) {
    WriteSettingInt(QLatin1String(s.section), QLatin1String(s.name), value);
}

void writeAll(std::initializer_list<std::pair<IntSetting, int>> values) {
    std::vector<platform::RegistryFile::Entry> entries;
    for (const auto& [s, value] : values)
        entries.push_back({sectionKey(QLatin1String(s.section)),
                           platform::RegistryValue{QLatin1String(s.name), REG_DWORD, dwordBytes(value)}});
    platform::userRegistry()->setMany(entries);
}

int readDateFormat() {
    std::uint8_t bytes[4] = {};
    std::uint32_t type = 0;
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

int ReadSettingInt(const QString& section, const QString& name, int defaultValue) {
    platform::RegistryValue v;
    if (platform::userRegistry()->query(sectionKey(section), name, &v) != platform::kRegOk)
        return defaultValue;
    return int32Of(v).value_or(defaultValue);
}

void WriteSettingInt(const QString& section, const QString& name, int value) {
    const QByteArray bytes = dwordBytes(value);
    WriteRegistryValue(RegistryRoot::CurrentUser, sectionKey(section), name, REG_DWORD,
                       reinterpret_cast<const std::uint8_t*>(bytes.constData()), 4);
}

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
        std::memcpy(data, v.data.constData(), needed);
    }
    if (size) *size = needed;
    return platform::kRegOk;
}

long WriteRegistryValue(RegistryRoot, const QString& keyPath, const QString& valueName,
                        std::uint32_t type, const std::uint8_t* data, std::uint32_t size) {
    if (!data && size) return platform::kRegInvalidParameter;
    const QByteArray bytes = data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))
                                  : QByteArray();
    return platform::userRegistry()->set(keyPath, valueName, type, bytes);
}
