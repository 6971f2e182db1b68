// SPDX-License-Identifier: GPL-3.0-or-later
// stats: the numbers of a report (statistics, gaps, excursions against the limits) as
// text or, for scripts, one JSON object.
#include "cli/commands/report_inputs.h"

#include "viewers/core/csv_writer.h"
#include "engine/platform/translations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace cli {
namespace {

// Rounds to the nearest whole second before converting, so 10.6 becomes 11 and not 10.
QString iso(double t) { return viewer::isoTime(QDateTime::fromSecsSinceEpoch(qint64(std::llround(t)))); }

// A limit that is not set becomes null, so its key is present in every curve.
QJsonValue limitJson(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

// Builds one curve's object from figures the report has already worked out; nothing is
// recalculated here. Scripts rely on the key names, so renaming one breaks them.
QJsonObject curveJson(const viewer::ReportCurve& c) {
    const viewer::CurveStatistics& s = c.stats;
    const viewer::ExcursionSummary& x = c.excursions;
    QJsonObject o;
    o[QStringLiteral("source")] = c.curve.path;
    o[QStringLiteral("group")] = c.group;
    o[QStringLiteral("unit")] = c.unit;
    o[QStringLiteral("valueUnit")] = c.curve.unit;
    o[QStringLiteral("interval")] = c.curve.interval;
    o[QStringLiteral("upperLimit")] = limitJson(c.limits.upper);
    o[QStringLiteral("lowerLimit")] = limitJson(c.limits.lower);
    o[QStringLiteral("limitsFrom")] = c.limitsFrom;
    // QJsonValue takes whole numbers as int or qint64 and has no unsigned constructor, hence the
    // casts on the counts here and below.
    o[QStringLiteral("count")] = qint64(s.count);
    // A curve without readings has no first, last, minimum or mean. Those keys are then left out,
    // not written as zero, so scripts should look at count first.
    if (s.count) {
        o[QStringLiteral("first")] = iso(s.first);
        o[QStringLiteral("last")] = iso(s.last);
        o[QStringLiteral("min")] = s.min;
        o[QStringLiteral("minTime")] = iso(s.minTime);
        o[QStringLiteral("max")] = s.max;
        o[QStringLiteral("maxTime")] = iso(s.maxTime);
        o[QStringLiteral("mean")] = s.mean;
        o[QStringLiteral("stdDev")] = s.stdDev;
    }
    QJsonArray gaps;
    // Each gap carries its own number of missing readings; the curve's total follows under
    // "missing", outside the array.
    for (const viewer::Gap& g : s.gaps)
        gaps.append(QJsonObject{{QStringLiteral("after"), iso(g.after)},
                                {QStringLiteral("before"), iso(g.before)},
                                {QStringLiteral("missing"), qint64(g.missing)}});
    o[QStringLiteral("gaps")] = gaps;
    o[QStringLiteral("missing")] = qint64(s.missing);
    // The array is empty when there are no excursions, so scripts can loop over it without testing
    // for the key.
    QJsonArray excursions;
    for (const viewer::Excursion& e : x.excursions)
        excursions.append(QJsonObject{
            {QStringLiteral("side"), e.side == viewer::Excursion::Above ? QStringLiteral("above") : QStringLiteral("below")},
            {QStringLiteral("start"), iso(e.start)},
            {QStringLiteral("end"), iso(e.end)},
            {QStringLiteral("durationSeconds"), e.duration},
            {QStringLiteral("readings"), qint64(e.readings)},
            {QStringLiteral("extreme"), e.extreme},
            {QStringLiteral("extremeTime"), iso(e.extremeTime)}});
    o[QStringLiteral("excursions")] = excursions;
    o[QStringLiteral("excursionsAbove")] = qint64(x.above);
    o[QStringLiteral("excursionsBelow")] = qint64(x.below);
    o[QStringLiteral("timeAboveSeconds")] = x.timeAbove;
    o[QStringLiteral("timeBelowSeconds")] = x.timeBelow;
    QJsonArray sources;
    // An empty hash is written as null, so it cannot be taken for a real one.
    for (const viewer::ReportSource& src : c.sources)
        sources.append(QJsonObject{{QStringLiteral("name"), src.name},
                                   {QStringLiteral("sha256"), src.sha256.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                                   : QJsonValue(src.sha256)}});
    o[QStringLiteral("sources")] = sources;
    return o;
}

// Fixed notation without an exponent and with a point in any locale: 21.456 with 1 decimal gives
// "21.5".
QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Where a curve's limits came from, as the report content names it.
QString limitsSource(const QString& from) {
    // These must equal, letter for letter, the texts found in limitsFrom. One that matches none is
    // shown untranslated. The JSON output writes limitsFrom as it stands, so scripts see the same
    // text in any language.
    static const char* const kSources[] = {QT_TRANSLATE_NOOP("hxl", "given"),
                                           QT_TRANSLATE_NOOP("hxl", "the recording's settings header"),
                                           QT_TRANSLATE_NOOP("hxl", "none")};
    for (const char* source : kSources)
        if (from == QLatin1String(source)) return platform::ui(source);
    return from;
}

// Collects a curve's lines and prints them as one block, with the figures indented under the
// curve's name.
void printText(const viewer::ReportCurve& c) {
    const viewer::CurveStatistics& s = c.stats;
    const int d = c.curve.decimals;
    const auto shown = [](const char* text) { return platform::ui(text); };
    const QString in = QStringLiteral("  ");  // each figure under its curve's line
    QStringList lines;
    lines << QStringLiteral("%1 (%2)").arg(c.curve.name, c.curve.path);
    lines << in + shown(QT_TRANSLATE_NOOP("hxl", "readings: %1")).arg(s.count);
    // With no readings the block goes from "readings: 0" straight to the limits.
    if (s.count) {
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "from %1 to %2")).arg(iso(s.first), iso(s.last));
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "minimum %1 %2 at %3")).arg(number(s.min, d), c.curve.unit, iso(s.minTime));
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "maximum %1 %2 at %3")).arg(number(s.max, d), c.curve.unit, iso(s.maxTime));
        // Mean and deviation get two more decimals than the readings: with readings to 1 decimal
        // they are shown to 3.
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "mean %1, standard deviation %2")).arg(number(s.mean, d + 2), number(s.stdDev, d + 2));
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "gaps: %1 (%2 readings missing)")).arg(s.gaps.size()).arg(s.missing);
    }
    // Excursions mean something only against a limit, so without any limit their lines are left
    // out and "limits: none" stands in their place.
    if (c.limits.any()) {
        // With a single limit set, the other is shown as "-".
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "limits: upper %1, lower %2 (%3)"))
                          .arg(c.limits.upper ? number(*c.limits.upper, d) : QStringLiteral("-"),
                               c.limits.lower ? number(*c.limits.lower, d) : QStringLiteral("-"), limitsSource(c.limitsFrom));
        // Each arg() fills the lowest place number still open, so the calls must follow the order
        // %1 to %4.
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "excursions: %1 above (%2 s), %3 below (%4 s)"))
                          .arg(c.excursions.above)
                          .arg(c.excursions.timeAbove)
                          .arg(c.excursions.below)
                          .arg(c.excursions.timeBelow);
        // Whole sentences are chosen for above and below, not a word put into one sentence, so
        // each can be translated on its own.
        for (const viewer::Excursion& e : c.excursions.excursions)
            lines << in + in +
                         shown(e.side == viewer::Excursion::Above ? QT_TRANSLATE_NOOP("hxl", "above %1 to %2, %3 s, extreme %4 at %5")
                                                               : QT_TRANSLATE_NOOP("hxl", "below %1 to %2, %3 s, extreme %4 at %5"))
                             .arg(iso(e.start), iso(e.end))
                             .arg(e.duration)
                             .arg(number(e.extreme, d), iso(e.extremeTime));
    } else {
        lines << in + shown(QT_TRANSLATE_NOOP("hxl", "limits: none"));
    }
    // The text goes through "%s", so a percent sign in a path is not read as a format.
    std::printf("%s\n", lines.join(u'\n').toUtf8().constData());
}

}  // namespace

