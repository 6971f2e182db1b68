// SPDX-License-Identifier: GPL-3.0-or-later
// archive list: the loggers, their series (time range, samples, downloads, disagreements)
// and the downloads, as text or as one JSON object.
#include "cli/commands/archive_command.h"
#include "cli/standard_output.h"

#include "engine/archive/archive_store.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"
#include "viewers/core/csv_writer.h"
#include "viewers/core/local_time.h"
#include "viewers/core/series_curve.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>

namespace cli {
namespace {

// Prints what the archive holds from one listing taken from the store. RunList opens the archive
// for reading, fetches the listing and sends it down one of three ways: id and title lines for
// shell completion, indented text, or a JSON object built from seriesJson and downloadJson. The
// text nests each download under its series, whereas the JSON keeps two flat arrays linked by the
// series id. All three ways end at the same flush, where a failure of standard output turns into
// an error status.
QString iso(std::int64_t t) { return viewer::isoTime(QDateTime::fromSecsSinceEpoch(t)); }

// The qint64 casts pick one QJsonValue constructor: where std::int64_t is a long, the call would
// be ambiguous without them. Keys and values are not translated, so scripts read the same words in
// every language.
QJsonObject seriesJson(const archive::SeriesInfo& s) {
    QJsonObject o;
    o[QStringLiteral("id")] = qint64(s.id);
    o[QStringLiteral("logger")] = qint64(s.loggerId);
    o[QStringLiteral("model")] = s.model;
    o[QStringLiteral("seriesCode")] = s.seriesCode;
    o[QStringLiteral("group")] = s.group;
    o[QStringLiteral("unit")] = s.unit;
    // kind is a single Latin-1 character; it goes out as a string of one character, not as its
    // code.
    o[QStringLiteral("kind")] = QString(QChar::fromLatin1(s.kind));
    o[QStringLiteral("interval")] = qint64(s.interval);
    // Mode 0 is "endless" and every other value "one time", the same split as in printText.
    o[QStringLiteral("recordingMode")] = s.recordingMode == 0 ? QStringLiteral("endless") : QStringLiteral("one time");
    o[QStringLiteral("start")] = iso(s.anchor);
    o[QStringLiteral("startKnown")] = s.anchorKnown;
    o[QStringLiteral("samples")] = qint64(s.samples);
    o[QStringLiteral("downloads")] = s.downloads;
    o[QStringLiteral("disagreements")] = qint64(s.disagreements);
    o[QStringLiteral("first")] = iso(s.first);
    o[QStringLiteral("last")] = iso(s.last);
    return o;
}

QJsonObject downloadJson(const archive::DownloadInfo& d) {
    QJsonObject o;
    o[QStringLiteral("id")] = qint64(d.id);
    // Equals the id that seriesJson writes, which is how a reader joins the two arrays.
    o[QStringLiteral("series")] = qint64(d.seriesId);
    o[QStringLiteral("pcTime")] = iso(d.pcTime);
    o[QStringLiteral("file")] = d.dataFile;
    o[QStringLiteral("imported")] = d.imported;
    o[QStringLiteral("first")] = iso(d.first);
    o[QStringLiteral("last")] = iso(d.last);
    o[QStringLiteral("samples")] = d.samples;
    o[QStringLiteral("newSamples")] = d.newSamples;
    o[QStringLiteral("disagreements")] = d.disagreements;
    return o;
}

void printText(const archive::Location& location, const archive::Listing& l) {
    using platform::ui;
    const auto print = [](const QString& line) { std::printf("%s\n", line.toUtf8().constData()); };
    // Makes strings of the numbers, since the arg() call that takes several values at once accepts
    // strings only.
    const auto n = [](auto v) { return QString::number(v); };
    print(ui(QT_TRANSLATE_NOOP("hxl", "Archive: %1")).arg(archive::describeLocation(location)));
    // Groups the downloads by series in one pass, keeping the listing's order within each. The
    // pointers refer into l.downloads, so the map must not outlive the listing.
    std::map<std::int64_t, std::vector<const archive::DownloadInfo*>> bySeries;
    for (const archive::DownloadInfo& d : l.downloads) bySeries[d.seriesId].push_back(&d);
    // A heading is printed whenever the logger differs from the previous series' one, so the
    // series of a logger must be adjacent: loggers 1, 1, 2 give two headings, 1, 2, 1 would give
    // three. The start value -1 has to differ from the first logger's id.
    std::int64_t logger = -1;
    for (const archive::SeriesInfo& s : l.series) {
        if (s.loggerId != logger) {
            logger = s.loggerId;
            // Only the digits are upper-cased and padded, as the prefix is joined afterwards:
            // model 26 becomes "1a", "1A", "001A" and then 0x001A.
            const QString model =
                QStringLiteral("0x") + QString::number(unsigned(s.model), 16).toUpper().rightJustified(4, u'0');
            print(s.seriesCode.isEmpty()
                      ? ui(QT_TRANSLATE_NOOP("hxl", "Logger %1 / %2 (model %3)")).arg(s.group, s.unit, model)
                      : ui(QT_TRANSLATE_NOOP("hxl", "Logger %1 / %2 (model %3, series %4)")).arg(s.group, s.unit, model, s.seriesCode));
        }
        print(ui(QT_TRANSLATE_NOOP("hxl", "  Series %1: kind %2, every %3 s, %4, %5 to %6, %7 samples, %8 downloads, %9 disagreements"))
                  .arg(n(s.id), QString(QChar::fromLatin1(s.kind)), n(s.interval),
                       s.recordingMode == 0 ? ui(QT_TRANSLATE_NOOP("hxl", "endless")) : ui(QT_TRANSLATE_NOOP("hxl", "one time")),
                       iso(s.first), iso(s.last), n(s.samples), n(s.downloads), n(s.disagreements)));
        // For a series without downloads the lookup adds an empty entry, and nothing is printed
        // under it.
        for (const archive::DownloadInfo* d : bySeries[s.id]) {
            print(ui(d->imported ? QT_TRANSLATE_NOOP("hxl", "    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6 (imported)")
                                 : QT_TRANSLATE_NOOP("hxl", "    Download %1 at %2: %3 samples (%4 new, %5 disagreeing), %6"))
                      .arg(n(d->id), iso(d->pcTime), n(d->samples), n(d->newSamples), n(d->disagreements), d->dataFile));
        }
    }
}

// What the completion of a series id shows: "id<TAB>title" per series.
void printCompletion(const archive::Listing& l) {
    for (const archive::SeriesInfo& s : l.series) {
        QString title = viewer::seriesTitle(s, viewer::storedDateOrder());
        // The tab parts the id from the title and the line end parts the entries, so neither may
        // occur inside a title.
        title.replace(u'\t', u' ').replace(u'\n', u' ');
        std::printf("%lld\t%s\n", static_cast<long long>(s.id), title.toUtf8().constData());
    }
}

int RunList(const ArchiveOptions& options, bool json, bool completion) {
    const std::optional<archive::Location> named = archiveLocationOf(options);
    if (!named) return kExitRefused;
    const archive::Location& location = *named;
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(location);
    if (!openArchiveStore(store, archive::ArchiveStore::Access::Read)) return archiveFailureStatus(store);
    QString error;
    const std::optional<archive::Listing> l = store.list(&error);
    if (!l) {
        platform::showMessage(error);
        return archiveFailureStatus(store);
    }
    // Completion is tested first and so wins over --json when both are given.
    if (completion) {
        printCompletion(*l);
    } else if (!json) {
        printText(location, *l);
    } else {
        // The whole document is built in memory and written in one call, so no other output falls
        // between its parts.
        QJsonObject top;
        top[QStringLiteral("archive")] = archive::describeLocation(location);
        top[QStringLiteral("schemaVersion")] = store.schemaVersion();
        QJsonArray series;
        for (const archive::SeriesInfo& s : l->series) series.append(seriesJson(s));
        top[QStringLiteral("series")] = series;
        QJsonArray downloads;
        for (const archive::DownloadInfo& d : l->downloads) downloads.append(downloadJson(d));
        top[QStringLiteral("downloads")] = downloads;
        const QByteArray text = QJsonDocument(top).toJson(QJsonDocument::Indented);
        // Written by its byte count, without a format; the indented form already ends in a
        // newline.
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    }
    // The prints above do not look at their results. Output is buffered, so a full disk or a
    // closed pipe may show only here, and the command must not report success then.
    if (!FlushOut()) {
        platform::showMessage(platform::composed(
            QT_TRANSLATE_NOOP("hxl", "The list could not be written to standard output: %1"), OutFailure()));
        OutFailureReported();
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

void addArchiveListCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    // Held by the callback as well, since the parser sets the flag after this function has
    // returned.
    auto json = std::make_shared<bool>(false);
    CLI::App* sub = archive.add_subcommand("list", helpText(QT_TRANSLATE_NOOP("hxl", "List the loggers, their series and the downloads in the archive")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->add_flag("--json", *json,
                  helpText(QT_TRANSLATE_NOOP("hxl", "One JSON object: the series (id, group, unit, kind, interval, samples, "
                                                    "downloads, disagreements, first, last) and the downloads (keys in "
                                                    "docs/hxl30-cli.md)")));
    auto completion = std::make_shared<bool>(false);
    // archive export names this flag as the source for completing its SERIES argument; renaming it
    // means changing that call too.
    sub->add_flag("--completion-ids", *completion, "The series' ids and titles for the bash completion")->group("");
    sub->callback([&ctx, options, json, completion] { ctx.exitCode = RunList(*options, *json, *completion); });
}

}  // namespace cli
