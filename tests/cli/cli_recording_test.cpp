// SPDX-License-Identifier: GPL-3.0-or-later
// info, start, stop and calibrate run as their own process against emulated loggers over
// USB and a serial port: what the logger received or keeps afterwards, what the tool
// printed, and its exit status.
#include "cli_runner.h"
#include "engine/calibration/memo_record.h"
#include "engine/device/connection.h"
#include "engine/device/limit_codes.h"
#include "engine/device/start_time.h"
#include "engine/platform/settings.h"
#include "engine/recording/detailed_settings.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/start_command.h"
#include "engine/recording/start_date_time.h"
#include "cli/terminal_messages.h"
#include "support/port_holding_child.h"
#include "engine/recording/start_warning.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <emulator/pty_emulator.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <ctime>

namespace {

// Decodes as UTF-8 because some expected texts hold characters outside ASCII, such as the degree
// sign in the moisture offset message and the umlauts in the --unit case.
QString q(const char* s) { return QString::fromUtf8(s); }

// Ties the value handed to --port to the emulator that answers there: port goes onto the command
// line in run(), usb selects the emulator in on().
struct Link {
    const char* port;
    bool usb;
};
// Tests that loop over this table and use on() must call attachBoth() first. NoLoggerOnEitherLink
// uses only the names and attaches nothing.
constexpr Link kLinks[] = {{"USB", true}, {"COM1", false}};

// The tool runs as a separate process while the emulators live in this one, so a test prepares a
// logger, runs the tool to its end and then looks into the emulator. GoogleTest builds a new
// fixture for each test, so loggers, request counts and settings do not carry over from one test
// to the next.
class CliRecording : public ::testing::Test {
protected:
    // A start erases the memory at once here.
    emulator::PtyEmulator& logger(bool usb, emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m()) {
        // cfg is a by-value copy, so clearing the two delays here does not alter the caller's
        // configuration. With the memo write at zero as well, calibrate runs do not wait on the
        // emulated hardware either.
        cfg.eraseFullMemory = std::chrono::milliseconds(0);
        cfg.memoWrite = std::chrono::milliseconds(0);
        return usb ? loggers.usb(cfg) : loggers.serial(cfg);
    }
    // Empty when there is no start to report, which is why callers assert on the result before
    // they dereference it.
    static std::optional<loggerlink::StartCommand> lastStart(emulator::PtyEmulator& emu) {
        return emu.withLogger([](emulator::Logger& l) { return l.lastStart(); });
    }
    // The count adds up over the runs of one test and is not reset between them. Expecting 0 after
    // a refused start and 1 after the next accepted one therefore also proves that the refused one
    // sent nothing.
    static unsigned requests(emulator::PtyEmulator& emu, loggerlink::Cmd cmd) {
        return emu.withLogger([cmd](emulator::Logger& l) { return l.requestCount(cmd); });
    }
    // Returns a copy of the memo. Changing it has no effect on the logger until the test hands it
    // back with setMemo(), and a copy taken earlier can serve as the "before" state in a
    // comparison.
    static calibration::MemoImage memo(emulator::PtyEmulator& emu) {
        return emu.withLogger([](emulator::Logger& l) { return l.memo(); });
    }
    // Both links' loggers, attached before the first run: under ThreadSanitizer no thread
    // may start in a process that has started another one, so every emulator a test
    // uses is running before its first call of the tool.
    void attachBoth() {
        // Only addresses are kept; the emulators belong to loggers and must stay where they are
        // for the rest of the test.
        usb_ = &logger(true);
        serial_ = &logger(false);
    }
    // Dereferences the stored pointer without a check, so attachBoth() has to come first; before
    // that both pointers are null.
    emulator::PtyEmulator& on(const Link& link) { return link.usb ? *usb_ : *serial_; }
    // args is a copy, so the port can be appended while the caller's list stays reusable in a
    // loop. Tests with a single logger call runCli() directly without --port, which also exercises
    // the tool finding the logger by itself.
    static CliResult run(const Link& link, QStringList args) {
        args << QStringLiteral("--port") << q(link.port);
        return runCli(args);
    }

