// SPDX-License-Identifier: GPL-3.0-or-later
// Full-memory download through the download job (identification, the procedure on the
// download worker, the checks and the saved file) against the emulator, beside the same
// download through the libraries alone.
//   procedure_download [repeats of the unpaced USB runs (default 10)]
// Serial, paced at 19200 and 4800 bit/s: both as a ratio to the payload's own time on the
// line (32000 x 10 / bit rate); the procedure's goal is 1.05 at most.
// USB, unpaced: the procedure's time as a ratio to the fixed waits first specified (the
// worker's 100 ms and 10 ms before each of the 32 blocks); the goal is 1.2 at most. The
// look at the cancel event before a block no longer waits (download_procedure.h).
// The job's time runs from the worker's start to the job's end on this thread: header,
// preparation, header texts, the blocks, the report, the checks and the file. The
// identification before it is printed apart (its median over all runs).
#include "../link/library_download.h"

#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/download/download_job.h"
#include "engine/platform/messages.h"
#include "engine/platform/settings.h"

#include <cfileovs/ovs_file.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

using namespace bench;

constexpr double kWorkerWait = 0.100;
constexpr double kBlockWait = 0.010;

// Shows the progress of a long run on stderr, from the worker thread.
class ProgressDisplay : public download::DownloadDisplay {
public:
    explicit ProgressDisplay(const char* what) : what_(what) {}
    void showHeader(const download::HeaderTexts&) override {}
    void setProgressRange(int, int) override {}
    void setProgress(int position) override {
        if (what_) progress("%s: %d/1000", what_, position);
    }
    void setDataCount(const std::string&) override {}

private:
    const char* what_;
};

// The job's front end: files into a scratch folder, the outcome and when it came.
class BenchHost : public download::DownloadJob::Host {
public:
    BenchHost(const char* what, QString folder) : display_(what), folder_(std::move(folder)) {}
    download::DownloadDisplay& display() override { return display_; }
    void stateChanged(download::JobState state) override {
        if (state == download::JobState::Transferring) transferFrom = SteadyClock::now();
    }
    download::SaveTarget saveTarget(int) override {
        download::SaveTarget target;
        target.chooser = &chooser_;
        target.directory = folder_;
        return target;
    }
    void finished(const download::JobOutcome& o) override {
        outcome = o;
        at = SteadyClock::now();
    }
    download::JobOutcome outcome;
    SteadyClock::time_point transferFrom, at;

private:
    ProgressDisplay display_;
    QString folder_;
    download::NoSaveDialog chooser_;
};

// The settings store and the data folder of the job's runs, out of the user's way.
struct Sandbox {
    Sandbox() {
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (dir.path() + QStringLiteral("/runtime")).toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        platform::setMessageService(&messages);
    }
    ~Sandbox() { platform::setMessageService(nullptr); }
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
};

// Seconds from the worker's start to the job's end with the file saved, the figure the
// goals are set for; the identification before it is added to `identified`. Nothing when
// the job did not end so. The logger's map names it COM3 (or USB), as the settings say.
std::vector<double> identified;

std::optional<double> procedureDownload(EmulatedLogger& logger, bool usbLink, int bps, const char* what = nullptr) {
    Sandbox box;
    settings::write(settings::kComKind, usbLink ? device::kKindUsb : device::kKindRs232c);
    settings::write(settings::kComportNumber, 3);
    settings::write(settings::kBaudSelect, bps);
    ZKRCom com(*logger.map);
    ZKRUSB usb(*logger.map);
    device::Connection conn(com, usb);
    conn.InitialUpdate();
    BenchHost host(what, box.dir.path() + QStringLiteral("/files"));
    download::DownloadJob job(conn, host);

    const auto t0 = SteadyClock::now();
    if (!job.start({})) return std::nullopt;
    job.waitFinished();
    const double took = seconds(host.at - host.transferFrom);
    identified.push_back(seconds(host.transferFrom - t0));
    const std::uint32_t values = host.outcome.kind == download::JobOutcome::Kind::Saved
                                     ? cfileovs::readOvsFile(host.outcome.file.names.path.toStdString()).file->values.size()
                                     : 0;
    if (values * 2 != kMemory) {
        std::fprintf(stderr, "job download: outcome %d, %u values\n", static_cast<int>(host.outcome.kind), values);
        return std::nullopt;
    }
    return took;
}

void serial(int bps) {
    char what[48];
    std::snprintf(what, sizeof what, "libraries %d bit/s", bps);
    std::optional<double> library;
    {
        EmulatedLogger logger(false, true, "COM3");
        library = serialLibraryDownload(logger, bps, what);
    }
    std::snprintf(what, sizeof what, "procedure %d bit/s", bps);
    std::optional<double> procedure;
    {
        EmulatedLogger logger(false, true, "COM3");
        procedure = procedureDownload(logger, false, bps, what);
    }
    progressDone();
    if (!library || !procedure) std::exit(1);
    const double line = kMemory * 10.0 / bps;
    std::printf("serial %5d bit/s: payload on the line %.2f s; libraries %.2f s, ratio %.3f; "
                "download job %.2f s, ratio %.3f (goal <= 1.05)\n",
                bps, line, *library, *library / line, *procedure, *procedure / line);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void usb(int repeats) {
    EmulatedLogger logger(true, false, "USB");
    std::vector<double> library, procedure;
    {
        ZKRUSB u(*logger.map);
        for (int r = 0; r < repeats; ++r) {
            progress("libraries USB: run %d/%d", r + 1, repeats);
            const std::optional<double> took = usbLibraryDownload(u);
            if (!took) std::exit(1);
            library.push_back(*took);
        }
    }
    for (int r = 0; r < repeats; ++r) {
        progress("procedure USB: run %d/%d", r + 1, repeats);
        const std::optional<double> took = procedureDownload(logger, true, 19200);
        if (!took) std::exit(1);
        procedure.push_back(*took);
    }
    progressDone();
    const double waits = kWorkerWait + kBlockWait * kMemoryBlocks;
    const double p = median(procedure);
    std::printf("USB unpaced, median of %d: libraries %.2f ms; download job %.1f ms "
                "(min %.1f, max %.1f), ratio %.3f to the %.0f ms of waits first specified (goal <= 1.2)\n",
                repeats, median(library) * 1e3, p * 1e3, *std::min_element(procedure.begin(), procedure.end()) * 1e3,
                *std::max_element(procedure.begin(), procedure.end()) * 1e3, p / waits, waits * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is known
    usb(repeats);
    serial(19200);
    serial(4800);
    std::printf("identification before the worker's start: median %.1f ms of %zu runs\n", median(identified) * 1e3,
                identified.size());
    return 0;
}
