// download: the Download page's download with the same engine calls: the range of "All
// Data" or "Select Download", identification, the worker, its outcome and the save. The
// file gets the program's automatic name, or the path of -o; -o FILE.csv saves the
// viewers' CSV of the data instead. Ctrl+C cancels as "Cancel Downloading" does.
#include "cli/commands/commands.h"
#include "cli/interrupt_watch.h"
#include "cli/terminal_progress.h"

#include "engine/device/connection.h"
#include "engine/download/data_file_names.h"
#include "engine/download/download_link.h"
#include "engine/download/download_outcome.h"
#include "engine/download/download_procedure.h"
#include "engine/download/download_range.h"
#include "engine/download/download_texts.h"
#include "engine/download/downloaded_data.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"
#include "viewers/core/file_csv.h"
#include "viewers/core/local_time.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>

namespace cli {
namespace {

struct DownloadOptions {
    std::string last;    // "<count>h" or "<count>d"; empty: all data
    std::string output;  // -o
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
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QStringLiteral("ovs")) return OutputType::Ovs;
    if (suffix == QStringLiteral("ugd")) return OutputType::Ugd;
    return OutputType::Csv;
}

// The worker's outcome, taken on the main thread; the loop ends with it.
class OutcomeTarget : public QObject, public device::MessageTarget {
public:
    explicit OutcomeTarget(QEventLoop& loop) : loop_(loop) {}
    QObject* messageContext() override { return this; }
    void onDeviceMessage(device::DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) override {
        const std::optional<download::WorkerOutcome> o = download::WorkerOutcomeOf(message);
        if (!o || outcome) return;
        outcome = o;
        this->wParam = wParam;
        this->lParam = lParam;
        loop_.quit();
    }
    std::optional<download::WorkerOutcome> outcome;
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;

private:
    QEventLoop& loop_;
};

// The Save dialog the engine offers after a failed write has no terminal form: a file
// that could not go where -o said goes under its automatic name instead, once, so the
// downloaded data are not lost. Without -o there is nowhere else to try.
class FallbackChooser : public download::FileChooser {
public:
    explicit FallbackChooser(bool offer) : offer_(offer) {}
    std::optional<QString> askSavePath(const QString&, const QString& extension, const QString&, bool) override {
        if (!offer_ || used_) return std::nullopt;
        used_ = true;
        const QString dir = platform::dataFileDirectory();
        int counter = 0;
        const QString path = extension.compare(QLatin1String(download::kUgdExtension), Qt::CaseInsensitive) == 0
                                 ? download::FreePathFor(dir, QLatin1String(download::kEventFileName))
                                 : download::NextUntitledPath(dir, counter);
        platform::showMessage(QStringLiteral("The data are saved as %1 instead.").arg(path));
        return path;
    }
    bool used() const { return used_; }

private:
    bool offer_;
    bool used_ = false;
};

const char* KindName(int kind) { return kind == download::kEventFile ? "an event log" : "voltage/pulse data"; }

void PrintPath(const QString& path) {
    std::printf("%s\n", QFile::encodeName(path).constData());
    std::fflush(stdout);
}

// The save of a complete download, after the done message. Returns the exit status.
int SaveDownload(device::Connection& conn, bool usb, const download::DownloadState& state, OutputType type,
                 const QString& output) {
    const int kind = download::DownloadedFileKind(conn, usb);
    const bool mismatch = (type == OutputType::Ovs && kind == download::kEventFile) ||
                          (type == OutputType::Ugd && kind == download::kVoltagePulseFile);
    const bool automatic = type == OutputType::Automatic || mismatch;
    const download::DoneCheck check = download::CheckDownloadDone(conn, usb, automatic);
    if (check != download::DoneCheck::Complete) {
        download::EndDownloadLibrary(conn, usb);
        if (check == download::DoneCheck::CommunicationError) return kExitCommError;
        platform::showMessage(QString::fromUtf8(download::kNoSavedData));
        return kExitFailure;
    }

    QTemporaryDir scratch;  // -o FILE.csv: the data file the CSV is made from, removed after
    download::SaveTarget target;
    FallbackChooser chooser(type != OutputType::Automatic && !mismatch);  // -o, and scratch for a CSV
    target.chooser = &chooser;
    target.eventBaseTime = state.eventBaseTime();
    if (type == OutputType::Csv) {
        if (!scratch.isValid()) {
            platform::showMessage(QStringLiteral("No temporary folder for the data: %1").arg(scratch.errorString()));
            download::EndDownloadLibrary(conn, usb, false);
            return kExitFailure;
        }
        target.path = scratch.filePath(kind == download::kEventFile ? QLatin1String(download::kEventFileName)
                                                                      : QLatin1String(download::kFallbackOvsName));
    } else if (!automatic) {
        target.path = output;
    }
    download::ChannelRecord channel;
    const download::SavedFile file = download::SaveDownloadedData(conn, usb, channel, target);
    download::EndDownloadLibrary(conn, usb, true);
    if (!file.saved) return kExitFailure;

    if (mismatch) {
        platform::showMessage(QStringLiteral("%1 is no name for %2: the data are saved as %3.")
                                  .arg(output, QLatin1String(KindName(kind)), file.names.path));
        PrintPath(file.names.path);
        return kExitRefused;
    }
    if (type == OutputType::Csv) {
        const bool kept = chooser.used();  // the data file went beside the program, not to scratch
        const viewer::FileCsvResult csv = viewer::exportFileCsv(file.names.path, output, viewer::storedDateOrder(),
                                                                viewer::csvFormat(false), QString());
        if (csv.status != viewer::FileCsvResult::Written) {
            platform::showMessage(csv.error);
            if (!kept) {
                // Nothing lost: the data file goes where an automatic one would.
                int counter = 0;
                const QString dir = platform::dataFileDirectory();
                const QString keep = kind == download::kEventFile
                                         ? download::FreePathFor(dir, QLatin1String(download::kEventFileName))
                                         : download::NextUntitledPath(dir, counter);
                if (QFile::copy(file.names.path, keep))
                    platform::showMessage(QStringLiteral("The data are saved as %1 instead.").arg(keep));
            }
            return kExitFailure;
        }
        PrintPath(output);
        return kExitOk;
    }
    PrintPath(file.names.path);
    return chooser.used() ? kExitFailure : kExitOk;
}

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
    const OutputType type = OutputTypeOf(opts.output);
    const QString output = QString::fromStdString(opts.output);

