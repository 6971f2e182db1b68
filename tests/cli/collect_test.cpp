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

#include <tuple>
#include <vector>

namespace {

// Runs the tool's collect and archive commands as child processes against an emulated logger and
// compares the report, exit status, JSON, collection log and recorded desktop notices. The fixture
// owns the folders, the tool's copy and the loggers. A typical test fills the serial logger, then
// calls collect(), which hands the bus address to the child through this process's environment.
// startCli takes that environment at the moment of the start, so whatever a run should see (bus,
// state folder, language) must be set beforehand. The log is read back in this process, from the
// state folder the child wrote to.
QString S(const char* s) { return QString::fromUtf8(s); }

// A dbus-daemon session and the notification server stand-in on it, ended with the test.
class NotificationSession {
public:
    // Each step needs the one before: the daemon prints its address, the server connects to that
    // address, and a probe asks the server for a reply. A step that fails returns early and leaves
    // ready_ false, which the tests turn into a failed assertion.
    NotificationSession() {
        // --nofork keeps the daemon a direct child, so the destructor can end it.
        // --print-address=1 writes the bus address to stdout, where it is read below.
        daemon_.start(S("dbus-daemon"), {S("--session"), S("--nofork"), S("--print-address=1")});
        // A started process has not yet printed anything; readLine before the first output would
        // give an empty address.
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
            // A new process each round, for at most 100 rounds with 100 ms between them: probes
            // that fail at once give the server about 10 s to come up.
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(S("dbus-send"), {S("--session"), S("--print-reply"), S("--dest=org.freedesktop.Notifications"),
                                         S("/org/freedesktop/Notifications"),
                                         S("org.freedesktop.Notifications.GetServerInformation")});
            // The exit code means something only once the probe has ended, so the wait is tested
            // first.
            ready_ = probe.waitForFinished(5000) && probe.exitCode() == 0;
            if (!ready_) QThread::msleep(100);
        }
    }
    // The server goes before the bus it is connected to. Each gets 3 s to end by itself before it
    // is killed. For a process that never started the wait returns false at once and kill() does
    // nothing, so an early return from the constructor needs no special case.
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
    // Gives an empty text when the log cannot be opened; the contains() checks of a test then fail
    // instead of crashing.
    QString calls() const {
        QFile f(log_.filePath(S("calls.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess daemon_;
    QProcess server_;
    // Destroyed before the two processes above, being declared after them; that is harmless
    // because the destructor's body has already ended both.
    QTemporaryDir log_;
    QString address_;
    bool ready_ = false;
};

class CliCollectTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the folder exists. The variable is set in the
    // test's own process: the tool inherits it, and readCollectionLog, called here, looks in the
    // same place.
    CliCollectTest() { qputenv("XDG_STATE_HOME", out.filePath(S("state")).toUtf8()); }
    // A one-time recording that has filled the memory: collected with a warning.
    void fullOneTimeLogger() {
        emulator::Prefill p;
        // Mode and count go together: the 16000 readings equal the capacity the report names, and
        // this mode is the one reported as oneTime. fastEndlessLogger leaves the mode at its
        // default and is reported as endless.
        p.recMode = 0x80;
        p.readings = 16000;
        EmulatedLoggers::prefill(loggers.serial(), p);
    }
    // The arguments are taken by value because the command is put in front and the archive option
    // behind them. Every call in a test uses the same archive, so a second collection knows what
    // the first one stored.
    CliResult collect(QStringList args, const QString& busAddress) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
        args.prepend(S("collect"));
        args << S("--archive") << out.filePath(S("archive.sqlite"));
        CliResult r = runCli(tool, args, 120000);
        // After this the process has no bus address, so a tool started directly with runCli
        // inherits none.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return r;
    }

    ScopedConfig config;
    CliCopy tool;
    QTemporaryDir out;
    // Must stay declared before loggers, which is built from it. It starts at the present second
    // because the tool, a separate process, does not share this object.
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
    // Read after collect() has returned, when the tool has ended.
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
    // One object per line, in the order of the --port options. Without trimmed() the final newline
    // would add an empty third element.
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
    // A port that never answered gives no group or unit name, so the port stands alone in
    // brackets.
    EXPECT_EQ(failed[S("logger")].toString(), S("(COM7)"));
    EXPECT_EQ(failed[S("outcome")].toString(), S("failed"));
    EXPECT_FALSE(failed[S("errors")].toArray().isEmpty());

    // Both went into the collection log, newest first (the tool's state folder is the test's).
    const auto log = collect::readCollectionLog(5);
    // The limit is 5, so finding exactly two also shows that the log started empty. It must be an
    // assertion, as both entries are indexed below.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].logger, S("(COM7)"));
    EXPECT_EQ(log[0].outcome, S("failed"));
    EXPECT_EQ(log[1].newSamples, 16000);
    EXPECT_EQ(log[1].messages, QStringList{S("The logger's memory is full: the one-time recording has stopped.")});

    // Collected again: nothing new is read twice.
    const CliResult again = collect({S("--port"), S("COM1"), S("--json")}, S("unix:path=/nonexistent/bus"));
    // Still a warning although no reading is new: the logger's memory is as full as before.
    EXPECT_EQ(again.exitCode, cli::kExitWarning);
    EXPECT_EQ(QJsonDocument::fromJson(again.out).object()[S("newSamples")].toInt(), 0) << again.out.toStdString();
}

TEST_F(CliCollectTest, ABadPeriodIsAUsageError) {
    for (const char* every : {"0h", "10s", "1y", "h", "400d"}) {
        // Neither the archive option nor a bus address is given here, unlike in collect().
        const CliResult r = runCli(tool, {S("collect"), S("--every"), S(every)});
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << every;
    }
}

// The tool's language for the rest of a test, chosen as a user's LANG chooses it.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const char* lang) {
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can override the choice of messages;
        // with one of them left set, the test would run in the language of whoever started it.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // The flag is kept because qgetenv returns an empty array both for an unset variable
            // and for one set to nothing.
            saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
            qunsetenv(name);
        }
        qputenv("LANG", lang);
    }
    ~ScopedLanguage() {
        for (const auto& [name, value, set] : saved_) {
            if (set) qputenv(name, value);
            else qunsetenv(name);
        }
    }

