/*
 * Turns the report command's arguments into a viewer::Report that is ready to draw. The option
 * checks use the same two parsers as gatherReport, so a text that passed the command line also
 * parses there. gatherReport sets the time bounds, limits and delay, then takes its curves either
 * from one archived series or from the given files, and has them analysed last. File curves are
 * matched with an archive afterwards, and trouble with that does not stop the report. Other
 * failures return no report and an exit status through the pointer.
 */
#include "cli/commands/report_inputs.h"

#include "engine/platform/messages.h"
#include "hxl_version.h"
#include "engine/platform/translations.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <cmath>

namespace cli {

// Accepts "30,10", "30," and ",10"; refuses "30", "1,2,3", a lone "," and "10,30". The comma
// separates the two sides, so decimals need a point, as in "30.5,10".
std::optional<chartdesk::Limits> parseLimitsText(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(u',');
    if (parts.size() != 2) return std::nullopt;
    chartdesk::Limits l;
    for (int i = 0; i < 2; ++i) {
        const QString part = parts[i].trimmed();
        // An empty side stays unset, which is not the same as a limit of zero.
        if (part.isEmpty()) continue;
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return std::nullopt;
        (i == 0 ? l.upper : l.lower) = v;
    }
    // At least one side must be given, and equal values are refused too: "10,10" fails because
    // upper is not above lower.
    if (!l.any() || (l.upper && l.lower && !(*l.upper > *l.lower))) return std::nullopt;
    return l;
}

// A text without an offset is taken as local time, one with an offset by that offset:
// 2027-01-04T06:00:00+02:00 is 04:00 UTC. The result is in seconds since the epoch, so bounds
// given either way can be compared.
std::optional<double> parseTimeText(const std::string& text) {
    const QDateTime t = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return double(t.toSecsSinceEpoch());
}

namespace {

// A data file keeps no settings header; the archive has it when the file is a download it
// took. Looked up where an archive is in use, never made for it; an archive that cannot
// be read is said once and the report goes on without it.
void addArchivedOrigins(viewer::Report& report, const ReportInputs& in) {
    // Shared by the opening and the lookups, so one message after the loop serves both. It stays
    // empty when there is simply no archive in use, and then nothing is said.
    QString error;
    const std::unique_ptr<archive::ArchiveStore> store =
        viewer::openArchiveInUse(QString::fromStdString(in.archive.location), &error);
    for (viewer::ReportCurve& c : report.curves) {
        if (!store) break;
        // No origin and no error means the archive does not know this file, and the next curve is
        // tried. An error ends the loop; curves already matched keep their origin.
        if (std::optional<archive::DataFileOrigin> origin = viewer::originOfFile(*store, c.curve.path, &error))
            viewer::applyOrigin(c, *origin);
        else if (!error.isEmpty())
            break;
    }
    if (!error.isEmpty())
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "%1 (the report goes on without the archive's limits)")).arg(error));
}

}  // namespace