    // Declared before loggers, so it is set up first and torn down last. The tests and the tool
    // work on the same settings: what a test saves here is what the next run reads, and what a run
    // saves can be loaded here afterwards.
    ScopedConfig config;
    EmulatedLoggers loggers;
    // Set by attachBoth() only. Tests that call logger() themselves keep the returned reference
    // and leave these two null.
    emulator::PtyEmulator* usb_ = nullptr;
    emulator::PtyEmulator* serial_ = nullptr;
};

// Failure text for the status checks. The statuses expected in these tests are 0 for success, 2
// for a wrong command line, 3 for not connected, 4 for a communication error, 5 for a request
// refused by a check, and 6 for a start whose warning was answered No.
std::string Describe(const CliResult& r) { return "status " + std::to_string(r.exitCode) + ", stderr: " + r.err.toStdString(); }

// ---- info ----

TEST_F(CliRecording, InfoShowsTheSettingsAndCalibrationsInBothForms) {
    attachBoth();
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.port);
        emulator::PtyEmulator& emu = on(link);
        // The values differ from what an unset field would show, so a setting that is dropped on
        // the way cannot pass unnoticed. The same numbers are expected twice, once as text and
        // once as JSON: 60 becomes "1 min." and "1m", for instance.
        emulator::Prefill p;
        p.dataKind = 'H';
        p.interval = 60;
        // 0x80 stands for one-time recording and 0 for endless, here as in the start cases further
        // down.
        p.recMode = 0x80;
        p.readings = 250;
        p.group = "FIELD-07";
        p.unit = "PUMP";
        p.startMethod = 1;
        p.upperLimit = 3000;
        p.lowerLimit = 10;
        p.wirelessForbidden = 1;
        EmulatedLoggers::prefill(emu, p);
        // Both equations are encoded into the same image before it is written back. EncodeMemo has
        // to leave the other purpose's part alone, or the second call would wipe out the voltage
        // adjustment.
        calibration::MemoImage image = memo(emu);
        calibration::EncodeMemo(calibration::Purpose::Voltage, {1.25, -0.5}, image);
        calibration::EncodeMemo(calibration::Purpose::Moisture, {0.0695, -29.0}, image);
        emu.withLogger([&](emulator::Logger& l) { l.setMemo(image); });
        // The start time is taken from the emulator after the prefill, not fixed in the test, so
        // the expected text follows whatever the prefill chose. It is formatted in local time, to
        // the second.
        const std::time_t started = emu.withLogger([](emulator::Logger& l) { return l.startTime(); });
        const QString startText = QDateTime::fromSecsSinceEpoch(started).toString(Qt::ISODate);

        const CliResult text = run(link, {QStringLiteral("info")});
        ASSERT_EQ(text.exitCode, 0) << Describe(text);
        // The status message is expected on stderr. Stdout has to stay free of it, since the JSON
        // run below parses the whole of stdout as one document.
        EXPECT_TRUE(text.errText().contains(q(recording::kSettingsReceived))) << text.err.toStdString();
        const QStringList lines = text.outText().split(u'\n', Qt::SkipEmptyParts);
        // QStringList::contains compares complete lines, so "Lower Limits: 10 P" would not be
        // satisfied by a line reading "Lower Limits: 100 P". The order of the lines is not
        // checked.
        for (const QString& expected : {
                 QStringLiteral("Model: HXL-30M"),
                 QStringLiteral("GroupName: FIELD-07"),
                 QStringLiteral("Unit Name: PUMP"),
                 QStringLiteral("Recording Interval: 1 min."),
                 QStringLiteral("Recording Mode: One Time"),
                 QStringLiteral("Measuring Mode: Pulse, Rising"),
                 QStringLiteral("Start Method: Programmed Start"),
                 QStringLiteral("Recording Start Date/Time: ") + startText,
                 QStringLiteral("Preheat Time: deactivate"),
                 QStringLiteral("Upper Limits: 3000 P"),
                 QStringLiteral("Lower Limits: 10 P"),
                 QStringLiteral("Start Wireless Communication: Forbid"),
                 QStringLiteral("Recorded Readings: 250"),
                 QStringLiteral("Voltage Adjustment: Y = 1.25 X - 0.5 V"),
                 QStringLiteral("Calculation Equation: Y = 0.0695 X - 29.0000"),
             })
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << text.out.toStdString();
        // Only the label is matched, as the test sets no battery value to compare with; the JSON
        // form is likewise only required to be non-empty.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const QString& l) { return l.startsWith(QStringLiteral("Battery Life: ")); }));

        const CliResult json = run(link, {QStringLiteral("info"), QStringLiteral("--json")});
        ASSERT_EQ(json.exitCode, 0) << Describe(json);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
        // Ends the test on a parse error, because the lookups below would otherwise run on an
        // empty object and bury the cause under many failures.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
        const QJsonObject o = doc.object();
        // A key that is missing converts to an empty string, 0 or false instead of raising an
        // error. The checks catch it because the expected values here are something else.
        EXPECT_EQ(o[u"model"].toString(), QStringLiteral("HXL-30M"));
        EXPECT_EQ(o[u"groupName"].toString(), QStringLiteral("FIELD-07"));
        EXPECT_EQ(o[u"unitName"].toString(), QStringLiteral("PUMP"));
        EXPECT_FALSE(o[u"battery"].toString().isEmpty());
        EXPECT_EQ(o[u"interval"].toString(), QStringLiteral("1m"));
        EXPECT_EQ(o[u"intervalSeconds"].toInt(), 60);
        EXPECT_EQ(o[u"recordingMode"].toString(), QStringLiteral("one-time"));
        EXPECT_EQ(o[u"kind"].toString(), QStringLiteral("pulse-rising"));
        EXPECT_EQ(o[u"startMethod"].toString(), QStringLiteral("programmed"));
        EXPECT_EQ(o[u"startTime"].toString(), startText);
        EXPECT_EQ(o[u"preheat"].toString(), QStringLiteral("off"));
        const QJsonObject limits = o[u"limits"].toObject();
        // Limits are numbers with a separate unit in JSON, while the text form joins them as "3000
        // P". For pulses the stored counts 3000 and 10 are shown unscaled.
        EXPECT_TRUE(limits[u"set"].toBool());
        EXPECT_EQ(limits[u"upper"].toDouble(), 3000.0);
        EXPECT_EQ(limits[u"lower"].toDouble(), 10.0);
        EXPECT_EQ(limits[u"unit"].toString(), QStringLiteral("P"));
        EXPECT_EQ(o[u"wireless"].toString(), QStringLiteral("forbid"));
        EXPECT_EQ(o[u"recordedCount"].toInt(), 250);
        const QJsonObject cal = o[u"calibrations"].toObject();
        EXPECT_EQ(cal[u"voltage"].toObject()[u"slope"].toDouble(), 1.25);
        EXPECT_EQ(cal[u"voltage"].toObject()[u"offset"].toDouble(), -0.5);
        EXPECT_EQ(cal[u"moisture"].toObject()[u"slope"].toDouble(), 0.0695);
        // JSON gives the coefficient as a plain number, -29.0, next to the equation text, which
        // has four decimals: "- 29.0000".
        EXPECT_EQ(cal[u"moisture"].toObject()[u"offset"].toDouble(), -29.0);
        EXPECT_EQ(cal[u"moisture"].toObject()[u"equation"].toString(), QStringLiteral("Y = 0.0695 X - 29.0000"));
    }
}

