#include "engine/platform/shell_open.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

namespace platform {

namespace {

std::mutex g_starterMutex;
ProgramStarter g_starter;

// The cause of a start that cannot work, found before trying, since a detached start
// reports only that it failed.
int precheck(const ProgramStart& start, QString* resolved) {
    if (!start.workingDirectory.isEmpty() && !QFileInfo(start.workingDirectory).isDir())
        return kShellPathNotFound;
    QString program = start.program;
    if (program.isEmpty()) return kShellFileNotFound;
    if (!program.contains(u'/')) {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty()) return kShellFileNotFound;
    }
    const QFileInfo info(program);
    if (!info.absoluteDir().exists()) return kShellPathNotFound;
    if (!info.exists()) return kShellFileNotFound;
    if (info.isDir() || !info.isExecutable()) return kShellAccessDenied;
    *resolved = info.absoluteFilePath();
    return kShellOk;
}

}  // namespace

int startDetached(const ProgramStart& start) {
    QString program;
    if (const int result = precheck(start, &program); result != kShellOk) return result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(start.arguments);
    if (!start.workingDirectory.isEmpty()) process.setWorkingDirectory(start.workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    // Found and executable but not startable: the file is not a program this system runs.
    return process.startDetached() ? kShellOk : kShellBadFormat;
}

int shellOpen(const ProgramStart& start) {
    ProgramStarter starter;
    {
        std::lock_guard guard(g_starterMutex);
        starter = g_starter;
    }
    return starter ? starter(start) : startDetached(start);
}

ProgramStarter setProgramStarter(ProgramStarter starter) {
    std::lock_guard guard(g_starterMutex);
    std::swap(g_starter, starter);
    return starter;
}

}  // namespace platform
