/*
 * Checks how the command line names links and how the detect command searches for a logger,
 * reports it and stores the result. The parsing test calls the cli functions in this process,
 * while the others go through runCli and judge the exit status, standard output and standard
 * error. A search sees the loggers attached through EmulatedLoggers, and a ScopedConfig is set up
 * before settings are touched. Settings written before a run differ from what the search will
 * find, so a value left alone can be told from a saved one.
 */
#include "cli/tool_session.h"
#include "cli_runner.h"
#include "engine/device/comm_state.h"
#include "engine/device/comset_rules.h"
#include "engine/platform/settings.h"
#include "support/emulated_loggers.h"
#include "support/product_settings.h"
#include "support/scoped_config.h"

#include <gtest/gtest.h>

namespace {

TEST(CliPortOption, ParsesTheLinkNames) {
    struct Case {
        const char* text;
        std::optional<int> kind;
        int portIndex;
    };
    // The index is one less than the COM number: com12 gives 11, and COM256, the highest name
    // accepted, gives 255. For a rejected name portIndex is not compared.
    const Case cases[] = {
        {"USB", device::kKindUsb, 0},   {"usb", device::kKindUsb, 0},   {"COM1", device::kKindRs232c, 0},
        {"com12", device::kKindRs232c, 11}, {"COM256", device::kKindRs232c, 255}, {"COM0", std::nullopt, 0},
        {"COM257", std::nullopt, 0},    {"COM", std::nullopt, 0},       {"COM3x", std::nullopt, 0},
        {"COM-1", std::nullopt, 0},     {"/dev/ttyS0", std::nullopt, 0}, {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto link = cli::ParsePortOption(c.text);
        // Both optionals are dereferenced below, so a mismatch has to end the test here.
        ASSERT_EQ(link.has_value(), c.kind.has_value()) << c.text;
        if (!link) continue;
        EXPECT_EQ(link->kind, *c.kind) << c.text;
        EXPECT_EQ(link->portIndex, c.portIndex) << c.text;
        // The round trip adds the one back and gives capitals: com12 with index 11 returns as
        // COM12.
        EXPECT_EQ(cli::LinkName(link->kind, link->portIndex), QString::fromUtf8(c.text).toUpper().toStdString());
    }
}

TEST(CliUsage, StatusesOfTheCommandLineItself) {
    ScopedConfig config;
    EXPECT_EQ(runCli({QStringLiteral("--version")}).outText().trimmed(), QStringLiteral("hxl30-cli 2.20"));
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0},
        {{QStringLiteral("detect"), QStringLiteral("--help")}, 0},
        {{}, 2},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("COM0")}, 2},
        {{QStringLiteral("detect"), QStringLiteral("--bogus")}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(runCli(c.args).exitCode, c.status) << c.args.join(u' ').toStdString();
    // Every subcommand's help names the common options.
    EXPECT_TRUE(runCli({QStringLiteral("detect"), QStringLiteral("--help")}).outText().contains(QStringLiteral("--port")));
}

TEST(CliDetect, NoLoggerAnywhere) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    const CliResult r = runCli({QStringLiteral("detect"), QStringLiteral("--save")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.errText().contains(QString::fromUtf8(device::kNotConnectedText))) << r.err.toStdString();
    // The default -999 comes back only if no value is stored, so the failed search saved nothing
    // despite --save.
    EXPECT_EQ(ReadSettingInt(settings::kComKind.section, settings::kComKind.name, -999), -999);
}

TEST(CliDetect, FindsUsbFirstAndSavesItForAllTypes) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    loggers.usb();
    loggers.serial();
    // With serial stored and both loggers attached, the USB result shows that the stored link does
    // not decide which is found first.
    settings::write(settings::kComKind, device::kKindRs232c);
    const CliResult r = runCli({QStringLiteral("detect"), QStringLiteral("--save")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), QStringLiteral("HXL-30M via USB\n"));
    EXPECT_TRUE(r.errText().contains(QStringLiteral("All devices have been set to USB Communication.")));
    EXPECT_EQ(settings::read(settings::kComKind), device::kKindUsb);
    for (const char* product : device::AllTypesProducts()) {
        EXPECT_EQ(storedProductValue(product, "ComKind"), device::kKindUsb) << product;
    }
}

TEST(CliDetect, FindsTheSerialLoggerAndSavesItsPort) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    loggers.serial();
    settings::write(settings::kComKind, device::kKindUsb);
    settings::write(settings::kComportNumber, 5);
    const CliResult r = runCli({QStringLiteral("detect"), QStringLiteral("--save")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), QStringLiteral("HXL-30M at COM1\n"));
    EXPECT_TRUE(r.errText().contains(QStringLiteral("Serial port for all types of devices set as COM1.")));
    EXPECT_EQ(settings::read(settings::kComKind), device::kKindRs232c);
    // The stored port number counts from one, unlike portIndex, where COM1 is 0.
    EXPECT_EQ(settings::read(settings::kComportNumber), 1);
    for (const char* product : device::AllTypesProducts()) {
        EXPECT_EQ(storedProductValue(product, "ComportNumber"), 1) << product;
        EXPECT_EQ(storedProductValue(product, "ComKind"), device::kKindRs232c) << product;
    }
}

TEST(CliDetect, PortOptionLimitsTheSearchAndSavesNothingWithoutSave) {
    ScopedConfig config;
    EmulatedLoggers loggers;
    loggers.serial();
    settings::write(settings::kComKind, device::kKindUsb);
    // A logger on the wrong link counts as none: status 3.
    EXPECT_EQ(runCli({QStringLiteral("detect"), QStringLiteral("--port"), QStringLiteral("USB")}).exitCode, 3);
    // Here the option stands before the subcommand, above it stood after; both orders must work.
    const CliResult r = runCli({QStringLiteral("--port"), QStringLiteral("COM1"), QStringLiteral("detect")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), QStringLiteral("HXL-30M at COM1\n"));
    EXPECT_EQ(settings::read(settings::kComKind), device::kKindUsb);
}

}  // namespace