private:
    // The names are pointers to string literals, which live as long as the program.
    std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

// An endless recording at 1 s fills the memory again in under five hours: a warning with
// a number in it.
void fastEndlessLogger(EmulatedLoggers& loggers) {
    emulator::Prefill p;
    // 16000 readings at 1 s last 16000 s, or about 4.4 hours. The count of 100 returns in the
    // expected texts of the tests below.
    p.interval = 1;
    p.readings = 100;
    EmulatedLoggers::prefill(loggers.serial(), p);
}

TEST_F(CliCollectTest, TheReportAndTheNoticeFollowTheLocaleWhileTheLogAndTheJsonStayEnglish) {
    fastEndlessLogger(loggers);
    NotificationSession session;
    ASSERT_TRUE(session.ready()) << "dbus-daemon or the notification stand-in did not start";
    const ScopedLanguage german("de_DE.UTF-8");
    const CliResult r = collect({S("--port"), S("COM1")}, session.address());
    EXPECT_EQ(r.exitCode, cli::kExitWarning) << r.err.toStdString();
    // Hides the fixture's folder of the same name in this body; collect() still uses the folder.
    const QString out = r.outText();
    EXPECT_TRUE(out.startsWith(S("PLANT-A / UNIT-01 (COM1): 100 neue Messwerte, "))) << out.toStdString();
    EXPECT_TRUE(out.contains(S("\n  Batterie Vorhanden, Speicher 100 von 16000 Messwerten (Aufzeichnung endlos)\n"))) << out.toStdString();
    // The hours are left open as digits. The newlines and the start of the file line pin the
    // warning to a line of its own, directly above the file's path.
    const QRegularExpression warning(S("\n  Warnung: Der Speicher des Loggers überschreibt in \\d+ Stunden, vor dem nächsten "
                                       "Abruf, noch nicht abgerufene Messwerte: Rufen Sie öfter ab.\n  Datei: /"));
    EXPECT_TRUE(warning.match(out).hasMatch()) << out.toStdString();
    const QString calls = session.calls();
    EXPECT_TRUE(calls.contains(S("Warnung beim Abruf: PLANT-A / UNIT-01 (COM1)"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(S("Der Speicher des Loggers überschreibt in "))) << calls.toStdString();

    // Anchored at both ends, so the log and the JSON must hold the bare sentence, without the
    // "warning:" of the report.
    const QRegularExpression english(S("^The logger's memory will overwrite readings not yet collected in \\d+ hours, before "
                                       "the next collection: collect more often\\.$"));
    const auto log = collect::readCollectionLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].outcome, S("warning"));
    ASSERT_EQ(log[0].messages.size(), 1);
    EXPECT_TRUE(english.match(log[0].messages[0]).hasMatch()) << log[0].messages[0].toStdString();

    // German is still in force here, which is what makes the English JSON a result worth checking.
    const CliResult json = collect({S("--port"), S("COM1"), S("--json")}, S("unix:path=/nonexistent/bus"));
    EXPECT_EQ(json.exitCode, cli::kExitWarning) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o[S("outcome")].toString(), S("warning")) << json.out.toStdString();
    const QJsonArray warnings = o[S("warnings")].toArray();
    ASSERT_EQ(warnings.size(), 1) << json.out.toStdString();
    EXPECT_TRUE(english.match(warnings[0].toString()).hasMatch()) << json.out.toStdString();
}

