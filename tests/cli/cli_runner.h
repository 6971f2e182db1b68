// Runs the built hxl30-cli as its own process, in the test's settings folder (the
// environment of a ScopedConfig) and beside the emulated loggers the test put on ptys.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

inline QString cliPath() { return QStringLiteral(HXL_CLI_PATH); }

// Starts the tool; the caller waits for it (for signals sent mid-run).
inline void startCli(QProcess& p, const QStringList& args, const QByteArray& input = {}) {
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(cliPath(), args);
    ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
}

inline CliResult finishCli(QProcess& p, int timeoutMs = 60000) {
    CliResult r;
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << "hxl30-cli did not end";
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// stdin is not a terminal here, so questions are answered No unless --yes is given.
inline CliResult runCli(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 60000) {
    QProcess p;
    startCli(p, args, input);
    return finishCli(p, timeoutMs);
}
