// SPDX-License-Identifier: GPL-3.0-or-later
// An endless logger with a full memory (16000 readings at 60 s) on a serial line paced at
// 4800 bit/s, collected into an archive after each 1440 new readings (a day), beside a
// full download of the same memory through the download job.
//   collect [runs of each (default 5)]
// Prints the medians: the collection's time (settings read, the archive's lookup, the
// download of the last hours, the archive write), the full download's time and their
// ratio (goal <= 0.15), and the collection against the line time of the blocks it must
// read (the 1440 readings' 2880 bytes) plus the identification (goal <= 1.1). The logger
// and the PC read one clock, which the benchmark moves a day at a time.
#include "../progress.h"
#include "../sandbox.h"
#include "support/pc_clock.h"

#include "engine/archive/archiver.h"
#include "engine/collect/collector.h"
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/download/download_job.h"
#include "engine/download/file_chooser.h"
#include "engine/platform/clock.h"
#include "engine/platform/settings.h"
#include "engine/recording/logger_control.h"

#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kBps = 4800;
constexpr int kNewReadings = 1440;
constexpr std::int64_t kInterval = 60;

double seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The full download: the job's front end, with when identification ended.
class FullHost final : public download::DownloadJob::Host {
public:
    explicit FullHost(QString folder) : folder_(std::move(folder)) {}
    download::DownloadDisplay& display() override { return display_; }
    void stateChanged(download::JobState s) override {
        if (s == download::JobState::Transferring) transferFrom = SteadyClock::now();
    }
    download::SaveTarget saveTarget(int) override {
        download::SaveTarget t;
        t.chooser = &chooser_;
        t.directory = folder_;
        return t;
    }
    void finished(const download::JobOutcome& o) override { outcome = o; }
    download::JobOutcome outcome;
    SteadyClock::time_point transferFrom;

private:
    struct Quiet final : download::DownloadDisplay {
        void showHeader(const download::HeaderTexts&) override {}
        void setProgressRange(int, int) override {}
        void setProgress(int p) override { progress("full download: %d/1000", p); }
        void setDataCount(const std::string&) override {}
    };
    QString folder_;
    Quiet display_;
    download::NoSaveDialog chooser_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BenchSandbox box;
    const QString files = box.dir.path() + QStringLiteral("/data");

    auto clock = std::make_shared<emulator::ManualClock>(1'790'000'000);
    PcClockOf pc(clock);
    loggerlink::PortMap map((box.dir.path() + QStringLiteral("/ports")).toStdString());
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.pacing = true;
    emulator::Logger logger(cfg, clock);
    emulator::Prefill p;
    p.recMode = 0;
    p.interval = kInterval;
    p.readings = 16000;
    logger.prefill(p);
    emulator::PtyEmulator emu(std::move(logger));
    if (!emu.start() || !emu.registerAs(map, "COM3")) {
        std::fprintf(stderr, "emulator: %s\n", emu.error().c_str());
        return 1;
    }
    settings::write(settings::kComKind, device::kKindRs232c);
    settings::write(settings::kComportNumber, 3);
    settings::write(settings::kBaudSelect, kBps);
    ZKRCom com(map);
    ZKRUSB usb(map);
    device::Connection conn(com, usb);
    conn.InitialUpdate();

    collect::CollectRequest request;
    request.location = {archive::Location::Kind::SQLite, box.dir.path() + QStringLiteral("/archive.sqlite")};
    request.saveFiles = true;
    request.dataFolder = files;
    request.clock = &pc;

    // Full downloads of the whole memory, archived as `download` archives them.
    std::vector<double> full, identification;
    for (int r = 0; r < runs; ++r) {
        FullHost host(files);
        archive::LocationArchiver archiver(request.location);
        download::DownloadJob job(conn, host);
        download::DownloadJob::Request req;
        req.clock = &pc;
        req.archiver = &archiver;
        const auto t0 = SteadyClock::now();
        if (!job.start(req)) return 1;
        job.waitFinished();
        const auto t1 = SteadyClock::now();
        if (host.outcome.kind != download::JobOutcome::Kind::Saved || !archiver.lastWrite()) {
            std::fprintf(stderr, "full download failed: %s\n", qPrintable(host.outcome.text));
            return 1;
        }
        full.push_back(seconds(t1 - t0));
        identification.push_back(seconds(host.transferFrom - t0));
    }
    progressDone();

    std::vector<double> collection;
    for (int r = 0; r < runs; ++r) {
        clock->advance(kNewReadings * kInterval);
        progress("collection %d/%d", r + 1, runs);
        const auto t0 = SteadyClock::now();
        const collect::LoggerReport report = collect::collectLogger(conn, QStringLiteral("COM3"), request);
        const double took = seconds(SteadyClock::now() - t0);
        if (report.outcome == collect::LoggerReport::Outcome::Failed || report.newSamples != kNewReadings) {
            std::fprintf(stderr, "collection: %s, %lld new\n", qPrintable(report.errors.join(u' ')),
                         static_cast<long long>(report.newSamples));
            return 1;
        }
        collection.push_back(took);
    }
    progressDone();

    // Where a collection's time goes: its settings read, and the download job of its range alone.
    std::vector<double> settingsRead, rangeJob;
    for (int r = 0; r < runs; ++r) {
        progress("parts %d/%d", r + 1, runs);
        auto t0 = SteadyClock::now();
        if (recording::GetSettings(conn, {}, {}).outcome != recording::LinkOutcome::Done) return 1;
        settingsRead.push_back(seconds(SteadyClock::now() - t0));
        FullHost host(files);
        download::DownloadJob job(conn, host);
        download::DownloadJob::Request req;
        req.clock = &pc;
        req.range = 25 * 3600;
        t0 = SteadyClock::now();
        if (!job.start(req)) return 1;
        job.waitFinished();
        rangeJob.push_back(seconds(SteadyClock::now() - t0));
    }
    progressDone();

    const double c = median(collection), f = median(full), ident = median(identification);
    const double blocksLine = kNewReadings * 2 * 10.0 / kBps;
    std::printf("endless logger, full memory, %d bit/s, %d new readings at %lld s; medians of %d runs\n", kBps,
                kNewReadings, static_cast<long long>(kInterval), runs);
    std::printf("full download %.2f s (identification %.2f s); collection %.2f s (min %.2f, max %.2f)\n", f, ident, c,
                *std::min_element(collection.begin(), collection.end()),
                *std::max_element(collection.begin(), collection.end()));
    std::printf("of which: the settings read %.2f s, the download job of the last 25 h alone %.2f s\n",
                median(settingsRead), median(rangeJob));
    std::printf("collection / full download %.3f (goal <= 0.15)\n", c / f);
    std::printf("collection / (line time of the %d bytes it must read %.2f s + identification %.2f s) %.3f (goal <= 1.1)\n",
                kNewReadings * 2, blocksLine, ident, c / (blocksLine + ident));
    return 0;
}
