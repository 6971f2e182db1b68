#include "cli_runner.h"
#include "support/emulated_loggers.h"
#include "support/scoped_config.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The report is the engine's (tested on fake trees there); here: the tool runs it on the
// connection --port names, prints it on stdout and says by its status whether it found a
// problem.
TEST(CliDoctor, ReportsOnThePortOptionsConnection) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    emulator::LoggerConfig silent = emulator::LoggerConfig::hxl30m();
    silent.speeds = {110};  // answers at no speed the program uses
    loggers.serial(silent);  // COM1, a pty this test process keeps open
    settings::write(settings::kComKind, device::kKindUsb);
    const CliResult r = runCli({QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("COM1")});
    EXPECT_EQ(r.exitCode, 1) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("RS-232C on COM1"))) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("in use by process %1").arg(::getpid()))) << r.outText().toStdString();
    EXPECT_FALSE(r.outText().contains(QStringLiteral("The logger answers"))) << r.outText().toStdString();
    EXPECT_TRUE(r.errText().isEmpty()) << r.errText().toStdString();
}

// The logger answers through a line another process serves (here: this test's emulator):
// the report says so first and finds no problem. One link per test: the emulator starts
// before the tool's first run, which ThreadSanitizer needs.
class CliDoctorAnswering : public ::testing::TestWithParam<bool> {};

TEST_P(CliDoctorAnswering, AnsweringLoggerIsNoProblem) {
    const bool usb = GetParam();
    ScopedConfig config;
    EmulatedLoggers loggers;
    if (usb)
        loggers.usb();
    else
        loggers.serial();
    const CliResult r = runCli({QStringLiteral("doctor")});
    EXPECT_EQ(r.exitCode, 0) << r.outText().toStdString();
    const QString first = r.outText().section(QLatin1Char('\n'), 2, 2);
    EXPECT_TRUE(first.startsWith(QStringLiteral("ok      The logger answers on %1").arg(usb ? "USB" : "COM1")))
        << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("also open in process %1").arg(::getpid())))
        << r.outText().toStdString();
    EXPECT_FALSE(r.outText().contains(QStringLiteral("PROBLEM"))) << r.outText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, CliDoctorAnswering, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Usb") : std::string("Serial"); });

}  // namespace