TEST_F(CliRecording, InfoOfAnOlderLoggerWithoutLimits) {
    emulator::PtyEmulator& emu = logger(false, emulator::LoggerConfig::hxl30());
    // Limits, recording mode and wireless setting are left at the Prefill defaults, which have to
    // show as no limits, "endless" and "permit".
    emulator::Prefill p;
    p.dataKind = 'V';
    p.interval = 600;
    EmulatedLoggers::prefill(emu, p);
    const CliResult r = runCli({QStringLiteral("info"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o[u"model"].toString(), QStringLiteral("HXL-30"));
    EXPECT_EQ(o[u"interval"].toString(), QStringLiteral("10m"));
    EXPECT_EQ(o[u"recordingMode"].toString(), QStringLiteral("endless"));
    EXPECT_EQ(o[u"kind"].toString(), QStringLiteral("voltage-instant"));
    EXPECT_FALSE(o[u"limits"].toObject()[u"set"].toBool());
    // Without limits the key has to be absent, so a reader of the JSON cannot mistake a 0 for a
    // limit that was set.
    EXPECT_FALSE(o[u"limits"].toObject().contains(u"upper"));
    EXPECT_EQ(o[u"wireless"].toString(), QStringLiteral("permit"));
    EXPECT_TRUE(o[u"calibrations"].toObject()[u"moisture"].isNull());
    // A memo never written reads as the neutral adjustment.
    EXPECT_EQ(o[u"calibrations"].toObject()[u"voltage"].toObject()[u"slope"].toDouble(), 1.0);
}

// ---- the statuses without a logger, and of a broken link ----

TEST_F(CliRecording, NoLoggerOnEitherLink) {
    // No emulator is attached in this test. Four commands over two links make eight runs; seven of
    // them end with status 3, and calibrate voltage over USB ends with 4.
    for (const Link& link : kLinks) {
        for (const QStringList& args : {QStringList{QStringLiteral("info")}, QStringList{QStringLiteral("stop")},
                                        QStringList{QStringLiteral("start"), QStringLiteral("--yes")},
                                        QStringList{QStringLiteral("calibrate"), QStringLiteral("voltage"),
                                                    QStringLiteral("--reset")}}) {
            const CliResult r = run(link, args);
            // The voltage dialog's memo read says "Communication error." for a missing USB
            // logger, and so does the tool.
            const bool commError = link.usb && args.front() == QStringLiteral("calibrate");
            EXPECT_EQ(r.exitCode, commError ? 4 : 3) << link.port << " " << args.join(u' ').toStdString() << ": "
                                                     << Describe(r);
            // Stdout stays empty on failure, so a script that captures it never receives an error
            // text in place of data.
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// Another program holds the port: the tool says who, and still ends as "not connected".
TEST_F(CliRecording, APortAnotherProgramHoldsIsNamedWithItsHolder) {
    attachBoth();
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.port);
        // The path of the emulator's pseudo-terminal. The message is expected to name this device,
        // not the "USB" or "COM1" given to --port.
        const std::string device = on(link).slavePath();
        // A separate process has to hold the port, since the tool reports the holder's name and
        // process number. The object lives for one pass of the loop, so the next link starts with
        // its own holder.
        const PortHolder holder(device);
        // Without this check a holder that failed to open the port would leave it free, and the
        // failures below would point at the tool instead.
        ASSERT_TRUE(holder.held());
        const QString named = QStringLiteral("The port %1 is in use by ").arg(QString::fromStdString(device));
        const QString who = QStringLiteral("portholder (process %1)").arg(holder.pid());
        QStringList commands{QStringLiteral("info")};
        // The voltage dialog's memo read says "Communication error." for USB.
        if (!link.usb) commands << QStringLiteral("calibrate");
        for (const QString& command : commands) {
            QStringList args{command};
            if (command == QStringLiteral("calibrate")) args << QStringLiteral("voltage") << QStringLiteral("--reset");
            const CliResult r = run(link, args);
            EXPECT_EQ(r.exitCode, 3) << Describe(r);
            // startsWith fixes the order: the prefix and the usual "not connected" text come
            // first, and the line about the port follows. Anything printed to stderr before them
            // fails the check.
            EXPECT_TRUE(r.errText().startsWith(QLatin1String(cli::kErrorPrefix) + q(device::kNotConnectedText) + u'\n' + named))
                << Describe(r);
            EXPECT_TRUE(r.errText().contains(who)) << Describe(r);
        }
    }
}

TEST_F(CliRecording, AStartOrStopTheLoggerDoesNotTakeIsACommunicationError) {
    attachBoth();
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.port);
        emulator::PtyEmulator& emu = on(link);
        emulator::FaultConfig drop;
        // A drop rate of 1.0 limited to the start and stop commands leaves the rest of the
        // exchange intact. The tool still finds the logger and fails only at the command itself,
        // hence status 4 and not 3.
        drop.dropFrame = 1.0;
        drop.only = {loggerlink::Cmd::StartRec, loggerlink::Cmd::StopRec};
        emu.setFaults(drop);
        const CliResult start = run(link, {QStringLiteral("start"), QStringLiteral("--yes")});
        EXPECT_EQ(start.exitCode, 4) << Describe(start);
        EXPECT_TRUE(start.errText().contains(q(recording::kCommunicationError))) << start.err.toStdString();
        const CliResult stop = run(link, {QStringLiteral("stop")});
        EXPECT_EQ(stop.exitCode, 4) << Describe(stop);
        // Stop has its own failure text, different from the one start prints, although both end
        // with status 4.
        EXPECT_TRUE(stop.errText().contains(q(recording::kStopFailed))) << stop.err.toStdString();
    }
}

// ---- start ----

TEST_F(CliRecording, StartWithFlagsSendsWhatThePageWouldAndRemembersIt) {
    // The expected values are those of the command as sent, not as typed: seconds for the
    // interval, a letter for the kind, and encoded numbers for voltage and moisture limits.
    struct Case {
        QStringList flags;
        std::uint16_t interval;
        char dataKind;
        std::uint8_t recMode, preheat;
        std::uint16_t upper, lower;
        std::uint8_t wirelessForbidden;
    };
    // The logger holds pulses ('H'): without --kind/--preheat its own kind stays.
    const Case cases[] = {
        {{QStringLiteral("--interval"), QStringLiteral("10s"), QStringLiteral("--mode"), QStringLiteral("one-time")},
         10, 'H', 0x80, 255, 0, 0, 0},
        {{QStringLiteral("--kind"), QStringLiteral("voltage-instant"), QStringLiteral("--preheat"), QStringLiteral("2s"),
          QStringLiteral("--upper"), QStringLiteral("1.5"), QStringLiteral("--lower"), QStringLiteral("-2"),
          QStringLiteral("--wireless"), QStringLiteral("forbid"), QStringLiteral("--interval"), QStringLiteral("1h")},
         3600, 'V', 0, 2, device::EncodeVoltageLimit(1.5), device::EncodeVoltageLimit(-2.0), 1},
        {{QStringLiteral("--kind"), QStringLiteral("moisture"), QStringLiteral("--upper"), QStringLiteral("80"),
          QStringLiteral("--lower"), QStringLiteral("20.5")},
         600, 'W', 0, 0, device::EncodeMoistureLimit(80), device::EncodeMoistureLimit(20.5), 0},
        {{QStringLiteral("--kind"), QStringLiteral("event"), QStringLiteral("--interval"), QStringLiteral("5m")},
         1, 'E', 0, 255, 0, 0, 0},
        // Pulse limits are whole numbers.
        {{QStringLiteral("--kind"), QStringLiteral("pulse-falling"), QStringLiteral("--upper"), QStringLiteral("3000"),
          QStringLiteral("--lower"), QStringLiteral("0.5")},
         600, 'L', 0, 255, 3000, 0, 0},
    };
    attachBoth();
    for (const Link& link : kLinks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(link.port) + " " + c.flags.join(u' ').toStdString());
            emulator::PtyEmulator& emu = on(link);
            emulator::Prefill p;
            // Matters for the first case, which passes no --kind and must send 'H' as found in the
            // logger. The other cases name their kind and override it.
            p.dataKind = 'H';
            EmulatedLoggers::prefill(emu, p);
            // A successful start stores its settings, so without this the cases would depend on
            // their order. The second case leaves 3600 s behind, while the third gives no
            // --interval and expects the default of 600.
            recording::SaveLastSettings({});  // every case starts from the defaults
            const CliResult r =
                run(link, QStringList{QStringLiteral("start"), QStringLiteral("--yes"), QStringLiteral("--now"),
                                      QStringLiteral("--group"), QStringLiteral("LAB-3")} + c.flags);
            ASSERT_EQ(r.exitCode, 0) << Describe(r);
            EXPECT_TRUE(r.errText().contains(q(recording::kCommunicationDone))) << r.err.toStdString();
            const auto sent = lastStart(emu);
            ASSERT_TRUE(sent);
            // Event recording ignores the interval asked for: that case passes 5m, yet 1 is sent.
            EXPECT_EQ(sent->interval, c.interval);
            EXPECT_EQ(sent->dataKind, c.dataKind);
            EXPECT_EQ(sent->recMode, c.recMode);
            // The case that asks for 2s sends 2. Pulse and event starts are expected to send 255,
            // and the moisture start 0.
            EXPECT_EQ(sent->preheat, c.preheat);
            // Pulse limits go out as plain counts without encoding, so 3000 stays 3000, and 0.5
            // loses its fraction and becomes 0.
            EXPECT_EQ(sent->upperLimit, c.upper);
            EXPECT_EQ(sent->lowerLimit, c.lower);
            EXPECT_EQ(sent->wirelessForbidden, c.wirelessForbidden);
            EXPECT_EQ(sent->startMethod, 0);
            // With --now the start method is 0 and the delay is 1, not 0.
            EXPECT_EQ(sent->startDelay, 1u);
            // Reads the field as a C string up to its terminator, so bytes after "LAB-3" are not
            // compared. The unit name below is compared as a whole array and has to be zero
            // throughout, as no --unit was given.
            EXPECT_EQ(std::string(sent->groupName.data()), "LAB-3");
            EXPECT_EQ(sent->unitName, (std::array<char, 9>{}));
            // The next start without flags begins from these.
            const recording::LastUsedSettings last = recording::LoadLastSettings();
            // Loaded in this process after the tool has ended, so it shows that the settings
            // reached the store. What is remembered is the value sent: 1 for the event case, not
            // the 300 s of its 5m.
            EXPECT_EQ(last.interval, c.interval);
            EXPECT_EQ(last.dataKind, static_cast<std::uint8_t>(c.dataKind));
            EXPECT_EQ(last.preheat, c.preheat);
        }
    }
}

