// SPDX-License-Identifier: GPL-3.0-or-later
// download: the Download page's download job: the range of "All Data" or "Select
// Download", then the job finds the logger, transfers and saves. The file gets the
// program's automatic name, or the path of -o; -o FILE.csv saves the viewers' CSV of the
// data instead. Ctrl+C cancels as "Cancel Downloading" does.
#include "cli/commands/archive_command.h"
#include "cli/commands/commands.h"
#include "cli/interrupt_watch.h"
#include "cli/standard_output.h"
#include "cli/terminal_progress.h"

#include "engine/archive/archive_settings.h"
#include "engine/archive/archiver.h"
#include "engine/download/data_file_names.h"
#include "engine/download/data_files.h"
#include "engine/download/download_job.h"
#include "engine/download/download_range.h"
#include "engine/download/download_texts.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/local_time.h"
#include "engine/platform/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

struct DownloadOptions {
    std::string last;    // "<count>h" or "<count>d"; empty: all data
    std::string output;  // -o
    bool noArchive = false;
    ArchiveOptions archive;
    bool localeSeparators = false;  // the CSV in the system's separators
};

// The page's count field takes at most five digits.
constexpr int kMaxCountDigits = 5;

struct LastRange {
    int count;
    int unit;  // download::kUnitHour or kUnitDay
};

std::optional<LastRange> ParseLast(const std::string& text) {
    if (text.size() < 2 || text.size() > kMaxCountDigits + 1) return std::nullopt;
    const char unit = text.back();
    if (unit != 'h' && unit != 'd') return std::nullopt;
    int count = 0;
    const char* end = text.data() + text.size() - 1;
    const auto [p, ec] = std::from_chars(text.data(), end, count);
    if (ec != std::errc() || p != end) return std::nullopt;
    return LastRange{count, unit == 'h' ? download::kUnitHour : download::kUnitDay};
}

enum class OutputType { Automatic, Ovs, Ugd, Csv };

OutputType OutputTypeOf(const std::string& path) {
    if (path.empty()) return OutputType::Automatic;
    const QString suffix = QFileInfo(PathOf(path)).suffix().toLower();
    if (suffix == QStringLiteral("ovs")) return OutputType::Ovs;
    if (suffix == QStringLiteral("ugd")) return OutputType::Ugd;
    return OutputType::Csv;
}


void PrintPath(const QString& path) {
    std::printf("%s\n", QFile::encodeName(path).constData());
    FlushOut();
}

// The tool's side of the download job: the progress bar, where the file goes, and the
// exit status of how the job ended.
class ToolDownload final : public download::DownloadJob::Host {
public:
    ToolDownload(TerminalProgress& progress, OutputType type, QString output, viewer::CsvFormat csvFormat)
        : progress_(progress), type_(type), output_(std::move(output)), csvFormat_(csvFormat) {}

    download::DownloadDisplay& display() override { return progress_; }
    void stateChanged(download::JobState) override {}

