// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's connection report follows the locale; English and C print what they always did.
#include "cli_runner.h"
#include "engine/device/connection.h"
#include "engine/platform/settings.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Starts the command-line tool as a child process under a chosen locale and compares its doctor
// output with fixed text. doctorIn builds the child's environment, runs the command against COM1
// and hands the process to finishCli for the result. The test first sets up a private
// configuration and an emulated logger, which have to outlive the runs. The C run then serves as
// the yardstick: en_US must match it byte for byte, while German and Japanese must match its line
// count but share none of its lines.
CliResult doctorIn(const QString& lang) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(cliPath(), {QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("COM1")});
    EXPECT_TRUE(p.waitForStarted(10000));
    p.closeWriteChannel();
    return finishCli(p);
}

TEST(CliDoctorLanguage, ReportIsInTheLocalesLanguage) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    emulator::LoggerConfig silent = emulator::LoggerConfig::hxl30m();
    silent.speeds = {110};  // answers at no speed the program uses
    loggers.serial(silent);  // COM1, a pty this test process keeps open
    // The stored connection is USB while doctorIn passes --port COM1, so the RS-232C on COM1
    // expected below has to come from the option.
    settings::write(settings::kComKind, device::kKindUsb);

    const CliResult english = doctorIn(QStringLiteral("C"));
    ASSERT_EQ(english.exitCode, 1) << english.outText().toStdString();
    // This very process holds the port, so the program the report wants closed is the test itself
    // and the kill command must carry its pid.
    const QString pid = QString::number(::getpid());
    EXPECT_TRUE(english.outText().startsWith(QStringLiteral("Connection report\n\nok      The configured connection is RS-232C on COM1")))
        << english.outText().toStdString();
    EXPECT_TRUE(english.outText().contains(QStringLiteral("        Fix: Close that program, or end it with \"kill %1\".\n").arg(pid)))
        << english.outText().toStdString();
    EXPECT_EQ(doctorIn(QStringLiteral("en_US.UTF-8")).out, english.out);

    const struct {
        const char* lang;
        const char* start;
        const char* fix;
    } cases[] = {
        {"de_DE.UTF-8", "Verbindungsbericht\n\nok      Die eingestellte Verbindung ist RS-232C an COM1",
         "        Abhilfe: Schließen Sie dieses Programm, oder beenden Sie es mit »kill %1«.\n"},
        {"ja_JP.UTF-8", "接続レポート\n\n正常    設定されている接続は COM1 の RS-232C です。",
         "        対処: そのプログラムを閉じるか、「kill %1」で終了してください。\n"},
    };
    // Empty parts are dropped because every string contains the empty string: a blank line kept
    // here would fail the contains check in the loop below for any language.
    const QStringList englishLines = english.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const auto& c : cases) {
        const CliResult r = doctorIn(QString::fromLatin1(c.lang));
        EXPECT_EQ(r.exitCode, 1) << c.lang;
        const QString shown = r.outText();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.start))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.fix).arg(pid))) << shown.toStdString();
        // Every line the machine gave in English is said in the language, none left as it was.
        EXPECT_EQ(shown.count(QLatin1Char('\n')), english.outText().count(QLatin1Char('\n'))) << shown.toStdString();
        for (const QString& line : englishLines) EXPECT_FALSE(shown.contains(line)) << c.lang << ": " << line.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
    }
}

}  // namespace