// The parser writes straight into in, which therefore has to outlive this call. Each option is
// checked by itself here; whether --from and --to fit together is left to gatherReport.
void addReportInputOptions(CLI::App& sub, ReportInputs& in, Context& ctx) {
    CLI::Option* files = sub.add_option("FILE", in.files, helpText(QT_TRANSLATE_NOOP("hxl", "Voltage/pulse files (.ovs), each a curve of the report")));
    ctx.completion.offerFiles(files, {"ovs"});
    CLI::Option* series = sub.add_option("--series", in.series, helpText(QT_TRANSLATE_NOOP("hxl", "An archived series' id (see archive list) in place of files")));
    // Only giving both is refused here; giving neither is caught in gatherReport.
    series->type_name("ID")->excludes(files);
    addArchiveLocationOption(sub, in.archive);
    auto timeCheck = [](const std::string& text) {
        return parseTimeText(text) ? std::string()
                                   : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a date and time like 2027-01-04T06:00:00 (local, or with "
                                                                          "its offset), not '%1'"))
                                         .arg(QString::fromStdString(text))
                                         .toStdString();
    };
    sub.add_option("--from", in.from, helpText(QT_TRANSLATE_NOOP("hxl", "Only readings at or after this local time (ISO 8601)")))->type_name("T")->check(timeCheck);
    sub.add_option("--to", in.to, helpText(QT_TRANSLATE_NOOP("hxl", "Only readings at or before this local time (ISO 8601)")))->type_name("T")->check(timeCheck);
    sub.add_option("--limits", in.limits,
                   helpText(QT_TRANSLATE_NOOP("hxl", "UPPER,LOWER in the readings' unit (V, pulses, %) in place of the logger's own limits; either may "
                   "be left empty")))
        ->type_name("UPPER,LOWER")
        ->check([](const std::string& text) {
            return parseLimitsText(text)
                       ? std::string()
                       : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected UPPER,LOWER with upper above lower (e.g. 30,10 or ,10), not '%1'"))
                             .arg(QString::fromStdString(text))
                             .toStdString();
        });
    // Values outside 0 to 16000 are refused; the emptied description keeps the range text out of
    // the help.
    sub.add_option("--delay", in.delay,
                   helpText(QT_TRANSLATE_NOOP("hxl", "Count an excursion only when it lasts at least N readings, as an alarm delay does (default 0)")))
        ->type_name("N")
        ->check(CLI::Range(0, 16000).description(""));
}

// Writes *status only when it returns nothing, so the caller supplies the value for success and a
// valid pointer.
std::optional<viewer::Report> gatherReport(const ReportInputs& in, int* status) {
    viewer::Report report;
    report.made = QDateTime::currentDateTime();
    report.version = QStringLiteral(HXL_VERSION);
    report.delay = in.delay;
    // An empty text means the option was not given, and the bound stays unset.
    if (!in.from.empty()) report.from = parseTimeText(in.from);
    if (!in.to.empty()) report.to = parseTimeText(in.to);
    if (!in.limits.empty()) report.givenLimits = parseLimitsText(in.limits);
    // Equal bounds are let through and select a single moment.
    if (report.from && report.to && *report.from > *report.to) {
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "--from lies after --to.")));
        *status = kExitUsage;
        return std::nullopt;
    }
    // Zero stands for no series given and leads to the files.
    if (in.series != 0) {
        const std::optional<archive::Location> location = archiveLocationOf(in.archive);
        if (!location) {
            *status = kExitRefused;
            return std::nullopt;
        }
        archive::ArchiveStore store(*location);
        if (!openArchiveStore(store, archive::ArchiveStore::Access::Read)) {
            *status = kExitFailure;
            return std::nullopt;
        }
        QString error;
        // The listing is needed besides the series, for its downloads. If it fails, the series is
        // not read and error still holds the listing's reason.
        std::optional<archive::Listing> listing = store.list(&error);
        std::optional<archive::SeriesData> data = listing ? store.readSeries(in.series, &error) : std::nullopt;
        if (!data) {
            platform::showMessage(error);
            *status = kExitFailure;
            return std::nullopt;
        }
        if (data->info.isEventSeries()) {
            platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "Series %1 is an event log: a report covers sampled readings.")).arg(in.series));
            *status = kExitRefused;
            return std::nullopt;
        }
        // The listing can be used unchecked, because data exists only if the listing did.
        report.curves.push_back(viewer::seriesReportCurve(std::move(*data), listing->downloads));
    } else {
        if (in.files.empty()) {
            platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "Give one or more .ovs files, or --series.")));
            *status = kExitUsage;
            return std::nullopt;
        }
        // Every file is tried before giving up, so one run names all that fail; a single failure
        // still stops the report.
        QStringList errors;
        for (const std::string& f : in.files) {
            QString error;
            if (std::optional<viewer::ReportCurve> c = viewer::fileReportCurve(QString::fromStdString(f), &error))
                report.curves.push_back(std::move(*c));
            else
                errors << error;
        }
        if (!errors.isEmpty()) {
            platform::showMessage(errors.join(u'\n'));
            *status = kExitRefused;
            return std::nullopt;
        }
        addArchivedOrigins(report, in);
    }
    // Has to come last, once the bounds, limits, delay and curves with their origins are in place.
    viewer::analyse(report);
    return report;
}

}  // namespace cli