    download::SaveTarget saveTarget(int kind) override {
        kind_ = kind;
        mismatch_ = (type_ == OutputType::Ovs && kind == download::kEventFile) ||
                    (type_ == OutputType::Ugd && kind == download::kVoltagePulseFile);
        download::SaveTarget target;
        target.chooser = &noDialog_;
        // A file that cannot go where -o (or the CSV's scratch) says goes under its
        // automatic name instead, once, so the downloaded data are not lost.
        target.automaticFallback = type_ != OutputType::Automatic && !mismatch_;
        if (type_ == OutputType::Csv) {
            if (scratch_.isValid()) {
                target.path = scratch_.filePath(kind == download::kEventFile ? QLatin1String(download::kEventFileName)
                                                                               : QLatin1String(download::kFallbackOvsName));
            } else {
                // No CSV without its data file; the data still go where an automatic file would.
                platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "No temporary folder for the data: %1")).arg(scratch_.errorString()));
                noScratch_ = true;
            }
        } else if (type_ != OutputType::Automatic && !mismatch_) {
            target.path = output_;
        }
        return target;
    }

    void finished(const download::JobOutcome& outcome) override { outcome_ = outcome; }

    // Written once the file that keeps the data is known (a CSV's data file is scratch).
    void archiveInto(archive::LocationArchiver* archiver) { archiver_ = archiver; }

    // The exit status, once the job is at rest; prints the written file's path.
    int exitStatus() {
        using Kind = download::JobOutcome::Kind;
        progress_.finish();
        switch (outcome_.kind) {
        case Kind::Saved: break;
        case Kind::NoLogger: return kExitNoLogger;
        case Kind::Cancelled: return kExitInterrupted;  // only Ctrl+C cancels the tool's download
        case Kind::TransferFailed:
        case Kind::CommunicationError: return kExitCommError;
        case Kind::NoDataArea: platform::showMessage(QString::fromUtf8(download::kNoSavedData)); return kExitFailure;
        case Kind::NoRecordedData:
        case Kind::NotSaved:
        case Kind::NotStarted: return kExitFailure;
        }
        const QString path = outcome_.file.names.path;
        if (mismatch_) {
            platform::showMessage(
                platform::ui(kind_ == download::kEventFile
                                 ? QT_TRANSLATE_NOOP("hxl", "%1 is no name for an event log: the data are saved as %2.")
                                 : QT_TRANSLATE_NOOP("hxl", "%1 is no name for voltage/pulse data: the data are saved as %2."))
                    .arg(output_, path));
            PrintPath(path);
            return archived(kExitRefused, path);
        }
        if (noScratch_) {
            PrintPath(path);
            return archived(kExitFailure, path);
        }
        if (type_ == OutputType::Csv) return writeCsv(path);
        PrintPath(path);
        return archived(outcome_.file.fellBack ? kExitFailure : kExitOk, path);
    }

private:
    int writeCsv(const QString& dataFile) {
        const bool kept = outcome_.file.fellBack;  // the data file went to the data folder, not to scratch
        const viewer::FileCsvResult csv = viewer::exportFileCsv(dataFile, output_, viewer::storedDateOrder(),
                                                                csvFormat_, QString());
        if (csv.status == viewer::FileCsvResult::Written) {
            PrintPath(output_);
            // The archive names the CSV the user has; the scratch file is kept only if
            // the archive does not take the data.
            return archived(kExitOk, output_, kept ? QString() : dataFile);
        }
        platform::showMessage(csv.error);
        if (kept) {
            PrintPath(dataFile);
            return archived(kExitFailure, dataFile);
        }
        // Nothing lost: the data file goes where an automatic one would.
        const QString keep = keepUnderAutomaticName(dataFile);
        // Then only the archive holds the data, under the name they were meant for.
        if (keep.isEmpty()) return archived(kExitFailure, output_);
        platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "The data are saved as %1 instead.")).arg(keep));
        PrintPath(keep);
        return archived(kExitFailure, keep);
    }

    QString keepUnderAutomaticName(const QString& dataFile) {
        QString error;
        const QString keep = download::CopyUnderAutomaticName(dataFile, kind_, platform::dataFileDirectory(), &error);
        if (keep.isEmpty()) platform::showMessage(error);
        return keep;
    }

    // The download into the archive, naming file; when the archive does not take it, a
    // scratch data file is kept first, so that the advice names a file that exists.
    int archived(int status, const QString& file, const QString& scratchData = {}) {
        if (!archiver_) return status;
        QString why;
        if (archiver_->writeCaptured(file, &why)) return status;
        const QString kept = scratchData.isEmpty() ? file : keepUnderAutomaticName(scratchData);
        if (kept.isEmpty())
            platform::showMessage(platform::ui(QT_TRANSLATE_NOOP("hxl", "The download was not archived. %1")).arg(why));
        else
            platform::showMessage(archive::notArchivedText(kept, why, archiver_->location()));
        return status == kExitOk ? kExitNotArchived : status;
    }

    TerminalProgress& progress_;
    const OutputType type_;
    const QString output_;
    const viewer::CsvFormat csvFormat_;
    QTemporaryDir scratch_;  // -o FILE.csv: the data file the CSV is made from, removed after
    download::NoSaveDialog noDialog_;  // the tool has no Save dialog
    int kind_ = download::kVoltagePulseFile;
    bool mismatch_ = false;
    bool noScratch_ = false;
    download::JobOutcome outcome_;
    archive::LocationArchiver* archiver_ = nullptr;
};

