// SPDX-License-Identifier: GPL-3.0-or-later
// calibrate's two subcommands, one file each: the two calibrations' engine headers
// name their checks alike, so they do not meet in one file.
#pragma once

#include "cli/commands/commands.h"
#include "engine/calibration/memo_record.h"

#include <string>

namespace cli {

void addCalibrateVoltageCommand(CLI::App& calibrate, Context& ctx);
void addCalibrateMoistureCommand(CLI::App& calibrate, Context& ctx);

// A usage error's text on stderr; kExitUsage.
int CalibrateUsage(const std::string& text);
// A memo transfer that did not happen, by the message it left: the model check refuses,
// a missing logger is named as such, everything else is the link's failure.
int CalibrateFailureStatus(const TerminalMessages& messages);

// "Y = 1.25 X - 0.5 V": the voltage adjustment as calibrate and info print it.
std::string VoltageAdjustmentText(const calibration::Equation& adjustment);

}  // namespace cli
