// SPDX-License-Identifier: GPL-3.0-or-later
// collect as the scheduler runs it: the report, the exit status, the collection log, and
// the notice that reaches a notification service on a session bus of the test's own.
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "engine/collect/collection_log.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <emulator/logger_clock.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A dbus-daemon session and the notification server stand-in on it, ended with the test.
class NotificationSession {
public:
    NotificationSession() {
        daemon_.start(S("dbus-daemon"), {S("--session"), S("--nofork"), S("--print-address=1")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("DBUS_SESSION_BUS_ADDRESS"), address_);
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(S("/usr/bin/python3"), {S("-m"), S("dbusmock"), S("--session"), S("-t"), S("notification_daemon"),
                                              S("-l"), log_.filePath(S("calls.log"))});
        if (!server_.waitForStarted(5000)) return;
        // Up once it answers on the bus.
        for (int i = 0; i < 100 && !ready_; ++i) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(S("dbus-send"), {S("--session"), S("--print-reply"), S("--dest=org.freedesktop.Notifications"),
                                         S("/org/freedesktop/Notifications"),
                                         S("org.freedesktop.Notifications.GetServerInformation")});
            ready_ = probe.waitForFinished(5000) && probe.exitCode() == 0;
            if (!ready_) QThread::msleep(100);
        }
    }
    ~NotificationSession() {
        for (QProcess* p : {&server_, &daemon_}) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
    bool ready() const { return ready_; }
    const QString& address() const { return address_; }
    QString calls() const {
        QFile f(log_.filePath(S("calls.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess daemon_;
    QProcess server_;
    QTemporaryDir log_;
    QString address_;
    bool ready_ = false;
};

class CliCollectTest : public ::testing::Test {
protected:
    CliCollectTest() { qputenv("XDG_STATE_HOME", out.filePath(S("state")).toUtf8()); }
    // A one-time recording that has filled the memory: collected with a warning.
    void fullOneTimeLogger() {
        emulator::Prefill p;
        p.recMode = 0x80;
        p.readings = 16000;
        EmulatedLoggers::prefill(loggers.serial(), p);
    }
    CliResult collect(QStringList args, const QString& busAddress) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
        args.prepend(S("collect"));
        args << S("--archive") << out.filePath(S("archive.sqlite"));
        CliResult r = runCli(tool, args, 120000);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return r;
    }

    ScopedConfig config;
    CliCopy tool;
    QTemporaryDir out;
    std::shared_ptr<emulator::ManualClock> clock =
        std::make_shared<emulator::ManualClock>(QDateTime::currentSecsSinceEpoch());
    EmulatedLoggers loggers{clock};
};

TEST_F(CliCollectTest, AWarningReachesTheDesktopsNotificationService) {
    fullOneTimeLogger();
    NotificationSession session;
    ASSERT_TRUE(session.ready()) << "dbus-daemon or the notification stand-in did not start";
    const CliResult r = collect({S("--port"), S("COM1")}, session.address());
    EXPECT_EQ(r.exitCode, cli::kExitWarning) << r.err.toStdString();
    EXPECT_TRUE(r.outText().startsWith(S("PLANT-A / UNIT-01 (COM1): 16000 new readings"))) << r.out.toStdString();
    EXPECT_TRUE(r.outText().contains(S("warning: The logger's memory is full"))) << r.out.toStdString();
    const QString calls = session.calls();
    EXPECT_TRUE(calls.contains(S("Notify"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(S("Collection warning: PLANT-A / UNIT-01 (COM1)"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(S("The logger's memory is full: the one-time recording has stopped."))) << calls.toStdString();
}

TEST_F(CliCollectTest, WithoutASessionBusTheReportIsAllAndAFailedLoggerDecidesTheStatus) {
    fullOneTimeLogger();
    // COM1 read with a warning, COM7 answers nothing: the failure's status wins.
    const CliResult r = collect({S("--port"), S("COM1"), S("--port"), S("COM7"), S("--json"), S("--no-files")},
                                S("unix:path=/nonexistent/bus"));
    EXPECT_EQ(r.exitCode, cli::kExitNoLogger) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(read[S("outcome")].toString(), S("warning"));
    EXPECT_EQ(read[S("newSamples")].toInt(), 16000);
    EXPECT_EQ(read[S("recordingMode")].toString(), S("oneTime"));
    EXPECT_EQ(read[S("memoryUsed")].toInt(), 16000);
    EXPECT_TRUE(read[S("dataFile")].isNull());
    EXPECT_TRUE(tool.dataFiles().isEmpty()) << tool.dataFiles().join(S(" ")).toStdString();
    const QJsonObject failed = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(failed[S("logger")].toString(), S("(COM7)"));
    EXPECT_EQ(failed[S("outcome")].toString(), S("failed"));
    EXPECT_FALSE(failed[S("errors")].toArray().isEmpty());

    // Both went into the collection log, newest first (the tool's state folder is the test's).
    const auto log = collect::readCollectionLog(5);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].logger, S("(COM7)"));
    EXPECT_EQ(log[0].outcome, S("failed"));
    EXPECT_EQ(log[1].newSamples, 16000);
    EXPECT_EQ(log[1].messages, QStringList{S("The logger's memory is full: the one-time recording has stopped.")});

    // Collected again: nothing new is read twice.
    const CliResult again = collect({S("--port"), S("COM1"), S("--json")}, S("unix:path=/nonexistent/bus"));
    EXPECT_EQ(again.exitCode, cli::kExitWarning);
    EXPECT_EQ(QJsonDocument::fromJson(again.out).object()[S("newSamples")].toInt(), 0) << again.out.toStdString();
}

TEST_F(CliCollectTest, ABadPeriodIsAUsageError) {
    for (const char* every : {"0h", "10s", "1y", "h", "400d"}) {
        const CliResult r = runCli(tool, {S("collect"), S("--every"), S(every)});
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << every;
    }
}

}  // namespace