int RunDownload(Context& ctx, const DownloadOptions& opts) {
    std::uint32_t range = 0;
    if (!opts.last.empty()) {
        const std::optional<LastRange> last = ParseLast(opts.last);
        const std::optional<std::uint32_t> seconds =
            last ? download::ComputeRangeSeconds(last->count, last->unit) : std::nullopt;
        if (!seconds) {
            platform::showMessage(QString::fromUtf8(download::kInvalidSetting));
            return kExitUsage;
        }
        range = *seconds;
    }

    InterruptWatch interrupts;  // Ctrl+C from here on cancels; the job takes it as soon as it can
    TerminalProgress progress(ProgressShown(ctx.options.quiet));
    ToolDownload tool(progress, OutputTypeOf(opts.output), PathOf(opts.output),
                      viewer::csvFormat(opts.localeSeparators));
    download::DownloadJob job(ctx.session.connection(), tool);
    interrupts.onInterrupt([&job] { job.cancel(); });
    interrupts.inSignalHandler(endArchiveWorkSoon);  // the archive's step holds the main thread
    download::DownloadJob::Request request;
    request.range = range;
    request.dateFormat = settings::readDateFormat();
    // The saved download also goes to the archive, unless switched off for this run or
    // in the program's settings (--archive names one for this run).
    // A stored location that may not be used refuses each download, which is still saved.
    std::optional<archive::LocationArchiver> archiver;
    if (!opts.noArchive && !opts.archive.location.empty()) {
        archiver.emplace(*archiveLocationOf(opts.archive));
    } else if (const archive::ArchiveSettings stored = archive::readArchiveSettings(); !opts.noArchive && stored.enabled) {
        archiver.emplace(stored.resolved(), stored.refusal());
    }
    if (archiver) archiver->deferWrite();
    tool.archiveInto(archiver ? &*archiver : nullptr);
    request.archiver = archiver ? &*archiver : nullptr;
    job.start(request);
    job.waitFinished();
    return tool.exitStatus();
}

}  // namespace

void addDownloadCommand(CLI::App& app, Context& ctx) {
    auto opts = std::make_shared<DownloadOptions>();
    CLI::App* sub = app.add_subcommand(
        "download", helpText(QT_TRANSLATE_NOOP("hxl", "Download the recorded data and save them as the Download page does (automatic file name)")));
    addCommonOptions(*sub, ctx.options);
    sub->add_option("--last", opts->last,
                    helpText(QT_TRANSLATE_NOOP("hxl", "Only the last COUNT hours or days, as \"Select Download\": e.g. 2h or 3d (COUNT up to 99999)")))
        ->check([](const std::string& text) {
            return ParseLast(text) ? std::string()
                                   : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a count and h or d, e.g. 2h or 3d, not '%1'"))
                                         .arg(QString::fromStdString(text))
                                         .toStdString();
        });
    sub->add_option("-o,--output", opts->output,
                    helpText(QT_TRANSLATE_NOOP("hxl", "Save to FILE instead of the automatic name: FILE.ovs for voltage/pulse/moisture data, "
                    "FILE.ugd for an event log, FILE.csv for the viewers' CSV of either, FILE.xlsx for the same as a "
                    "workbook")))
        ->check(kFileName)
        ->check([](const std::string& text) {
            const QString suffix = QFileInfo(PathOf(text)).suffix().toLower();
            return suffix == QStringLiteral("ovs") || suffix == QStringLiteral("ugd") || suffix == QStringLiteral("csv") ||
                           suffix == QStringLiteral("xlsx")
                       ? std::string()
                       : platform::ui(QT_TRANSLATE_NOOP("hxl", "expected a file name ending in .ovs, .ugd, .csv or .xlsx, not '%1'"))
                             .arg(QString::fromStdString(text))
                             .toStdString();
        });
    sub->add_flag("--no-archive", opts->noArchive, helpText(QT_TRANSLATE_NOOP("hxl", "Do not add this download to the archive")));
    addArchiveLocationOption(*sub, opts->archive);
    sub->add_flag("--locale-separators", opts->localeSeparators,
                  helpText(QT_TRANSLATE_NOOP("hxl", "With -o FILE.csv: the system's decimal separator, and \";\" between fields when it is \",\"")));
    sub->callback([&ctx, opts] { ctx.exitCode = RunDownload(ctx, *opts); });
}

}  // namespace cli