TEST_F(CliRecording, StartWithoutFlagsUsesTheLastUsedSettingsAndAProgrammedStart) {
    emulator::PtyEmulator& emu = logger(true);
    recording::SaveLastSettings({30, 1, 0x80, 5, 'V'});  // 30 s, programmed, one time, preheat code 5, 'V'
    // Taken before the run, so that the bounds below hold however long the tool needs to start.
    const std::time_t before = std::time(nullptr);
    const CliResult r = runCli({QStringLiteral("start"), QStringLiteral("--yes")});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const auto sent = lastStart(emu);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->interval, 30);
    EXPECT_EQ(sent->startMethod, 1);
    EXPECT_EQ(sent->recMode, 0x80);
    EXPECT_EQ(sent->dataKind, 'V');  // the logger's own kind: "Change" unchecked
    EXPECT_EQ(sent->preheat, 5);
    // The page's default start: the first ten-minute mark at least ten minutes ahead.
    const std::int32_t start = device::StartFieldToTime(sent->startField);
    // Worked in seconds: if before is 1000, ten minutes ahead is 1600 and the next multiple of 600
    // is 1800. The start can lie at most another ten minutes past the first ten, which gives the
    // limit of 1200; the 5 s extra allow for the time until the tool reads the clock.
    EXPECT_EQ(start % 600, 0);
    EXPECT_GE(start, before + 600);
    EXPECT_LE(start, before + 1200 + 5);
}

