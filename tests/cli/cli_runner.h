// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built hxl30-cli as its own process, in the test's settings folder (the
// environment of a ScopedConfig) and beside the emulated loggers the test put on ptys.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

inline QString cliPath() { return QStringLiteral(HXL_CLI_PATH); }

// The tool copied into a program directory of its own, so that the automatic data files
// of a test go there and nowhere near the build's or another test's.
class CliCopy {
public:
    CliCopy() {
        EXPECT_TRUE(dir_.isValid());
        EXPECT_TRUE(QFile::copy(cliPath(), path())) << path().toStdString();
    }
    QString dir() const { return dir_.path(); }
    QString path() const { return dir_.filePath(QStringLiteral("hxl30-cli")); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // The files beside the tool, the tool itself left out.
    QStringList dataFiles() const {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral("hxl30-cli"));
        return names;
    }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hxl30-cli-XXXXXX")};
};

// Starts the tool; the caller waits for it (for signals sent mid-run).
inline void startCli(QProcess& p, const QStringList& args, const QByteArray& input = {},
                     const QString& program = cliPath()) {
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(program, args);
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
inline CliResult runCli(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 60000,
                        const QString& program = cliPath()) {
    QProcess p;
    startCli(p, args, input, program);
    return finishCli(p, timeoutMs);
}
inline CliResult runCli(const CliCopy& copy, const QStringList& args, int timeoutMs = 60000) {
    return runCli(args, {}, timeoutMs, copy.path());
}
