// SPDX-License-Identifier: GPL-3.0-or-later
// collect: each configured logger (the stored connection, or every --port) read into the
// archive, only what the archive lacks; per logger what was found and what a person must
// know, on stdout and, for warnings and failures, on the desktop. The scheduler's unit
// runs this; its exit status tells a script what happened.
#include "cli/commands/archive_command.h"
#include "cli/commands/commands.h"

#include "engine/archive/archive_settings.h"
#include "engine/collect/collection_log.h"
#include "engine/collect/collector.h"
#include "engine/collect/desktop_notice.h"
#include "engine/device/battery.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"
#include "engine/platform/translations.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {
namespace {

// Collects from one or more loggers in turn over a single connection and reports on each.
// RunCollect first settles the request that all loggers share, then builds the list of links, and
// for each link collects, prints, notifies and logs before it goes on to the next. JsonOf and
// TextOf are two renderings of the same LoggerReport. A logger that fails does not end the loop;
// the reports are gathered, and ExitStatusOf makes one exit status of them at the end.
struct CollectOptions {
    std::vector<std::string> ports;
    ArchiveOptions archive;
    bool noFiles = false;
    bool json = false;
    std::string every = "24h";
    bool quiet = false;
};

// "90s", "30m", "24h", "7d" or plain seconds; at least a minute, at most a year.
std::optional<std::int64_t> ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t unit = 1;
    std::size_t digits = text.size();
    // digits counts the characters before the unit letter: "30m" gives 2 digits and the unit 60,
    // while "3600" has no letter, keeps all 4 and is taken as seconds.
    switch (text.back()) {
    case 's': unit = 1; --digits; break;
    case 'm': unit = 60; --digits; break;
    case 'h': unit = 3600; --digits; break;
    case 'd': unit = 86400; --digits; break;
    default: break;
    }
    std::int64_t count = 0;
    const char* end = text.data() + digits;
    const auto [p, ec] = std::from_chars(text.data(), end, count);
    // count is bounded before it is multiplied, so the product cannot overflow 64 bits. The
    // comparison with end refuses trailing text, such as "1.5h", where the parse stops at the
    // point.
    if (digits == 0 || ec != std::errc() || p != end || count <= 0 || count > 366 * 86400) return std::nullopt;
    const std::int64_t seconds = count * unit;
    // The limits hold for the product: "59s" is too short and "1m" just long enough; "366d" is
    // 31622400 seconds and still accepted, "367d" is not.
    if (seconds < 60 || seconds > 366 * 86400) return std::nullopt;
    return seconds;
}

// These names go into the JSON output and stay untranslated, so a script sees the same word in
// every language. A value outside the enumeration gives a null string.
QString ReasonName(collect::DownloadPlan::Reason reason) {
    using Reason = collect::DownloadPlan::Reason;
    switch (reason) {
    case Reason::Incremental: return QStringLiteral("newSinceArchive");
    case Reason::UnknownLogger: return QStringLiteral("unknownLogger");
    case Reason::NewRecording: return QStringLiteral("newRecording");
    case Reason::EventLog: return QStringLiteral("eventLog");
    case Reason::BeyondMemory: return QStringLiteral("beyondMemory");
    }
    return {};
}

// The caller says whether the time is known, because t alone cannot tell: 0 is also a valid time,
// the start of 1970.
QJsonValue UtcOrNull(std::int64_t t, bool known) {
    if (!known) return QJsonValue(QJsonValue::Null);
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate);
}