TEST_F(CliRecording, ProgrammedStartAtAGivenTime) {
    emulator::PtyEmulator& emu = logger(false);
    const QDateTime at = QDateTime::currentDateTime().addDays(3);
    const QString atText = at.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    const CliResult r = runCli({QStringLiteral("start"), QStringLiteral("--yes"), QStringLiteral("--at"), atText});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const auto sent = lastStart(emu);
    ASSERT_TRUE(sent);
    // Parsed back from the text instead of using at, because the format drops the seconds. A clock
    // at 14:07:42 gives the text 14:07, and comparing with at would be 42 s off.
    const QDateTime expected = QDateTime::fromString(atText, QStringLiteral("yyyy-MM-ddTHH:mm"));
    EXPECT_EQ(sent->startMethod, 1);
    EXPECT_EQ(device::StartFieldToTime(sent->startField), expected.toSecsSinceEpoch());
    // The delay counts from the moment the command went out: three days, give or take the run.
    EXPECT_NEAR(double(sent->startDelay), double(QDateTime::currentDateTime().secsTo(expected)), 30.0);
}

TEST_F(CliRecording, TheWarningIsAskedUnlessAnsweredOrSwitchedOff) {
    emulator::PtyEmulator& emu = logger(true);
    // No terminal and no --yes: the warning is answered No.
    const CliResult no = runCli({QStringLiteral("start"), QStringLiteral("--now")});
    EXPECT_EQ(no.exitCode, 6) << Describe(no);
    EXPECT_TRUE(no.errText().contains(q(recording::kStartWarningText))) << no.err.toStdString();
    // Declining has to happen before the start command goes out, as a start erases the memory.
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u);

    // A value of 1 switches the warning off. The second run uses the same command line as the
    // first, so this setting alone accounts for the different outcome.
    settings::write(settings::kConfirmRecStart, 1);
    const CliResult off = runCli({QStringLiteral("start"), QStringLiteral("--now")});
    EXPECT_EQ(off.exitCode, 0) << Describe(off);
    EXPECT_FALSE(off.errText().contains(q(recording::kStartWarningText))) << off.err.toStdString();
    EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 1u);
}