    InterruptWatch interrupts;  // Ctrl+C from here on cancels; the loop below reacts to it
    device::Connection& conn = ctx.session.connection();
    const bool usb = conn.connectionKind() == device::kKindUsb;
    if (!download::IdentifyForDownload(conn, usb)) return kExitNoLogger;

    QEventLoop loop;
    OutcomeTarget target(loop);
    TerminalProgress progress(ProgressShown(ctx.options.quiet));
    auto state = std::make_shared<download::DownloadState>();
    const device::DeviceCommandBlock block{&target, device::kCmdDownload, range};
    const int dateFormat = settings::readDateFormat();
    const platform::Clock& clock = platform::systemClock();
    const bool started =
        usb ? conn.StartUsbDownload(block, download::MakeUsbDownloadStep(conn.usb(), progress, dateFormat, clock, state))
            : conn.StartSerialDownload(block,
                                       download::MakeSerialDownloadStep(conn.serial(), progress, dateFormat, clock, state));
    if (!started) return kExitFailure;
    // A Ctrl+C during the identification is in the pipe already: it cancels at once.
    interrupts.onInterrupt([&conn] { conn.CancelDownload(); });
    loop.exec();
    progress.finish();

    switch (target.outcome->kind) {
    case download::WorkerOutcome::Cancelled:
        download::ShowDownloadCancelled();
        download::EndDownloadLibrary(conn, usb);
        return kExitCancelled;
    case download::WorkerOutcome::Failed:
        download::ShowDownloadFailed(target.lParam);
        download::EndDownloadLibrary(conn, usb);
        return target.lParam == 1 ? kExitFailure : kExitCommError;
    case download::WorkerOutcome::Done: break;
    }
    if (target.wParam != device::kCmdDownload) return kExitFailure;
    return SaveDownload(conn, usb, *state, type, output);
}

}  // namespace

void addDownloadCommand(CLI::App& app, Context& ctx) {
    auto opts = std::make_shared<DownloadOptions>();
    CLI::App* sub = app.add_subcommand(
        "download", "Download the recorded data and save them as the Download page does (automatic file name)");
    addCommonOptions(*sub, ctx.options);
    sub->add_option("--last", opts->last,
                    "Only the last COUNT hours or days, as \"Select Download\": e.g. 2h or 3d (COUNT up to 99999)")
        ->check([](const std::string& text) {
            return ParseLast(text) ? std::string() : "expected a count and h or d, e.g. 2h or 3d, not '" + text + "'";
        });
    sub->add_option("-o,--output", opts->output,
                    "Save to FILE instead of the automatic name: FILE.ovs for voltage/pulse/moisture data, "
                    "FILE.ugd for an event log, FILE.csv for the viewers' CSV of either")
        ->check([](const std::string& text) {
            const QString suffix = QFileInfo(QString::fromStdString(text)).suffix().toLower();
            return suffix == QStringLiteral("ovs") || suffix == QStringLiteral("ugd") || suffix == QStringLiteral("csv")
                       ? std::string()
                       : "expected a file name ending in .ovs, .ugd or .csv, not '" + text + "'";
        });
    sub->callback([&ctx, opts] { ctx.exitCode = RunDownload(ctx, *opts); });
}

}  // namespace cli
