// SPDX-License-Identifier: GPL-3.0-or-later
// A program directory of the test's own, with a space in its name, holding fake companion
// programs that record how they were started; and a log of every start asked for, in front
// of the real starter or instead of it.
#pragma once

#include "engine/platform/program_directory.h"
#include "engine/platform/shell_open.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <mutex>
#include <vector>

// One start of a fake companion, as the companion itself saw it.
struct RecordedRun {
    QString workingDirectory;
    QStringList arguments;
};

class ScopedProgramDirectory {
public:
    ScopedProgramDirectory() {
        if (!dir_.isValid()) std::abort();
        previous_ = platform::setModuleDirectoryOverride(dir_.path());
    }
    ~ScopedProgramDirectory() { platform::setModuleDirectoryOverride(previous_); }
    ScopedProgramDirectory(const ScopedProgramDirectory&) = delete;
    ScopedProgramDirectory& operator=(const ScopedProgramDirectory&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // A companion that writes its working directory and arguments, one per line, into
    // <name>.run.<pid>; written aside and renamed, so a file seen is a whole one.
    void addRecorder(const QString& name) const {
        QFile f(filePath(name));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write("#!/bin/sh\n"
                "out=\"$0.run.$$\"\n"
                "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The runs of a recorder so far, waiting up to a few seconds until there are count.
    std::vector<RecordedRun> runs(const QString& name, std::size_t count) const {
        QDeadlineTimer deadline(10000);
        QStringList files = runFiles(name);
        while (std::size_t(files.size()) < count && !deadline.hasExpired()) {
            QThread::msleep(20);
            files = runFiles(name);
        }
        std::vector<RecordedRun> out;
        for (const QString& file : files) {
            QFile f(filePath(file));
            if (!f.open(QIODevice::ReadOnly)) continue;
            QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            lines.removeLast();  // after the final newline
            RecordedRun run;
            if (!lines.isEmpty()) run.workingDirectory = lines.takeFirst();
            run.arguments = lines;
            out.push_back(run);
        }
        return out;
    }

private:
    QStringList runFiles(const QString& name) const {
        QStringList files = QDir(path()).entryList({name + QStringLiteral(".run.*")}, QDir::Files);
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".part")); });
        return files;
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hxl30 program dir XXXXXX")};
    QString previous_;
};

// Every start asked for while the object lives. Passed on to the real starter, or, when
// reallyStart is false, answered as started without starting anything.
class ScopedStartLog {
public:
    explicit ScopedStartLog(bool reallyStart = true) {
        previous_ = platform::setProgramStarter([this, reallyStart](const platform::ProgramStart& start) {
            {
                std::lock_guard guard(m_);
                starts_.push_back(start);
            }
            return reallyStart ? platform::startDetached(start) : platform::kShellOk;
        });
    }
    ~ScopedStartLog() { platform::setProgramStarter(previous_); }
    ScopedStartLog(const ScopedStartLog&) = delete;
    ScopedStartLog& operator=(const ScopedStartLog&) = delete;

    std::vector<platform::ProgramStart> starts() const {
        std::lock_guard guard(m_);
        return starts_;
    }
    void clear() {
        std::lock_guard guard(m_);
        starts_.clear();
    }

private:
    mutable std::mutex m_;
    std::vector<platform::ProgramStart> starts_;
    platform::ProgramStarter previous_;
};