// Options and the JSON flag are shared pointers because the parser fills them, and the callback
// reads them, after this function has returned.
void addStatsCommand(CLI::App& app, Context& ctx) {
    auto in = std::make_shared<ReportInputs>();
    auto json = std::make_shared<bool>(false);
    CLI::App* sub = app.add_subcommand(
        "stats", helpText(QT_TRANSLATE_NOOP("hxl", "The statistics, gaps and limit excursions of files or an archived series, as a report has them")));
    addCommonOptions(*sub, ctx.options);
    addReportInputOptions(*sub, *in, ctx);
    sub->add_flag("--json", *json, helpText(QT_TRANSLATE_NOOP("hxl", "One JSON object (keys in docs/hxl30-cli.md) in place of the text")));
    sub->callback([&ctx, in, json] {
        int status = kExitOk;
        std::optional<viewer::Report> report = gatherReport(*in, &status);
        // gatherReport has already shown the reason and set status. Nothing is printed to standard
        // output, so a script does not get half a result.
        if (!report) {
            ctx.exitCode = status;
            return;
        }
        if (*json) {
            QJsonArray curves;
            for (const viewer::ReportCurve& c : report->curves) curves.append(curveJson(c));
            // A default QJsonValue is null, so "from" and "to" are present even when the report
            // has no such bound.
            QJsonObject top{{QStringLiteral("delay"), qint64(report->delay)},
                            {QStringLiteral("from"), report->from ? QJsonValue(iso(*report->from)) : QJsonValue()},
                            {QStringLiteral("to"), report->to ? QJsonValue(iso(*report->to)) : QJsonValue()},
                            {QStringLiteral("curves"), curves}};
            // Indented output already ends with a line break, so none is added.
            std::printf("%s", QJsonDocument(top).toJson(QJsonDocument::Indented).constData());
        } else {
            for (const viewer::ReportCurve& c : report->curves) printText(c);
        }
        std::fflush(stdout);
        // Excursions do not change the exit status. A script that should react to them has to read
        // the counts.
        ctx.exitCode = kExitOk;
    });
}

}  // namespace cli
