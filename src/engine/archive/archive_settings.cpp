/*
 * Reads and writes the archive's two settings, the on/off flag and the location, in the current
 * user's store, and supplies the refusal texts for a location that carries a password. Reading and
 * writing go by the same section and value names and the same UTF-8 form, so what one stores the
 * other finds. Both put the location through hasPassword(): the reader drops it and raises
 * passwordRefused, the writer stops before it writes anything.
 */
#include "engine/archive/archive_settings.h"

#include "engine/platform/settings.h"

#include <vector>

namespace archive {
namespace {

QString key() { return settings::profileKey() + QLatin1Char('\\') + QLatin1String(kArchiveSection); }

}  // namespace

ArchiveSettings readArchiveSettings() {
    ArchiveSettings s;
    s.enabled = ReadSettingInt(QLatin1String(kArchiveSection), QLatin1String(kArchiveEnabled), 1) != 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // Asks for the size only, with no buffer; the second call fills a buffer of that size. With a
    // status other than these two the location stays empty, which stands for the default file.
    long status = ReadRegistryValue(RegistryRoot::CurrentUser, key(), QLatin1String(kArchiveLocation), &type, nullptr,
                                    &size);
    if (status == 0 || status == 234) {
        std::vector<std::uint8_t> data(size);
        status = ReadRegistryValue(RegistryRoot::CurrentUser, key(), QLatin1String(kArchiveLocation), &type,
                                   data.data(), &size);
        if (status == 0 && type == REG_SZ)
            s.location = QString::fromUtf8(reinterpret_cast<const char*>(data.data()), qsizetype(size)).trimmed();
    }
    // A password that got into the store by other means is not used from there, and no
    // other archive (the local file) takes the downloads meant for that server.
    if (hasPassword(s.location)) {
        // With the location emptied, resolved() would name the default file, so refusal() must be
        // asked before resolved() is used.
        s.location.clear();
        s.passwordRefused = true;
    }
    return s;
}

QString ArchiveSettings::refusal() const {
    if (!passwordRefused) return {};
    return QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The archive's stored location holds a password, so it is not used: "
                                                     "store the location without it (Archive Settings) and keep the "
                                                     "password in ~/.pgpass or a service file."));
}

QString passwordRefusedText() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The archive's location holds a password, which is never stored. "
                                                     "Give the location without it and keep the password in ~/.pgpass, "
                                                     "a service file (service=NAME) or PGPASSWORD."));
}

bool writeArchiveSettings(const ArchiveSettings& s, QString* error) {
    if (hasPassword(s.location)) {
        if (error) *error = passwordRefusedText();
        return false;
    }
    // The location is written only once the flag was, so status holds the first failure for the
    // message below.
    long status = WriteSettingInt(QLatin1String(kArchiveSection), QLatin1String(kArchiveEnabled), s.enabled ? 1 : 0);
    if (status == 0) {
        const QByteArray utf8 = s.location.trimmed().toUtf8();
        status = WriteRegistryValue(RegistryRoot::CurrentUser, key(), QLatin1String(kArchiveLocation), REG_SZ,
                                    reinterpret_cast<const std::uint8_t*>(utf8.constData()), std::uint32_t(utf8.size()));
    }
    if (status != 0) {
        if (error) *error = settings::describeWriteFailure(status);
        return false;
    }
    return true;
}

}  // namespace archive