// Every key is present in every object; what is not known is null instead of left out, so a reader
// need not test for missing keys.
QJsonObject JsonOf(const collect::LoggerReport& r) {
    QJsonObject o;
    o[u"logger"] = r.loggerText();
    o[u"port"] = r.port;
    o[u"group"] = r.group;
    o[u"unit"] = r.unit;
    o[u"outcome"] = r.outcomeName();
    o[u"newSamples"] = qint64(r.newSamples);
    // Both ends of the span depend on newLast: new readings without a last time give null twice,
    // though newSamples is above 0.
    o[u"newFirst"] = UtcOrNull(r.newFirst, r.newSamples > 0 && r.newLast != 0);
    o[u"newLast"] = UtcOrNull(r.newLast, r.newSamples > 0 && r.newLast != 0);
    const bool read = r.memory.has_value();
    o[u"download"] = read ? ReasonName(r.plan.reason) : QJsonValue(QJsonValue::Null);
    // Null also when the plan is for the whole memory. Otherwise the hours are rounded down: 5400
    // seconds give 1.
    o[u"rangeHours"] = read && !r.plan.whole() ? QJsonValue(qint64(r.plan.rangeSeconds / 3600)) : QJsonValue(QJsonValue::Null);
    if (read) {
        const collect::LoggerMemory& m = *r.memory;
        o[u"dataKind"] = QString(QChar::fromLatin1(m.kind));
        o[u"interval"] = qint64(m.interval);
        o[u"recordingMode"] = m.endless ? QStringLiteral("endless") : QStringLiteral("oneTime");
        o[u"memoryUsed"] = qint64(m.held);
        o[u"memoryCapacity"] = qint64(collect::kMemoryReadings);
        o[u"battery"] = QString::fromStdString(device::BatteryText(m.battery)).trimmed();
        o[u"batteryLow"] = collect::batteryLow(m);
    } else {
        // This list must name the same keys as the branch above; a key added there and not here
        // would be missing when the memory was not read.
        for (const char16_t* key : {u"dataKind", u"interval", u"recordingMode", u"memoryUsed", u"memoryCapacity",
                                    u"battery", u"batteryLow"})
            o[QStringView(key)] = QJsonValue(QJsonValue::Null);
    }
    // An id of 0 means that there is no series, and becomes null.
    o[u"seriesId"] = r.seriesId ? QJsonValue(qint64(r.seriesId)) : QJsonValue(QJsonValue::Null);
    o[u"archiveWriteMs"] = r.archiveSeconds > 0 ? QJsonValue(qRound64(r.archiveSeconds * 1000)) : QJsonValue(QJsonValue::Null);
    o[u"dataFile"] = r.dataFile.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.dataFile);
    o[u"warnings"] = QJsonArray::fromStringList(r.warnings);
    // Errors are passed on only for a failed logger; for other outcomes the list is empty even if
    // r.errors is not.
    o[u"errors"] = QJsonArray::fromStringList(r.outcome == collect::LoggerReport::Outcome::Failed ? r.errors : QStringList());
    return o;
}

// The report as the user reads it; --json and collect.log keep the English messages.
QString TextOf(const collect::LoggerReport& r) {
    using platform::ui;
    QString out = r.loggerText() + QStringLiteral(": ");
    // A failed report ends within this block, before the code below that dereferences r.memory.
    if (r.outcome == collect::LoggerReport::Outcome::Failed) {
        out += ui(QT_TRANSLATE_NOOP("hxl", "failed")) + u'\n';
        // Line breaks inside an error become spaces, so that each error keeps to one line of the
        // report.
        for (const QString& e : r.errors)
            out += ui(QT_TRANSLATE_NOOP("hxl", "  error: %1")).arg(platform::shownMessage(e).replace(u'\n', u' ')) + u'\n';
        return out;
    }
    // The order of the cases matters: a known time span comes first, then the event log, whose
    // entries are called events, and last a bare count of readings.
    if (r.newSamples > 0 && r.newLast != 0)
        out += ui(QT_TRANSLATE_NOOP("hxl", "%1 new readings, %2 to %3"))
                   .arg(QString::number(r.newSamples), collect::reportTime(r.newFirst), collect::reportTime(r.newLast));
    else if (r.memory && r.memory->eventLog())
        out += ui(QT_TRANSLATE_NOOP("hxl", "%1 new events")).arg(r.newSamples);
    else
        out += ui(QT_TRANSLATE_NOOP("hxl", "%1 new readings")).arg(r.newSamples);
    out += u'\n';
    const collect::LoggerMemory& m = *r.memory;
    out += ui(QT_TRANSLATE_NOOP("hxl", "  battery %1, memory %2 of %3 readings (%4 recording)"))
               .arg(platform::shownMessage(QString::fromStdString(device::BatteryText(m.battery)).trimmed()),
                    QString::number(m.held), QString::number(collect::kMemoryReadings),
                    m.endless ? ui(QT_TRANSLATE_NOOP("hxl", "endless")) : ui(QT_TRANSLATE_NOOP("hxl", "one-time"))) +
           u'\n';
    for (const QString& w : r.warnings)
        out += ui(QT_TRANSLATE_NOOP("hxl", "  warning: %1")).arg(platform::shownMessage(w)) + u'\n';
    if (!r.dataFile.isEmpty()) out += ui(QT_TRANSLATE_NOOP("hxl", "  file: %1")).arg(r.dataFile) + u'\n';
    return out;
}

