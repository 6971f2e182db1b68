// SPDX-License-Identifier: GPL-3.0-or-later
// calibrate moisture: the Moisture Probe Settings dialog's Get Settings, then a probe's
// default values or an equation given as numbers, then Send Settings.
#include "cli/commands/calibrate.h"
#include "cli/standard_output.h"

#include "engine/calibration/moisture_probe.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"

#include <cstdio>
#include <optional>
#include <string>

namespace cli {
namespace {

// Sets the logger's moisture probe equation, from a probe's defaults or from two numbers.
// runMoisture settles the equation first, then reads the logger's memo, sends it back with the new
// equation and prints the equation decoded from the image that was sent. The parser's rules and
// runMoisture's own count together make sure that exactly one source is given.
struct MoistureOptions {
    bool ec10 = false;
    bool ec20 = false;
    std::string slope, offset;
    CLI::Option* slopeOpt = nullptr;
};

int runMoisture(Context& ctx, const MoistureOptions& o) {
    // Asks whether the option was given, not what it holds, so "--slope 0" counts. Testing --slope
    // is enough, as neither it nor --offset is accepted without the other.
    const bool numbers = o.slopeOpt->count() > 0;
    // The parser already refuses combinations; giving none at all (a sum of 0) is caught only
    // here.
    if (int(o.ec10) + int(o.ec20) + int(numbers) != 1)
        return CalibrateUsage(platform::ui(QT_TRANSLATE_NOOP("hxl", "calibrate moisture: give one of --ec10, --ec20, or --slope A --offset B")).toStdString());
    calibration::Equation equation;
    if (o.ec10) equation = calibration::ProbeDefaults(calibration::Probe::Ec10);
    if (o.ec20) equation = calibration::ProbeDefaults(calibration::Probe::Ec20);
    if (numbers) {
        // The options are kept as text so that ParseReading decides what a number is and the
        // message can quote what was typed.
        const auto slope = calibration::ParseReading(QString::fromStdString(o.slope));
        const auto offset = calibration::ParseReading(QString::fromStdString(o.offset));
        const auto notANumber = [](const char* option, const std::string& value) {
            return CalibrateUsage(platform::ui(QT_TRANSLATE_NOOP("hxl", "%1: '%2' is not a number"))
                                      .arg(QLatin1String(option), QString::fromStdString(value))
                                      .toStdString());
        };
        if (!slope) return notANumber("--slope", o.slope);
        if (!offset) return notANumber("--offset", o.offset);
        equation = {*slope, *offset};
        // Numbers that parse can still be refused as an equation; that ends with kExitRefused, not
        // as a usage error.
        if (const QString refusal = calibration::EquationRefusal(equation); !refusal.isEmpty()) {
            platform::showMessage(refusal);
            return kExitRefused;
        }
    }
    // Reached only with an accepted equation, so wrong input ends before any exchange with the
    // logger.
    device::Connection& conn = ctx.session.connection();
    // The send writes back the image just read, as the dialog's send after Get Settings.
    const std::optional<calibration::MoistureSettings> read = calibration::GetMoistureEquation(conn);
    if (!read) return CalibrateFailureStatus(ctx.messages);
    const std::optional<calibration::MemoImage> sent = calibration::SendMoistureEquation(conn, read->image, equation);
    if (!sent) return CalibrateFailureStatus(ctx.messages);
    // Decoded from the sent image and not taken from equation, so the output shows the values as
    // the memo stores them.
    const QString text = calibration::EquationText(calibration::DecodeMemo(*sent, calibration::Purpose::Moisture));
    std::printf("%s: %s\n", platform::ui(QT_TRANSLATE_NOOP("hxl", "Calculation Equation")).toUtf8().constData(),
                text.toUtf8().constData());
    FlushOut();
    return kExitOk;
}

}  // namespace

void addCalibrateMoistureCommand(CLI::App& calibrate, Context& ctx) {
    auto m = std::make_shared<MoistureOptions>();
    CLI::App* sub = calibrate.add_subcommand("moisture", helpText(QT_TRANSLATE_NOOP("hxl", "Moisture probe equation Y = aX + b (HXL-30M only)")));
    addCommonOptions(*sub, ctx.options);
    auto* ec10 = sub->add_flag("--ec10", m->ec10, helpText(QT_TRANSLATE_NOOP("hxl", "The EC-10 probe's default values")));
    auto* ec20 = sub->add_flag("--ec20", m->ec20, helpText(QT_TRANSLATE_NOOP("hxl", "The EC-20 probe's default values")));
    // The option's pointer is kept for runMoisture, which needs its count after parsing.
    m->slopeOpt = sub->add_option("--slope", m->slope, helpText(QT_TRANSLATE_NOOP("hxl", "The slope a, 0 to 6.5535 (with --offset)")));
    auto* offset = sub->add_option("--offset", m->offset, helpText(QT_TRANSLATE_NOOP("hxl", "The offset b in %, -100 to 100 (with --slope)")));
    m->slopeOpt->needs(offset);
    offset->needs(m->slopeOpt);
    ec10->excludes(ec20);
    // Excluding --slope also rules out --offset, which cannot be given alone.
    ec10->excludes(m->slopeOpt);
    ec20->excludes(m->slopeOpt);
    sub->callback([&ctx, m] { ctx.exitCode = runMoisture(ctx, *m); });
}

}  // namespace cli