TEST_F(CliRecording, RefusedAndWrongStartFlagsSendNothing) {
    struct Case {
        QStringList flags;
        int status;
        const char* text;  // on stderr; the program's own for a refusal
    };
    // A full day back, so that neither the minute resolution of the text nor the duration of the
    // test can turn it into a valid start.
    const QString past = QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    // Status 5 means the value could be read but is not allowed, status 2 that the command line
    // itself is wrong. Month 13 and 30 February have the right shape for --at and reach the date
    // checks, so they end with 5, while "tomorrow" does not match the format and ends with 2.
    const Case cases[] = {
        // refused by the program's checks
        {{QStringLiteral("--upper"), QStringLiteral("20"), QStringLiteral("--lower"), QStringLiteral("0"),
          QStringLiteral("--kind"), QStringLiteral("voltage-average")},
         5, recording::kLimitsError},
        {{QStringLiteral("--upper"), QStringLiteral("12345678"), QStringLiteral("--lower"), QStringLiteral("0")},
         5, recording::kLimitTextTooLong},
        {{QStringLiteral("--at"), past}, 5, recording::kStartInPastError},
        {{QStringLiteral("--at"), QStringLiteral("2030-13-01T08:00")}, 5,
         recording::StartFieldsMessage(recording::kMonthWrong)},
        {{QStringLiteral("--at"), QStringLiteral("2030-02-30T08:00")}, 5,
         recording::StartFieldsMessage(recording::kDateTimeWrong)},
        // the tool's own parsing
        {{QStringLiteral("--interval"), QStringLiteral("7q")}, 2, "1s, 2s, 5s, 10s, 15s, 20s, 30s, 1m, 2m, 5m, 10m"},
        {{QStringLiteral("--interval"), QStringLiteral("3m")}, 2, "is not one of"},
        {{QStringLiteral("--at"), QStringLiteral("tomorrow")}, 2, "YYYY-MM-DDTHH:MM"},
        {{QStringLiteral("--at"), QStringLiteral("2030-01-01T08:00"), QStringLiteral("--now")}, 2, "excludes"},
        {{QStringLiteral("--kind"), QStringLiteral("voltage")}, 2, "voltage-instant, voltage-average"},
        {{QStringLiteral("--kind"), QStringLiteral("moisture"), QStringLiteral("--preheat"), QStringLiteral("1s")}, 2,
         "voltage-instant"},
        {{QStringLiteral("--preheat"), QStringLiteral("7s")}, 2, "50ms, 1s"},
        {{QStringLiteral("--kind"), QStringLiteral("event"), QStringLiteral("--upper"), QStringLiteral("1"),
          QStringLiteral("--lower"), QStringLiteral("0")},
         2, "no limits"},
        {{QStringLiteral("--upper"), QStringLiteral("1")}, 2, "--lower"},
        {{QStringLiteral("--mode"), QStringLiteral("once")}, 2, "one-time, endless"},
        {{QStringLiteral("--wireless"), QStringLiteral("maybe")}, 2, "permit, forbid"},
        {{QStringLiteral("--group"), QStringLiteral("NINECHARS")}, 2, "'NINECHARS' is 9 bytes in UTF-8; the logger keeps at most 8"},
        // five letters, ten bytes: the field counts bytes, and the message says so
        {{QStringLiteral("--unit"), QString::fromUtf8("\u00c4\u00d6\u00dc\u00e4\u00f6")}, 2,
         "--unit: '\u00c4\u00d6\u00dc\u00e4\u00f6' is 10 bytes in UTF-8; the logger keeps at most 8"},
    };
    attachBoth();
    for (const Link& link : kLinks) {
        emulator::PtyEmulator& emu = on(link);
        for (const Case& c : cases) {
            // With --yes given, a missing answer to the erase warning cannot be what stops the
            // start; only the flags under test can.
            const CliResult r = run(link, QStringList{QStringLiteral("start"), QStringLiteral("--yes")} + c.flags);
            const std::string what = std::string(link.port) + " " + c.flags.join(u' ').toStdString();
            EXPECT_EQ(r.exitCode, c.status) << what << ": " << Describe(r);
            EXPECT_TRUE(r.errText().contains(q(c.text))) << what << ": " << r.err.toStdString();
            // The arguments are checked before the erase question: a start refused asks nothing.
            EXPECT_FALSE(r.errText().contains(q(recording::kStartWarningText))) << what << ": " << r.err.toStdString();
        }
        // One check after the loop is enough, because the count adds up over the cases run on this
        // link.
        EXPECT_EQ(requests(emu, loggerlink::Cmd::StartRec), 0u) << link.port;
    }
}

TEST_F(CliRecording, MoistureStartOnAnOlderLoggerIsRefused) {
    emulator::PtyEmulator& older = logger(false, emulator::LoggerConfig::hxl30());
    const CliResult r = runCli({QStringLiteral("start"), QStringLiteral("--yes"), QStringLiteral("--kind"),
                                QStringLiteral("moisture")});
    // The command line is valid, so this is status 5 and not 2: what rules the start out is the
    // model of the connected logger. The same flag is accepted for the HXL-30M in the start cases
    // above.
    EXPECT_EQ(r.exitCode, 5) << Describe(r);
    EXPECT_TRUE(r.errText().contains(q(recording::kNoMoistureFunction))) << r.err.toStdString();
    EXPECT_EQ(requests(older, loggerlink::Cmd::StartRec), 0u);
}

