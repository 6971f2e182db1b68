// SPDX-License-Identifier: GPL-3.0-or-later
// archive export: a whole series as the viewers' CSV, or as a voltage/pulse file when it
// fits one (no gaps: the file's values follow one another at the interval).
#include "cli/commands/archive_command.h"

#include "engine/archive/archive_store.h"
#include "engine/download/data_files.h"
#include "engine/platform/messages.h"
#include "viewers/core/csv_tables.h"
#include "viewers/core/local_time.h"
#include "viewers/core/series_curve.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace cli {
namespace {

struct ExportOptions {
    std::int64_t series = 0;
    std::string output;
    bool localeSeparators = false;
};

// The first gap of a sampled series: the index after which a grid point is missing.
std::optional<std::size_t> firstGap(const archive::SeriesData& d) {
    for (std::size_t i = 1; i < d.times.size(); ++i)
        if (d.times[i] - d.times[i - 1] != std::int64_t(d.info.interval)) return i - 1;
    return std::nullopt;
}

int WriteOvs(const archive::SeriesData& d, const QString& path) {
    if (d.info.isEventSeries()) {
        platform::showMessage(QStringLiteral("Series %1 is an event log: a .ovs file holds sampled data only; export "
                                             "it as .csv.")
                                  .arg(d.info.id));
        return kExitRefused;
    }
    if (const std::optional<std::size_t> gap = firstGap(d)) {
        platform::showMessage(
            QStringLiteral("Series %1 does not fit a .ovs file: it has a gap after %2 (a .ovs file holds its values "
                           "one interval apart, without gaps); export it as .csv.")
                .arg(d.info.id)
                .arg(viewer::isoTime(QDateTime::fromSecsSinceEpoch(d.times[*gap]))));
        return kExitRefused;
    }
    if (d.times.empty() || d.times.front() > INT32_MAX || d.times.front() < 0) {
        platform::showMessage(QStringLiteral("Series %1 holds no readings a .ovs file can take.").arg(d.info.id));
        return kExitRefused;
    }
    download::OvsChannel c;
    c.channelName = d.info.channelName.toStdString();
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
    c.values = d.raw;
    QString error;
    if (!download::WriteOvsFileAt(path, c, &error)) {
        platform::showMessage(error);
        return kExitFailure;
    }
    return kExitOk;
}

int RunExport(const ArchiveOptions& options, const ExportOptions& opts) {
    const QString output = QString::fromStdString(opts.output);
    const QString suffix = QFileInfo(output).suffix().toLower();
    const archive::Location location = archiveLocationOf(options);
    const ArchiveCtrlC ctrlC;
    archive::ArchiveStore store(location);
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
        const viewer::CsvFormat format = viewer::csvFormat(opts.localeSeparators);
        const QString source = QStringLiteral("archive series %1").arg(d->info.id);
        const viewer::CsvTable table =
            d->info.isEventSeries() ? viewer::eventCsvTable(viewer::seriesEventRows(*d, source), order)
                                    : viewer::wholeCurveCsvTable(viewer::seriesCurve(std::move(*d), source), order, format);
        if (!viewer::writeCsvTable(output, table, format, &error)) {
            platform::showMessage(error);
            status = kExitFailure;
        }
    }
    if (status == kExitOk) {
        std::printf("%s\n", QFile::encodeName(output).constData());
        std::fflush(stdout);
    }
    return status;
}

}  // namespace

void addArchiveExportCommand(CLI::App& archive, Context& ctx, std::shared_ptr<ArchiveOptions> options) {
    auto opts = std::make_shared<ExportOptions>();
    CLI::App* sub = archive.add_subcommand("export", "Write a whole series as the viewers' CSV or as a .ovs file");
    addCommonOptions(*sub, ctx.options);
    addArchiveLocationOption(*sub, *options);
    sub->add_option("SERIES", opts->series, "The series' id (see archive list)")->required();
    sub->add_option("-o,--output", opts->output,
                    "FILE.csv for the viewers' CSV, FILE.ovs for a voltage/pulse file of the whole series (only "
                    "when it has no gaps)")
        ->required()
        ->check([](const std::string& text) {
            const QString suffix = QFileInfo(QString::fromStdString(text)).suffix().toLower();
            return suffix == QStringLiteral("csv") || suffix == QStringLiteral("ovs")
                       ? std::string()
                       : "expected a file name ending in .csv or .ovs, not '" + text + "'";
        });
    sub->add_flag("--locale-separators", opts->localeSeparators,
                  "Numbers with the system's decimal separator (a decimal comma goes with \";\" between fields)");
    sub->callback([&ctx, options, opts] { ctx.exitCode = RunExport(*options, *opts); });
}

}  // namespace cli