// The status of a run: the failure's when every failed logger failed alike, 1 when they
// differ; else 8 when a warning was raised.
int ExitStatusOf(const std::vector<collect::LoggerReport>& reports) {
    // A set keeps each status once, so its size tells whether the failures were alike. Two loggers
    // not found leave one element, kExitNoLogger; one not found and one with a communication error
    // leave two, and the run ends with kExitFailure. Any failure outranks a warning.
    std::set<int> failures;
    bool warned = false;
    for (const collect::LoggerReport& r : reports) {
        using Failure = collect::LoggerReport::Failure;
        if (r.outcome == collect::LoggerReport::Outcome::Warning) warned = true;
        if (r.outcome != collect::LoggerReport::Outcome::Failed) continue;
        failures.insert(r.failure == Failure::NoLogger        ? kExitNoLogger
                        : r.failure == Failure::Communication ? kExitCommError
                                                              : kExitFailure);
    }
    if (failures.size() == 1) return *failures.begin();
    if (!failures.empty()) return kExitFailure;
    return warned ? kExitWarning : kExitOk;
}

// Stays silent for a logger that went well, so a scheduled run disturbs the desktop only when
// there is something to read.
void Notify(const collect::LoggerReport& r) {
    if (r.outcome == collect::LoggerReport::Outcome::Ok) return;
    const bool failed = r.outcome == collect::LoggerReport::Outcome::Failed;
    const QString summary = platform::ui(failed ? QT_TRANSLATE_NOOP("hxl", "Collection failed: %1")
                                                : QT_TRANSLATE_NOOP("hxl", "Collection warning: %1"))
                                .arg(r.loggerText());
    QStringList body;
    for (const QString& m : r.messages()) body << platform::shownMessage(m);
    // Without a session bus (or its notification service) the printed report is all.
    collect::notifyDesktop(summary, body.join(u'\n'), failed);
}

