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
    loggers.serial();  // COM1, a pty this test process keeps open
    settings::write(settings::kComKind, device::kKindUsb);
    const CliResult r = runCli({QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("COM1")});
    EXPECT_EQ(r.exitCode, 1) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("RS-232C on COM1"))) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("in use by process %1").arg(::getpid()))) << r.outText().toStdString();
    EXPECT_TRUE(r.errText().isEmpty()) << r.errText().toStdString();
}

}  // namespace
