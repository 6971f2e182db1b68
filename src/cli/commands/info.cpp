// SPDX-License-Identifier: GPL-3.0-or-later
// info: the logger's settings as the Start Recording page shows them after Get Settings,
// and the two calibrations its memo keeps; as "Label: value" lines or one JSON object.
#include "cli/commands/calibrate.h"
#include "cli/commands/commands.h"
#include "cli/commands/link_status.h"
#include "cli/commands/start_flags.h"
#include "cli/standard_output.h"

#include "engine/calibration/memo_record.h"
#include "engine/calibration/moisture_probe.h"
#include "engine/device/code_tables.h"
#include "engine/device/logger_search.h"
#include "engine/recording/detailed_settings.h"
#include "engine/recording/logger_control.h"
#include "engine/recording/settings_display.h"
#include "engine/platform/translations.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {
namespace {

// Both printers choose between this name and device::kSearchModelName by the preheatCapable flag
// alone, so text and JSON report the same model.
constexpr char kOlderModelName[] = "HXL-30";

struct InfoOptions {
    bool json = false;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString qs(const char* s) { return QString::fromUtf8(s); }

// Strips spaces only, not tabs, from both ends of its own copy: "  a b " becomes "a b". The
// empty() tests come first because front() and back() need a character, so a string of spaces ends
// up empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The null test is what makes an unknown code a JSON null; passed straight to qs() it would become
// an empty string.
QJsonValue NameOrNull(const char* name) { return name ? QJsonValue(qs(name)) : QJsonValue(QJsonValue::Null); }

// Everything info shows, gathered from the header and the memo.
struct Info {
    // Kept whole because both printers take their own header view from it, for the interval, the
    // recording mode, the start method and the recorded size.
    recording::LoggerSettings settings;
    recording::SettingsDisplay display;
    recording::DetailedSettingsState limits;  // as Detailed Settings would open with them
    // Decoded from the same memo image as the moisture equation, so the two belong to one reading
    // of the logger.
    calibration::Equation voltage;
    std::optional<calibration::Equation> moisture;  // HXL-30M only
};

// A shown text of the catalogue (a label, or a unit's or mode's name the engine keeps in English).
std::string shown(const char* text) { return platform::ui(text).toStdString(); }

// Collects label and value pairs first and prints them in one loop at the end. A value that is
// missing or has no name shows as "?", so its line still appears. The output stays in stdio's
// buffer until runInfo flushes it.
void PrintText(const Info& info) {
    const device::HeaderView h = info.settings.view();
    const recording::SettingsDisplay& d = info.display;
    std::vector<std::pair<std::string, std::string>> lines;
    // Only the label is translated here; a value has to arrive in the form the user should see.
    auto line = [&lines](const char* label, std::string value) { lines.emplace_back(shown(label), std::move(value)); };

    line(QT_TRANSLATE_NOOP("hxl", "Model"), info.settings.preheatCapable ? device::kSearchModelName : kOlderModelName);
    line(QT_TRANSLATE_NOOP("hxl", "GroupName"), d.groupName);
    line(QT_TRANSLATE_NOOP("hxl", "Unit Name"), d.unitName);
    // A percentage, or the word for a battery too fresh to count down yet.
    const std::string battery = Trimmed(d.batteryText);
    // The comparison is with the engine's English word, so it has to come before translation;
    // other battery texts pass through untranslated.
    line(QT_TRANSLATE_NOOP("hxl", "Battery Life"), battery == "Exist" ? shown(QT_TRANSLATE_NOOP("hxl", "Exist")) : battery);
    const char* interval = device::IntervalText(h.interval());
    // An interval without a catalogue text falls back to IntervalName, so this line needs no "?".
    line(QT_TRANSLATE_NOOP("hxl", "Recording Interval"), interval ? Trimmed(shown(interval)) : IntervalName(h.interval()));
    const char* recMode = device::RecordingModeText(h.recordingMode());
    line(QT_TRANSLATE_NOOP("hxl", "Recording Mode"), recMode ? shown(recMode) : "?");
    line(QT_TRANSLATE_NOOP("hxl", "Measuring Mode"), shown(KindLabel(d.measuringMode)));
    const char* method = device::StartMethodText(h.startMethod());
    line(QT_TRANSLATE_NOOP("hxl", "Start Method"), method ? shown(method) : "?");
    // Two cases end as "?": no start in the display, and a start for which StartAtText gives an
    // empty text.
    const std::string start = d.start ? StartAtText(*d.start) : std::string();
    line(QT_TRANSLATE_NOOP("hxl", "Recording Start Date/Time"), start.empty() ? "?" : start);
    // preheatIndex has to be a row of PreheatRows(); the cast only turns it into a subscript type.
    line(QT_TRANSLATE_NOOP("hxl", "Preheat Time"), Trimmed(shown(device::PreheatRows()[static_cast<std::size_t>(d.preheatIndex)].text)));
    // These texts and the unit come from the Detailed Settings state, while PrintJson takes the
    // numbers from the display. Without limits a single "not set" line replaces the pair.
    if (info.limits.setLimits) {
        line(QT_TRANSLATE_NOOP("hxl", "Upper Limits"), Trimmed(info.limits.upperText) + " " + info.limits.unit);
        line(QT_TRANSLATE_NOOP("hxl", "Lower Limits"), Trimmed(info.limits.lowerText) + " " + info.limits.unit);
    } else {
        line(QT_TRANSLATE_NOOP("hxl", "Upper and Lower Limits"), shown(QT_TRANSLATE_NOOP("hxl", "not set")));
    }
    // Three states: no value is "?", and only then is the value itself looked at.
    line(QT_TRANSLATE_NOOP("hxl", "Start Wireless Communication"),
         !d.wirelessStartPermitted ? "?" : shown(*d.wirelessStartPermitted ? QT_TRANSLATE_NOOP("hxl", "Permit") : QT_TRANSLATE_NOOP("hxl", "Forbid")));
    // Each reading takes two bytes, so a recorded size of 240 bytes is shown as 120.
    line(QT_TRANSLATE_NOOP("hxl", "Recorded Readings"), std::to_string(h.recordedBytes() / 2));
    line(QT_TRANSLATE_NOOP("hxl", "Voltage Adjustment"), VoltageAdjustmentText(info.voltage));
    if (info.moisture) line(QT_TRANSLATE_NOOP("hxl", "Calculation Equation"), calibration::EquationText(*info.moisture).toStdString());

    for (const auto& [label, value] : lines) std::printf("%s: %s\n", label.c_str(), value.c_str());
}

// Prints the same Info for scripts: the keys are fixed, the values do not go through shown(), and
// what the text output marks "?" is null here.
void PrintJson(const Info& info) {
    const device::HeaderView h = info.settings.view();
    const recording::SettingsDisplay& d = info.display;
    QJsonObject o;
    o[u"model"] = qs(info.settings.preheatCapable ? device::kSearchModelName : kOlderModelName);
    o[u"groupName"] = qs(d.groupName);
    o[u"unitName"] = qs(d.unitName);
    o[u"battery"] = qs(Trimmed(d.batteryText));
    o[u"interval"] = qs(IntervalName(h.interval()));
    // The header's number goes beside the name, so a script need not take the name apart.
    o[u"intervalSeconds"] = h.interval();
    o[u"recordingMode"] = NameOrNull(RecordingModeName(h.recordingMode()));
    o[u"kind"] = qs(KindName(d.measuringMode));
    o[u"startMethod"] = NameOrNull(StartMethodName(h.startMethod()));
    const std::string start = d.start ? StartAtText(*d.start) : std::string();
    o[u"startTime"] = start.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(qs(start));
    o[u"preheat"] = qs(PreheatName(d.preheatIndex));
    // "set" is present in either case; "upper", "lower" and "unit" exist only when it is true, so
    // a reader has to test it first.
    QJsonObject limits;
    limits[u"set"] = info.limits.setLimits;
    if (info.limits.setLimits) {
        limits[u"upper"] = d.limits.upper;
        limits[u"lower"] = d.limits.lower;
        limits[u"unit"] = qs(info.limits.unit);
    }
    o[u"limits"] = limits;
    // null means the display has no value for this, which is different from "forbid".
    o[u"wireless"] = !d.wirelessStartPermitted      ? QJsonValue(QJsonValue::Null)
                     : *d.wirelessStartPermitted ? QJsonValue(QStringLiteral("permit"))
                                                 : QJsonValue(QStringLiteral("forbid"));
    o[u"recordedCount"] = h.recordedBytes() / 2;
    QJsonObject calibrations;
    calibrations[u"voltage"] = QJsonObject{{QStringLiteral("slope"), info.voltage.slope},
                                           {QStringLiteral("offset"), info.voltage.offset}};
    // The key is written for both models, with null where there is no moisture equation; the text
    // output leaves its line out instead.
    if (info.moisture)
        calibrations[u"moisture"] = QJsonObject{{QStringLiteral("slope"), info.moisture->slope},
                                                {QStringLiteral("offset"), info.moisture->offset},
                                                {QStringLiteral("equation"), calibration::EquationText(*info.moisture)}};
    else
        calibrations[u"moisture"] = QJsonValue(QJsonValue::Null);
    o[u"calibrations"] = calibrations;
    // Indented JSON from Qt already ends in a newline, so none is added.
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

// Reads the settings, then the memo, and prints only when both have arrived. A failed link
// therefore leaves standard output empty instead of holding half the values.
int runInfo(Context& ctx, const InfoOptions& opts) {
    device::Connection& conn = ctx.session.connection();
    const recording::SettingsReadResult read = recording::GetSettings(conn, {}, {});
    if (read.outcome != recording::LinkOutcome::Done || !read.settings) return ExitStatusOf(read.outcome);

    Info info;
    info.settings = *read.settings;
    // "Change" unchecked: the page as Get Settings leaves it.
    info.display = recording::DisplayOfSettings(info.settings.view(), info.settings.preheatCapable, false,
                                                platform::systemClock());
    // The order matters: the logger's values must be in the options before OpenDetailedSettings
    // reads them, or the limits would be those of default options.
    recording::RecordingOptions options;
    recording::ApplyToOptions(info.display, options);
    info.limits = recording::OpenDetailedSettings(info.display.measuringMode, options);

    // The memo is read as the voltage adjustment reads it: no model check, both calibrations.
    const std::optional<calibration::MemoImage> memo = calibration::ReadMemoImage(conn, calibration::Purpose::Voltage);
    // ReadMemoImage gives no outcome to translate, so any failure of it ends as a communication
    // error.
    if (!memo) return kExitCommError;
    // One image is decoded once for each purpose, without a second read from the logger. Moisture
    // stays empty when the model is not preheat capable, and both printers go by that.
    info.voltage = calibration::DecodeMemo(*memo, calibration::Purpose::Voltage);
    if (info.settings.preheatCapable) info.moisture = calibration::DecodeMemo(*memo, calibration::Purpose::Moisture);

    if (opts.json)
        PrintJson(info);
    else
        PrintText(info);
    FlushOut();
    return kExitOk;
}

}  // namespace

// The callback shares ownership of the options, which keeps them alive after this function returns
// and until parsing fills them. ctx is held by reference and has to outlive the app's parsing.
void addInfoCommand(CLI::App& app, Context& ctx) {
    auto opts = std::make_shared<InfoOptions>();
    CLI::App* sub = app.add_subcommand("info", helpText(QT_TRANSLATE_NOOP("hxl", "Show the logger's recording settings and calibrations")));
    addCommonOptions(*sub, ctx.options);
    sub->add_flag("--json", opts->json, helpText(QT_TRANSLATE_NOOP("hxl", "One JSON object instead of text lines (keys in docs/hxl30-cli.md)")));
    sub->callback([&ctx, opts] { ctx.exitCode = runInfo(ctx, *opts); });
}

}  // namespace cli