int RunCollect(Context& ctx, const CollectOptions& opts) {
    // The check on --every only accepts or refuses the text and keeps no number, so it is parsed
    // again here.
    const std::optional<std::int64_t> every = ParseDuration(opts.every);
    if (!every) return kExitUsage;  // the parser's check said why

    collect::CollectRequest request;
    // A password found in the stored location refuses the archive, and so the collection.
    const std::optional<archive::Location> location = archiveLocationOf(opts.archive);
    if (!location) return kExitRefused;
    request.location = *location;
    request.saveFiles = !opts.noFiles;
    request.every = *every;
    request.dateFormat = settings::readDateFormat();

    device::Connection& conn = ctx.session.connection();
    std::vector<std::string> ports = opts.ports;
    // A --port given to the tool itself counts only when collect got none of its own.
    if (ports.empty() && !ctx.options.port.empty()) ports.push_back(ctx.options.port);
    // Holds either one entry without an override, for the stored connection, or only entries with
    // one. The loop therefore never has to return from an overridden link to the stored one.
    std::vector<std::pair<QString, std::optional<device::Connection::LinkOverride>>> links;
    if (ports.empty())
        links.emplace_back(QString::fromStdString(LinkName(conn.state().kind, conn.state().portIndex)), std::nullopt);
    for (const std::string& p : ports) {
        // Collect's own ports have passed the check at their option, which uses this same
        // function, so link has a value for them.
        const auto link = ParsePortOption(p);
        links.emplace_back(QString::fromStdString(LinkName(link->kind, link->portIndex)), link);
    }

    std::vector<collect::LoggerReport> reports;
    bool outputLost = false;
    for (const auto& [name, link] : links) {
        if (link) {
            // The link is switched before the settings are loaded and the logger is read; the
            // connection is shared, so each entry has to set its own link again.
            conn.overrideLink(*link);
            conn.LoadCommSettings();
        }
        collect::LoggerReport report = collect::collectLogger(conn, name, request);
        // Compact JSON contains no line breaks of its own, so the newline added here makes one
        // object per line.
        const QByteArray line = opts.json
                                    ? QJsonDocument(JsonOf(report)).toJson(QJsonDocument::Compact) + '\n'
                                    : TextOf(report).toUtf8();
        // Flushed after each logger, so a reader sees a report before the next logger is tried,
        // and a failed write shows up here. The loss is only noted: the remaining loggers are
        // still collected.
        if (std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout) != std::size_t(line.size()) ||
            std::fflush(stdout) != 0)
            outputLost = true;
        Notify(report);
        collect::CollectionLogEntry entry;
        entry.time = QDateTime::currentDateTimeUtc();
        entry.logger = report.loggerText();
        entry.outcome = report.outcomeName();
        entry.newSamples = report.newSamples;
        entry.messages = report.messages();
        // A log that cannot be written is reported but leaves the exit status alone.
        if (!collect::appendCollectionLog(entry))
            platform::showMessage(platform::composed(QT_TRANSLATE_NOOP("hxl", "The collection log %1 could not be written."),
                                                     collect::collectionLogPath()));
        // Moved only now, as the output, the notice and the log entry above all read the report.
        reports.push_back(std::move(report));
    }
    // Lost output takes precedence over what the loggers reported, even when all of them went
    // well.
    if (outputLost) {
        platform::showMessage(QString::fromUtf8(QT_TRANSLATE_NOOP("hxl", "The report could not be written to standard output.")));
        return kExitFailure;
    }
    return ExitStatusOf(reports);
}

}  // namespace

void addCollectCommand(CLI::App& app, Context& ctx) {
    // Shared with the callback below, which keeps the options alive after this function returns;
    // the parser writes into them by reference.
    auto opts = std::make_shared<CollectOptions>();
    CLI::App* sub = app.add_subcommand(
        "collect", helpText(QT_TRANSLATE_NOOP("hxl", "Read each logger into the archive, only what the archive lacks, and report what matters "
                   "(run by the hxl30-collect timer)")));
    sub->add_option("--port", opts->ports,
                    helpText(QT_TRANSLATE_NOOP("hxl", "A logger to collect, USB or COM1..COM256; give it once per logger (default: the stored connection)")))
        ->check([](const std::string& text) {
            return ParsePortOption(text) ? std::string()
                                         : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected USB or COM1..COM256, not '%1'"))
                                               .arg(QString::fromStdString(text))
                                               .toStdString();
        });
    // The flags without the common --port, which would clash with the repeatable one defined
    // above.
    addCommonFlags(*sub, ctx.options);
    addArchiveLocationOption(*sub, opts->archive);
    sub->add_flag("--no-files", opts->noFiles, helpText(QT_TRANSLATE_NOOP("hxl", "Only archive the downloads: no data files in the data folder")));
    sub->add_flag("--json", opts->json, helpText(QT_TRANSLATE_NOOP("hxl", "One JSON object per logger and line instead of the text report")));
    sub->add_option("--every", opts->every,
                    helpText(QT_TRANSLATE_NOOP("hxl", "The schedule's period (default 24h; e.g. 12h, 1d, 30m), for the warning that the memory will overwrite "
                    "readings before the next collection")))
        ->type_name("DURATION")
        ->capture_default_str()
        ->check([](const std::string& text) {
            // An empty string tells the parser that the value is accepted; any other text is shown
            // as the error.
            return ParseDuration(text) ? std::string()
                                       : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a duration of a minute to a year, "
                                                                              "e.g. 30m, 12h or 1d, not '%1'"))
                                             .arg(QString::fromStdString(text))
                                             .toStdString();
        });
    sub->callback([&ctx, opts] { ctx.exitCode = RunCollect(ctx, *opts); });
}

}  // namespace cli
