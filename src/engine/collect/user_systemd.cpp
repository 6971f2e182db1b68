#include "engine/collect/user_systemd.h"

#include <QProcess>
#include <QStandardPaths>

namespace collect {

SystemctlRun runUserSystemctl(const QStringList& arguments, int timeoutMs) {
    SystemctlRun run;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) return run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{QStringLiteral("--user")} + arguments);
    // A pager or a password agent would wait for a person who is not there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SYSTEMD_PAGER"), QString());
    env.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs)) return run;
    run.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        run.timedOut = true;
        process.kill();
        process.waitForFinished(2000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

UserManagerState queryUserManager() {
    const SystemctlRun run = runUserSystemctl({QStringLiteral("is-system-running")});
    if (!run.started) return {UserManager::NoSystemctl, QStringLiteral("systemctl is not installed")};
    if (run.timedOut)
        return {UserManager::Offline,
                QStringLiteral("systemctl --user did not answer within %1 s").arg(kSystemctlTimeoutMs / 1000)};
    // Its answer is the state; "degraded" and the like still have a manager to talk to.
    const QString state = run.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (state.isEmpty() || state == QLatin1String("offline") || state == QLatin1String("unknown")) {
        QStringList said;
        if (!state.isEmpty()) said << state;
        if (!run.errors.isEmpty()) said << run.errors;
        return {UserManager::Offline, said.isEmpty() ? describeFailure(run) : said.join(QStringLiteral(": "))};
    }
    return {UserManager::Running, state};
}

QString describeFailure(const SystemctlRun& run) {
    if (!run.started) return QStringLiteral("systemctl is not installed");
    if (run.timedOut) return QStringLiteral("systemctl did not answer within %1 s").arg(kSystemctlTimeoutMs / 1000);
    if (!run.errors.isEmpty()) return run.errors;
    if (!run.output.isEmpty()) return run.output;
    return QStringLiteral("systemctl ended with status %1").arg(run.exitCode);
}

}  // namespace collect
