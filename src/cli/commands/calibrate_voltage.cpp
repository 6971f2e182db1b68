// SPDX-License-Identifier: GPL-3.0-or-later
// calibrate voltage: the Voltage Adjustment dialog's Send Settings (one or two points)
// and Initialize.
#include "cli/commands/calibrate.h"
#include "cli/standard_output.h"

#include "engine/calibration/voltage_adjustment.h"
#include "engine/platform/translations.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cli {
namespace {

// Turns the command's options into one write to the logger: the neutral adjustment for --reset,
// otherwise an adjustment sent from one or two measured points. The parser fills a VoltageOptions,
// runVoltage checks the combination, and ParsePoints makes numbers of the texts. Only then is the
// connection used, so a malformed point ends the command before the logger is touched. The outcome
// of the write decides the exit status.
struct VoltageOptions {
    std::vector<std::string> points;
    bool reset = false;
};

// Flattens the points into X1, Y1, X2, Y2: "3.30:3.32" as the only point gives 3.30, 3.32, 0, 0.
// The caller must pass at most two points, as the array has four places. The first bad point ends
// the parse with error set.
std::optional<calibration::Readings> ParsePoints(const std::vector<std::string>& points, std::string& error) {
    double values[4] = {};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string_view p = points[i];
        const std::size_t colon = p.find(':');
        std::optional<double> x, y;
        if (colon != std::string_view::npos) {
            x = calibration::ParseReading(p.substr(0, colon));
            y = calibration::ParseReading(p.substr(colon + 1));
        }
        // Without a colon both values stay empty, so this one test covers that case as well as a
        // half that is no number.
        if (!x || !y) {
            error = platform::ui(QT_TRANSLATE_NOOP("hxl", "--point: '%1' is not CURRENT:ADJUSTED, two numbers in volts"))
                        .arg(QString::fromStdString(points[i]))
                        .toStdString();
            return std::nullopt;
        }
        values[2 * i] = *x;
        values[2 * i + 1] = *y;
    }
    return calibration::Readings{values[0], values[1], values[2], values[3]};
}

int runVoltage(Context& ctx, const VoltageOptions& o) {
    // Equal sides mean neither or both were given: nothing at all is false == false, --reset with
    // a point is true == true. The limit of two keeps ParsePoints within its array.
    if (o.reset == !o.points.empty() || o.points.size() > 2)
        return CalibrateUsage(
            platform::ui(QT_TRANSLATE_NOOP("hxl", "calibrate voltage: give --point X1:Y1 [--point X2:Y2], or --reset")).toStdString());
    std::optional<calibration::Readings> readings;
    if (!o.reset) {
        std::string error;
        readings = ParsePoints(o.points, error);
        if (!readings) return CalibrateUsage(error);
    }
    device::Connection& conn = ctx.session.connection();
    calibration::Equation written;
    calibration::AdjustOutcome outcome;
    if (o.reset) {
        outcome = calibration::InitializeAdjustment(conn, {}, &written);
    } else {
        // readings is set on this path, as only --reset skips the parse.
        const auto mode = o.points.size() == 2 ? calibration::AdjustMode::TwoPoint : calibration::AdjustMode::OnePoint;
        outcome = calibration::SendAdjustment(conn, mode, *readings, {}, &written);
    }
    switch (outcome) {
    case calibration::AdjustOutcome::Written:
        std::printf("%s: %s\n", platform::ui(QT_TRANSLATE_NOOP("hxl", "Voltage Adjustment")).toUtf8().constData(),
                    VoltageAdjustmentText(written).c_str());
        FlushOut();
        return kExitOk;
    case calibration::AdjustOutcome::Refused: return kExitRefused;
    case calibration::AdjustOutcome::Failed: break;
    }
    return CalibrateFailureStatus(ctx.messages);
}

}  // namespace

void addCalibrateVoltageCommand(CLI::App& calibrate, Context& ctx) {
    // The callback's copy of v keeps the options alive until it runs; the parser itself holds only
    // references into them.
    auto v = std::make_shared<VoltageOptions>();
    CLI::App* sub = calibrate.add_subcommand(
        "voltage", helpText(QT_TRANSLATE_NOOP("hxl", "Voltage adjustment: one point moves the offset, two points also the slope; --reset: a = 1, b = 0 V")));
    addCommonOptions(*sub, ctx.options);
    auto* point = sub->add_option("--point", v->points,
                                  helpText(QT_TRANSLATE_NOOP("hxl", "CURRENT:ADJUSTED in volts, what the logger shows and what it should show; "
                                  "once for a 1-point, twice for a 2-point adjustment")));
    // Each --point takes a single value, so a second point needs its own --point.
    point->allow_extra_args(false);
    sub->add_flag("--reset", v->reset, helpText(QT_TRANSLATE_NOOP("hxl", "Write the neutral adjustment, a = 1 and b = 0 V (Initialize)")))->excludes(point);
    sub->callback([&ctx, v] { ctx.exitCode = runVoltage(ctx, *v); });
}

}  // namespace cli
