// SPDX-License-Identifier: GPL-3.0-or-later
// For a benchmark of the desktop program's pages: the user's folders, the program
// directory and the companions, all out of the way, and the messages scripted.
#pragma once

#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/shell_open.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct BenchSandbox {
    BenchSandbox() {
        for (const char* sub : {"config", "runtime", "data", "program"}) QDir(dir.path()).mkpath(QString::fromUtf8(sub));
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (dir.path() + QStringLiteral("/runtime")).toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
        QFile::setPermissions(dir.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::setModuleDirectoryOverride(programDir());
        platform::setProgramStarter([](const platform::ProgramStart&) { return platform::kShellOk; });
        platform::setMessageService(&messages);
    }
    ~BenchSandbox() { platform::setMessageService(nullptr); }
    BenchSandbox(const BenchSandbox&) = delete;
    BenchSandbox& operator=(const BenchSandbox&) = delete;
    QString programDir() const { return dir.path() + QStringLiteral("/program"); }

    QTemporaryDir dir;
    platform::ScriptedMessages messages;
};