// ---- stop ----

TEST_F(CliRecording, StopOverEitherLink) {
    attachBoth();
    for (const Link& link : kLinks) {
        emulator::PtyEmulator& emu = on(link);
        // Loads default recorded data, so the stop acts on a logger that has been in use.
        EmulatedLoggers::prefill(emu, emulator::Prefill{});
        const CliResult r = run(link, {QStringLiteral("stop")});
        EXPECT_EQ(r.exitCode, 0) << link.port << ": " << Describe(r);
        EXPECT_TRUE(r.errText().contains(q(recording::kCommunicationDone))) << r.err.toStdString();
        // Exactly one stop command, so a needless repeat would fail too. Each link has its own
        // emulator, and the counts do not mix.
        EXPECT_EQ(requests(emu, loggerlink::Cmd::StopRec), 1u) << link.port;
        // The exit status and the message are only the tool's own account; this confirms that the
        // logger really ended up stopped.
        EXPECT_EQ(emu.withLogger([](emulator::Logger& l) { return l.state(); }), emulator::Logger::State::Stopped);
    }
}

// ---- calibrate ----

TEST_F(CliRecording, VoltageAdjustmentKeepsTheMoistureEquation) {
    attachBoth();
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.port);
        emulator::PtyEmulator& emu = on(link);
        calibration::MemoImage image = memo(emu);
        calibration::EncodeMemo(calibration::Purpose::Moisture, {0.0695, -29.0}, image);
        // A marker in a byte that belongs to neither equation. It survives only if the tool reads
        // the whole memo, changes its own part and writes the rest back as it was.
        image[40] = 0x5A;  // not ours
        emu.withLogger([&](emulator::Logger& l) { l.setMemo(image); });
        // Reads the memo again on every call, so each check sees what the latest run left in the
        // logger.
        auto voltage = [&emu] { return calibration::DecodeMemo(memo(emu), calibration::Purpose::Voltage); };

        // One point moves the offset by Y - X.
        CliResult r = run(link, {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"),
                                 QStringLiteral("2.0:2.1")});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        // The point is X:Y, so 2.0:2.1 shifts the offset by 2.1 - 2.0 = 0.1 and leaves the slope
        // at 1. The tolerance is needed because that difference is not exactly 0.1 in binary
        // floating point.
        EXPECT_NEAR(voltage().offset, 0.1, 1e-6);
        EXPECT_EQ(voltage().slope, 1.0);
        EXPECT_EQ(r.outText(), QStringLiteral("Voltage Adjustment: Y = 1 X + 0.1 V\n"));
        // Two points on top of the stored adjustment: slope 2 from (0,0)-(1,2).
        r = run(link, {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"),
                       QStringLiteral("0:0"), QStringLiteral("--point"), QStringLiteral("1:2")});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        EXPECT_EQ(voltage().slope, 2.0);
        // The new line through the two points is Y = 2 X + 0. Together with the stored Y = 1 X +
        // 0.1 the slopes multiply to 2 and the offset remains 0.1; it is not doubled to 0.2.
        EXPECT_NEAR(voltage().offset, 0.1, 1e-6);
        // Refused by the dialog's checks: nothing is written.
        const calibration::MemoImage before = memo(emu);
        r = run(link, {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"),
                       QStringLiteral("1:1"), QStringLiteral("--point"), QStringLiteral("1:3")});
        // Both points have X = 1 but different Y, so no slope can be computed from them.
        EXPECT_EQ(r.exitCode, 5) << Describe(r);
        EXPECT_TRUE(r.errText().contains(QStringLiteral("The input value is incorrect and adjustment cannot ocur.")));
        r = run(link, {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"),
                       QStringLiteral("0:40")});
        // A single point 0:40 asks for an offset change of 40, beyond the limit of 30.
        EXPECT_EQ(r.exitCode, 5) << Describe(r);
        EXPECT_TRUE(r.errText().contains(QStringLiteral("The additional offset value exceeds +-30(V).")));
        // Compares the complete image after both refusals, so a change outside the voltage part
        // would show up as well.
        EXPECT_EQ(memo(emu), before);
        // Initialize.
        r = run(link, {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--reset")});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        EXPECT_EQ(r.outText(), QStringLiteral("Voltage Adjustment: Y = 1 X + 0 V\n"));
        // The reset returns to slope 1 and offset 0 exactly, whatever was accumulated before, so
        // no tolerance is used here.
        EXPECT_EQ(voltage(), (calibration::Equation{1.0, 0.0}));
        EXPECT_EQ(calibration::DecodeMemo(memo(emu), calibration::Purpose::Moisture),
                  (calibration::Equation{0.0695, -29.0}));
        // By now the memo has been written three times, by the one-point, two-point and reset
        // runs, and the marker must have come through them all.
        EXPECT_EQ(memo(emu)[40], 0x5A);
    }
}

