// SPDX-License-Identifier: GPL-3.0-or-later
// archive export: a whole series as the viewers' CSV, or as a voltage/pulse file when it
// fits one (no gaps: the file's values follow one another at the interval).
#include "cli/commands/archive_command.h"
#include "cli/standard_output.h"

#include "engine/archive/archive_store.h"
#include "engine/download/data_files.h"
#include "engine/platform/composed_message.h"
#include "engine/platform/messages.h"
#include "engine/platform/translations.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/table_file.h"
#include "viewers/core/local_time.h"
#include "viewers/core/series_curve.h"

#include <cfileovs/ovs_file.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace cli {
namespace {

// Writes one archived series to the file named with -o, whose suffix picks the format. RunExport
// settles the archive's location, opens the store for reading and reads the series whole, then
// passes it to WriteOvs for a .ovs name, or turns it into a table for the viewers' file writer for
// any other. With "-" the table goes to a scratch file that is then copied to standard output;
// otherwise the written file's path is printed once the file is complete. The command's options
// live in a shared ExportOptions, which the parser fills before the callback starts RunExport.
struct ExportOptions {
    std::int64_t series = 0;
    std::string output;
    bool localeSeparators = false;
};

// The first gap of a sampled series: the index after which a grid point is missing.
std::optional<std::size_t> firstGap(const archive::SeriesData& d) {
    // Starts at 1, so a series with no reading or a single one has no gap. With an interval of 600
    // and times 0, 600, 1800, the step at i = 2 is 1200 and the result is 1, the last reading
    // before the hole. A step shorter than the interval counts as a gap too.
    for (std::size_t i = 1; i < d.times.size(); ++i)
        if (d.times[i] - d.times[i - 1] != std::int64_t(d.info.interval)) return i - 1;
    return std::nullopt;
}

// The series' channel name as a .ovs file's field takes it (32 bytes). A name the archive
// took from a file in another encoding can be longer in UTF-8: the readings still go out,
// under the name cut at a character's end, and the user is told.
std::string FittedChannelName(const archive::SeriesInfo& info) {
    const QString name = info.channelName;
    // The loop measures UTF-8 bytes but removes UTF-16 units, and goes on while the size equals
    // the field's, so one byte of the field stays free. Sixteen letters of two bytes each make 32
    // bytes; one is cut, which leaves 30.
    QString fitted = name;
    while (fitted.toUtf8().size() >= qsizetype(cfileovs::kChannelNameField)) fitted.chop(1);
    // A character outside the basic plane takes two UTF-16 units, and the loop can stop between
    // them. The first half alone is no character, so it goes as well; the size test keeps back()
    // off an empty string.
    if (fitted.size() > 0 && fitted.back().isHighSurrogate()) fitted.chop(1);
    if (fitted != name)
        platform::messages().show(
            platform::composed(QT_TRANSLATE_NOOP("hxl", "The channel name \"%1\" of series %2 takes more than %3 bytes, as "
                                                        "many as a .ovs file holds: the file names it \"%4\"."),
                               name, info.id, cfileovs::kChannelNameField - 1, fitted),
            platform::MsgIcon::Information);
    return fitted.toStdString();
}

// Refusals come before anything is written at path and give kExitRefused; only a failed write
// gives kExitFailure. Event series are turned away first, since the gap test makes sense only for
// readings taken at an interval.
int WriteOvs(const archive::SeriesData& d, const QString& path) {
    if (d.info.isEventSeries()) {
        platform::showMessage(platform::composed(QT_TRANSLATE_NOOP("hxl", "Series %1 is an event log: a .ovs file holds "
                                                                          "sampled data only; export it as .csv."),
                                                 d.info.id));
        return kExitRefused;
    }
    // An empty series passes this test, as firstGap finds nothing in it, and is caught by the next
    // one.
    if (const std::optional<std::size_t> gap = firstGap(d)) {
        platform::showMessage(
            platform::composed(QT_TRANSLATE_NOOP("hxl", "Series %1 does not fit a .ovs file: it has a gap after %2 (a .ovs "
                                                        "file holds its values one interval apart, without gaps); export "
                                                        "it as .csv."),
                               d.info.id, viewer::isoTime(QDateTime::fromSecsSinceEpoch(d.times[*gap]))));
        return kExitRefused;
    }
    // The empty test has to stay first, because front() needs an element. The start must lie
    // between 0 and INT32_MAX to survive the cast to 32 bits below; later times need no such test,
    // as they are not handed over.
    if (d.times.empty() || d.times.front() > INT32_MAX || d.times.front() < 0) {
        platform::showMessage(
            platform::composed(QT_TRANSLATE_NOOP("hxl", "Series %1 holds no readings a .ovs file can take."), d.info.id));
        return kExitRefused;
    }
    // The channel gets no time per reading, only the start and the interval, which is why the gap
    // test must come before. With start 1000 and interval 60, the third value stands for 1120.
    download::OvsChannel c;
    c.channelName = FittedChannelName(d.info);
    c.recordingMode = std::uint8_t(d.info.recordingMode);
    c.interval = d.info.interval;
    c.startTime = std::int32_t(d.times.front());
    c.startMethod = std::uint8_t(d.info.startMethod);
    c.unitText = d.info.unitText.toStdString();
    c.factor = std::int16_t(d.info.factor);
    c.factorDecimals = std::uint8_t(d.info.decimals);
    c.offset = std::int16_t(d.info.offset);
    c.conversionFlag = std::uint8_t(d.info.conversionFlag);
    c.pulseState = std::uint8_t(d.info.pulseState);
    // The readings go in raw; factor, decimals and offset travel beside them and are not applied
    // here.
    c.values = d.raw;
    QString error;
    if (!download::WriteOvsFileAt(path, c, &error)) {
        platform::showMessage(error);
        return kExitFailure;
    }
    return kExitOk;
}

int RunExport(const ArchiveOptions& options, const ExportOptions& opts) {
    // "-o -": the CSV on stdout, made in a scratch file first as export's is.
    const bool toStdout = opts.output == "-";
    // Created for every export, but its validity matters only for "-". The folder and its contents
    // are removed when the function returns, so the copy to stdout must happen before that.
    QTemporaryDir scratch;
    if (toStdout && !scratch.isValid()) {
        platform::showMessage(
            platform::composed(QT_TRANSLATE_NOOP("hxl", "No temporary folder for the CSV: %1"), scratch.errorString()));
        return kExitFailure;
    }
    // The scratch file's name ends in .csv, so "-" takes the table branch below.
    const QString output =
        toStdout ? scratch.filePath(QStringLiteral("export.csv")) : PathOf(opts.output);
    const QString suffix = QFileInfo(output).suffix().toLower();
    const std::optional<archive::Location> location = archiveLocationOf(options);
    if (!location) return kExitRefused;
    // Declared before the store and so destroyed after it: the Ctrl+C handling also covers the
    // store's closing.
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(*location);
    if (!openArchiveStore(store, archive::ArchiveStore::Access::Read)) return archiveFailureStatus(store);
    QString error;
    std::optional<archive::SeriesData> d = store.readSeries(opts.series, &error);
    if (!d) {
        platform::showMessage(error);
        return archiveFailureStatus(store);
    }
    int status = kExitOk;
    if (suffix == QLatin1String("ovs")) {
        status = WriteOvs(*d, output);
    } else {
        const int order = viewer::storedDateOrder();
        const viewer::CsvFormat format = viewer::tableFormatFor(output, viewer::csvFormat(opts.localeSeparators));
        // Both names take the id from d here, before the series is moved into the table; d's
        // contents must not be relied on after that move.
        const QString source = QStringLiteral("archive series %1").arg(d->info.id);
        const QString sheet = QStringLiteral("Series %1").arg(d->info.id);
        const viewer::CsvTable table = viewer::seriesCsvTable(std::move(*d), source, order, format);
        if (!viewer::writeTableFile(output, table, format, sheet, &error)) {
            platform::showMessage(error);
            status = kExitFailure;
        }
    }
    if (status != kExitOk) return status;
    QString message;
    // The path is printed in the encoding the system uses for file names, so a script can open
    // what it reads. CopyFileToOut supplies its own message; for a failed path line the text is
    // put together here, and says that the file itself was written.
    if (toStdout ? !CopyFileToOut(output, &message) : !PrintLine(QFile::encodeName(output))) {
        if (!toStdout)
            message = platform::composed(
                QT_TRANSLATE_NOOP("hxl", "The file %1 is written, but standard output failed: %2"), output, OutFailure());
        platform::showMessage(message);
        OutFailureReported();
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

void addArchiveExportCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    // Shared with the callback, because the parser writes into it after this function has
    // returned.
    auto opts = std::make_shared<ExportOptions>();
    CLI::App* sub =
        archive.add_subcommand("export", helpText(QT_TRANSLATE_NOOP("hxl", "Write a whole series as the viewers' CSV, a workbook (XLSX) or a .ovs file")));
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    CLI::Option* series = sub->add_option("SERIES", opts->series, helpText(QT_TRANSLATE_NOOP("hxl", "The series' id (see archive list)")))->required();
    // The ids offered come from archive list's --completion-ids, which prints an id, a tab and a
    // title per series.
    ctx.completion.offerListed(series, {"archive", "list", "--completion-ids"}, {"archive"});
    sub->add_option("-o,--output", opts->output,
                    helpText(QT_TRANSLATE_NOOP("hxl", "FILE.csv for the viewers' CSV, - for that CSV on standard output, FILE.xlsx for the same as a "
                    "workbook (numbers and dates stored as such), FILE.ovs for a voltage/pulse file of the whole "
                    "series (only when it has no gaps)")))
        ->required()
        ->check(kFileName)
        ->check([](const std::string& text) {
            // Checked while parsing, so a wrong suffix is refused before the archive is opened.
            // The lower-casing matches RunExport's, which lets FILE.OVS through in both places;
            // "-" has no suffix and needs its own test.
            const QString suffix = QFileInfo(PathOf(text)).suffix().toLower();
            return text == "-" || suffix == QStringLiteral("csv") || suffix == QStringLiteral("xlsx") ||
                           suffix == QStringLiteral("ovs")
                       ? std::string()
                       : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a file name ending in .csv, .xlsx or .ovs, or -, not '%1'"))
                             .arg(QString::fromStdString(text))
                             .toStdString();
        });
    sub->add_flag("--locale-separators", opts->localeSeparators,
                  helpText(QT_TRANSLATE_NOOP("hxl", "Numbers with the system's decimal separator (a decimal comma goes with \";\" between fields)")));
    sub->callback([&ctx, options, opts] { ctx.exitCode = RunExport(*options, *opts); });
}

}  // namespace cli
