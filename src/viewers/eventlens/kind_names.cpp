// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/eventlens/kind_names.h"

#include "engine/platform/registry_file.h"
#include "engine/platform/settings.h"
#include "viewers/core/event_kinds.h"
#include "viewers/eventlens/event_window.h"

#include <vector>

namespace eventlens {

namespace {

// A "\" would start another key level; "/" is an ordinary character of a key name.
QString keyOf(const QString& logger) {
    // Trimming and collapsing runs of whitespace gives "Lab  / A " and "Lab / A" the same key.
    QString name = logger.simplified();
    name.replace(u'\\', u'/');
    return settings::profileKey() + u'\\' + QLatin1String(kViewerName) + QStringLiteral("\\Kind Names\\") + name;
}

QString valueName(std::size_t i) { return QStringLiteral("Kind%1").arg(i + 1); }

}  // namespace

QString KindNames::nameOf(std::uint8_t code) const {
    // The size test comes first, so a code of 3 or more goes to kindName without indexing the
    // array.
    if (code < names.size() && !names[code].trimmed().isEmpty()) return names[code].trimmed();
    return kindName(code);
}

KindNames readKindNames(const QString& logger) {
    KindNames out;
    if (logger.trimmed().isEmpty()) return out;
    const QString key = keyOf(logger);
    for (std::size_t i = 0; i < out.names.size(); ++i) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // This read passes no buffer and is after the size alone. Status 0 or 234 goes on to the
        // second read; any other leaves the kind unnamed.
        long status = ReadRegistryValue(RegistryRoot::CurrentUser, key, valueName(i), &type, nullptr, &size);
        if (status != 0 && status != 234) continue;
        std::vector<std::uint8_t> data(size);
        status = ReadRegistryValue(RegistryRoot::CurrentUser, key, valueName(i), &type, data.data(), &size);
        if (status != 0 || type != REG_SZ) continue;  // a value of another type names nothing
        // The bytes are UTF-8, as writeKindNames stores them, and the length comes from size, not
        // from a terminator.
        out.names[i] = QString::fromUtf8(reinterpret_cast<const char*>(data.data()), qsizetype(size)).trimmed();
    }
    return out;
}

long writeKindNames(const QString& logger, const KindNames& names) {
    std::vector<platform::RegistryFile::Entry> entries;
    // A cleared name is written as an empty string rather than skipped, so it replaces the earlier
    // one and nameOf falls back to kindName.
    for (std::size_t i = 0; i < names.names.size(); ++i)
        entries.push_back({keyOf(logger), platform::RegistryValue{valueName(i), REG_SZ, names.names[i].trimmed().toUtf8()}});
    return platform::userRegistry()->setMany(entries);
}

}  // namespace eventlens