TEST_F(CliRecording, MoistureEquationKeepsTheVoltageAdjustment) {
    attachBoth();
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.port);
        emulator::PtyEmulator& emu = on(link);
        calibration::MemoImage image = memo(emu);
        // The mirror of the previous test: a non-neutral voltage adjustment is put in place first,
        // so that losing it to a moisture write could be told from never having had one.
        calibration::EncodeMemo(calibration::Purpose::Voltage, {1.25, -0.5}, image);
        emu.withLogger([&](emulator::Logger& l) { l.setMemo(image); });
        auto moisture = [&emu] { return calibration::DecodeMemo(memo(emu), calibration::Purpose::Moisture); };

        CliResult r = run(link, {QStringLiteral("calibrate"), QStringLiteral("moisture"), QStringLiteral("--ec20")});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        EXPECT_EQ(r.outText(), QStringLiteral("Calculation Equation: Y = 0.0695 X - 29.0000\n"));
        // --ec20 needs no numbers; it stores the fixed equation with slope 0.0695 and offset -29.
        EXPECT_EQ(moisture(), (calibration::Equation{0.0695, -29.0}));
        r = run(link, {QStringLiteral("calibrate"), QStringLiteral("moisture"), QStringLiteral("--slope"),
                       QStringLiteral("0.1"), QStringLiteral("--offset"), QStringLiteral("-12.5")});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        // Compared without a tolerance, so decoding the memo has to yield the very doubles that
        // the literals 0.1 and -12.5 stand for.
        EXPECT_EQ(moisture(), (calibration::Equation{0.1, -12.5}));
        EXPECT_EQ(calibration::DecodeMemo(memo(emu), calibration::Purpose::Voltage),
                  (calibration::Equation{1.25, -0.5}));

        // Taken after the accepted writes, so the refused runs below are measured against the
        // equation 0.1 / -12.5 and not against an empty memo.
        const calibration::MemoImage before = memo(emu);
        struct Case {
            QStringList flags;
            int status;
            const char* text;
        };
        // The first two rows are readable numbers out of range, 7 above 6.5535 and -100.5 beyond
        // 100 in size, and end with status 5. The others are wrong command lines and end with 2,
        // including the last row, which gives no equation at all.
        const Case refused[] = {
            {{QStringLiteral("--slope"), QStringLiteral("7"), QStringLiteral("--offset"), QStringLiteral("0")}, 5,
             "The slope cannot be sent: it must be between 0.0000 and 6.5535."},
            {{QStringLiteral("--slope"), QStringLiteral("1"), QStringLiteral("--offset"), QStringLiteral("-100.5")}, 5,
             "The additional offset value exceeds 100(\u00B0C Calculated)."},
            {{QStringLiteral("--slope"), QStringLiteral("x"), QStringLiteral("--offset"), QStringLiteral("0")}, 2,
             "is not a number"},
            {{QStringLiteral("--slope"), QStringLiteral("1")}, 2, "--offset"},
            {{QStringLiteral("--ec10"), QStringLiteral("--ec20")}, 2, "excludes"},
            {{}, 2, "give one of"},
        };
        for (const Case& c : refused) {
            r = run(link, QStringList{QStringLiteral("calibrate"), QStringLiteral("moisture")} + c.flags);
            EXPECT_EQ(r.exitCode, c.status) << c.flags.join(u' ').toStdString() << ": " << Describe(r);
            EXPECT_TRUE(r.errText().contains(q(c.text))) << r.err.toStdString();
        }
        EXPECT_EQ(memo(emu), before);
    }
}

TEST_F(CliRecording, MoistureEquationNeedsAnHxl30m) {
    // The reference is not needed, since the test looks only at the tool's answer; the logger just
    // has to be attached so that its model can be recognised.
    logger(false, emulator::LoggerConfig::hxl30());
    const CliResult r = runCli({QStringLiteral("calibrate"), QStringLiteral("moisture"), QStringLiteral("--ec10")});
    EXPECT_EQ(r.exitCode, 5) << Describe(r);
    EXPECT_TRUE(r.errText().contains(q(calibration::kNoMoistureFunction))) << r.err.toStdString();
}

TEST_F(CliRecording, WrongCalibrateCommandLines) {
    // No logger is attached here. Status 2 instead of 3 therefore shows that the command line is
    // judged before the tool looks for a logger. Among the rows are a wrong separator, a
    // coordinate that is not a number, a point combined with --reset, and three points where two
    // are the most accepted.
    const QStringList cases[] = {
        {QStringLiteral("calibrate")},
        {QStringLiteral("calibrate"), QStringLiteral("voltage")},
        {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"), QStringLiteral("1;2")},
        {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"), QStringLiteral("1:x")},
        {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"), QStringLiteral("1:2"),
         QStringLiteral("--reset")},
        {QStringLiteral("calibrate"), QStringLiteral("voltage"), QStringLiteral("--point"), QStringLiteral("1:2"),
         QStringLiteral("--point"), QStringLiteral("2:3"), QStringLiteral("--point"), QStringLiteral("3:4")},
        {QStringLiteral("calibrate"), QStringLiteral("current")},
    };
    for (const QStringList& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString() << ": " << Describe(r);
    }
    // Help also has to work without a logger. It is expected on stdout with status 0, unlike the
    // messages for wrong command lines, which go to stderr.
    for (const char* sub : {"info", "start", "stop", "calibrate"}) {
        const CliResult r = runCli({q(sub), QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0) << sub;
        EXPECT_TRUE(r.outText().contains(QStringLiteral("--port"))) << sub;
    }
}

}  // namespace
