// SPDX-License-Identifier: GPL-3.0-or-later
// Points XDG_CONFIG_HOME (and XDG_RUNTIME_DIR, XDG_DATA_HOME) at a fresh temporary folder
// for the lifetime of the object, so a test never sees or touches the user's settings.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFile>

class ScopedConfig {
public:
    ScopedConfig() {
        // An explicit template: the default one is named after the application, which a
        // test may have changed to anything.
        if (!dir_.isValid()) std::abort();
        save("XDG_CONFIG_HOME", configDir());
        save("XDG_RUNTIME_DIR", runtimeDir());
        save("XDG_DATA_HOME", dataDir());
    }
    ~ScopedConfig() {
        for (auto& [name, old] : saved_) {
            if (old) setenv(name.c_str(), old->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;

    QString root() const { return dir_.path(); }
    QString configDir() const { return dir_.path() + QStringLiteral("/config"); }
    QString runtimeDir() const { return dir_.path() + QStringLiteral("/runtime"); }
    QString dataDir() const { return dir_.path() + QStringLiteral("/data"); }

private:
    void save(const char* name, const QString& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        QDir().mkpath(value);
        QFile::setPermissions(value, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv(name, value.toLocal8Bit().constData(), 1);
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hxl30-test-XXXXXX")};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