// archive list and verify over what collect archived: the English lines as they always were
// (made here from the JSON), the German ones in the same order.
TEST_F(CliCollectTest, TheArchivesListAndVerifyFollowTheLocale) {
    fastEndlessLogger(loggers);
    ASSERT_EQ(collect({S("--port"), S("COM1"), S("--json")}, S("unix:path=/nonexistent/bus")).exitCode, cli::kExitWarning);
    const QString archive = out.filePath(S("archive.sqlite"));
    // The language lasts for one run: runCli returns after the tool has ended, and only then is
    // the old environment restored.
    const auto run = [&](const char* lang, QStringList args) {
        const ScopedLanguage language(lang);
        args.prepend(S("archive"));
        args << S("--archive") << archive;
        return runCli(tool, args);
    };
    // Ids, times and paths differ from run to run, so they are taken from this one JSON listing
    // and put into the expected text of both languages.
    const CliResult json = run("C", {S("list"), S("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject top = QJsonDocument::fromJson(json.out).object();
    ASSERT_EQ(top[S("series")].toArray().size(), 1) << json.out.toStdString();
    ASSERT_EQ(top[S("downloads")].toArray().size(), 1) << json.out.toStdString();
    const QJsonObject s = top[S("series")].toArray()[0].toObject();
    const QJsonObject d = top[S("downloads")].toArray()[0].toObject();
    // Four upper-case hex digits, padded with zeros: 26 would become 0x001A.
    const QString model = S("0x") + QString::number(s[S("model")].toInt(), 16).toUpper().rightJustified(4, u'0');
    const auto n = [](const QJsonValue& v) { return QString::number(v.toInteger()); };
    // %6 stands for the samples of the series and of the download, and for the new ones; the three
    // agree because a single download made the series.
    const struct {
        const char* lang;
        QString list;
        const char* verify;
    } cases[] = {
        {"C",
         S("Archive: %1\nLogger PLANT-A / UNIT-01 (model %2, series %10)\n  Series %3: kind V, every 1 s, endless, %4 to %5, %6 samples, "
           "1 downloads, 0 disagreements\n    Download %7 at %8: %6 samples (%6 new, 0 disagreeing), %9\n"),
         "1 series, 1 downloads, 100 rows rebuilt from their bytes: the archive matches its downloads.\n"},
        {"de_DE.UTF-8",
         S("Archiv: %1\nLogger PLANT-A / UNIT-01 (Modell %2, Baureihe %10)\n  Messreihe %3: Art V, alle 1 s, endlos, %4 bis %5, %6 Messwerte, "
           "1 Downloads, 0 Abweichungen\n    Download %7 am %8: %6 Messwerte (%6 neu, 0 abweichend), %9\n"),
         "1 Messreihen, 1 Downloads, 100 Zeilen aus ihren Bytes neu aufgebaut: Das Archiv stimmt mit seinen Downloads überein.\n"},
    };
    for (const auto& c : cases) {
        const CliResult list = run(c.lang, {S("list")});
        EXPECT_EQ(list.exitCode, 0) << c.lang << list.err.toStdString();
        // All ten values go into one arg() call, which replaces the markers in a single pass: a
        // path containing something like %2 is not expanded again. Compared as std::string so that
        // a failure prints readable text.
        EXPECT_EQ(list.outText().toStdString(),
                  c.list.arg(top[S("archive")].toString(), model, n(s[S("id")]), s[S("first")].toString(), s[S("last")].toString(),
                             n(s[S("samples")]), n(d[S("id")]), d[S("pcTime")].toString(), d[S("file")].toString(),
                             s[S("seriesCode")].toString())
                      .toStdString())
            << c.lang;
        const CliResult verify = run(c.lang, {S("verify")});
        EXPECT_EQ(verify.exitCode, 0) << c.lang << verify.err.toStdString();
        EXPECT_EQ(verify.outText().toStdString(), std::string(c.verify)) << c.lang;
    }
}

}  // namespace
