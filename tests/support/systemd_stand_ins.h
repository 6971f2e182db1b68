// SPDX-License-Identifier: GPL-3.0-or-later
// The user's systemd for tests. Truly absent: XDG_RUNTIME_DIR at an empty folder and no
// session bus, so the real systemctl --user finds no manager on any machine (the
// container's own state, made sure of). Running: a stand-in `systemctl` first on PATH,
// which answers as a running manager would and logs its arguments, for the cases no
// container can have. Also the shipped units in the test's config, and the real
// systemd-analyze verify over them.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

class EnvVar {
public:
    EnvVar(const char* name, const std::optional<QString>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->toLocal8Bit().constData(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// No manager to reach: the runtime folder (already a scratch one) holds no socket.
class NoUserManager {
public:
    NoUserManager() : bus_("DBUS_SESSION_BUS_ADDRESS", std::nullopt) {}

private:
    EnvVar bus_;
};

// `systemctl` that answers is-system-running with "running", is-enabled and is-active
// with the words given, fails the verb named in `failing` with `failText`, and logs
// every call's arguments, one line each.
class SystemctlStandIn {
public:
    struct Answers {
        QString enabled = QStringLiteral("disabled");
        QString active = QStringLiteral("inactive");
        QString failing = {};  // a verb: daemon-reload, enable, disable
        QString failText = {};
    };
    explicit SystemctlStandIn(const Answers& a) : path_("PATH", dir_.path() + QStringLiteral(":") + qEnvironmentVariable("PATH")) {
        QFile script(dir_.filePath(QStringLiteral("systemctl")));
        if (!script.open(QIODevice::WriteOnly)) std::abort();
        script.write(QStringLiteral(
                         "#!/bin/sh\n"
                         "echo \"$*\" >>'%1'\n"
                         "[ \"$1\" = --user ] || exit 64\n"
                         "if [ \"$2\" = '%2' ]; then echo '%3' >&2; exit 1; fi\n"
                         "case \"$2\" in\n"
                         "  is-system-running) echo running ;;\n"
                         "  is-enabled) echo '%4'; [ '%4' = enabled ] ;;\n"
                         "  is-active) echo '%5'; [ '%5' = active ] ;;\n"
                         "  daemon-reload|enable|disable) ;;\n"
                         "  *) exit 64 ;;\n"
                         "esac\n")
                         .arg(logPath(), a.failing.isEmpty() ? QStringLiteral("-") : a.failing, a.failText, a.enabled,
                              a.active)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString logPath() const { return dir_.filePath(QStringLiteral("calls.log")); }
    QStringList calls() const {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    EnvVar path_;
};

// The package's collection units in $XDG_CONFIG_HOME/systemd/user, the service starting
// /bin/true so that verify finds its program on any machine.
inline QString installShippedUnits(const QString& unitsSourceDir) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/systemd/user");
    QDir().mkpath(dir);
    for (const char* name : {"hxl30-collect.timer", "hxl30-collect.service"}) {
        QFile in(unitsSourceDir + QLatin1Char('/') + QLatin1String(name));
        QFile out(dir + QLatin1Char('/') + QLatin1String(name));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) std::abort();
        QByteArray text = in.readAll();
        text.replace("ExecStart=/usr/bin/hxl30-cli ", "ExecStart=/bin/true ");
        out.write(text);
    }
    return dir;
}

// `systemd-analyze --user verify <unit>` with the test's XDG folders: its status and all it
// printed (a clean unit prints nothing).
struct VerifyResult {
    int status = -1;
    QString output;
};
inline VerifyResult verifyUserUnit(const QString& unitPath) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("systemd-analyze"), {QStringLiteral("--user"), QStringLiteral("--man=no"),
                                                QStringLiteral("verify"), unitPath});
    if (!p.waitForFinished(60000)) return {-1, QStringLiteral("systemd-analyze did not finish: ") + p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll()).trimmed()};
}
