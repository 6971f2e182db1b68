// SPDX-License-Identifier: GPL-3.0-or-later
// calibrate: the Voltage Adjustment and Moisture Probe Settings dialogs' sends. Each
// reads the logger's memo, changes its own calibration and writes the memo back, so
// the other calibration stays as the logger had it; what the logger then holds is
// printed.
#include "cli/commands/calibrate.h"

#include "engine/calibration/memo_record.h"
#include "engine/calibration/moisture_probe.h"
#include "engine/device/connection.h"

#include <cmath>
#include <cstdio>

namespace cli {

int CalibrateUsage(const std::string& text) {
    PrintError(text);
    return kExitUsage;
}

int CalibrateFailureStatus(const TerminalMessages& messages) {
    if (messages.said(calibration::kNoMoistureFunction)) return kExitRefused;
    if (messages.said(device::kNotConnectedText)) return kExitNoLogger;
    return kExitCommError;
}

std::string VoltageAdjustmentText(const calibration::Equation& e) {
    const QString sign = std::signbit(e.offset) && e.offset != 0 ? QStringLiteral(" - ") : QStringLiteral(" + ");
    return (QStringLiteral("Y = ") + calibration::ReadingText(e.slope) + QStringLiteral(" X") + sign +
            calibration::ReadingText(std::fabs(e.offset)) + QStringLiteral(" V"))
        .toStdString();
}

void addCalibrateCommand(CLI::App& app, Context& ctx) {
    CLI::App* sub = app.add_subcommand("calibrate", helpText(QT_TRANSLATE_NOOP("hxl", "Write the voltage adjustment or the moisture probe equation")));
    addCommonOptions(*sub, ctx.options);
    sub->require_subcommand(1);
    addCalibrateVoltageCommand(*sub, ctx);
    addCalibrateMoistureCommand(*sub, ctx);
}

}  // namespace cli
