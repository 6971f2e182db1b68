// SPDX-License-Identifier: GPL-3.0-or-later
// An endless logger with a full memory (16000 readings at 60 s) on a serial line paced at
// 4800 bit/s, collected into an archive after each 1440 new readings (a day), beside a
// full download of the same memory through the download job.
//   collect [runs of each (default 5)]
// Prints the medians: the collection's time (the archive's lookup, the download of the
// last hours, the archive write), the full download's time and their ratio (goal <= 0.15),
// and the collection against the line time of the blocks it must read plus the
// identification (goal <= 1.1). Those blocks are the 1440 readings' 2880 bytes in blocks of
// 1024, each a request frame and a reply frame as the protocol has them. Then one more
// collection traced on the line, exchange by exchange, and the download job of the
// collection's range alone. The logger and the PC read one clock, which the benchmark moves
// a day at a time.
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

#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>
#include <loggerlink/protocol.h>
#include <loggerlink/record.h>
#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kBps = 4800;
constexpr int kNewReadings = 1440;
constexpr std::int64_t kInterval = 60;

double seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

// The bytes on the line for `bytes` of readings fetched in blocks: each block a data block
// request (index, size, retry) and its reply (index and the block), both framed.
std::size_t blockLineBytes(std::size_t bytes) {
    constexpr std::size_t kRequest = loggerlink::kFrameOverhead + 5;
    constexpr std::size_t kReplyOverhead = loggerlink::kFrameOverhead + 2;
    const std::size_t blocks = (bytes + loggerlink::kBlockBytes - 1) / loggerlink::kBlockBytes;
    return bytes + blocks * (kRequest + kReplyOverhead);
}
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

    // One more collection, traced on the line: when the logger took each request (its last
    // byte in, plus its turnaround) and how many bytes its reply had, which the emulator
    // paces at the bit rate; from these, when each request was written and each reply was in.
    struct Seen {
        SteadyClock::time_point at;
        std::uint8_t cmd;
        std::size_t requestBytes;
        std::uint64_t sentBefore;
    };
    std::vector<Seen> seen;
    std::mutex seenLock;
    emu.setRequestObserver([&](const emulator::RequestRecord& r) {
        const auto at = SteadyClock::now();
        const std::uint64_t sent = emu.stats().bytesSent;
        std::lock_guard lock(seenLock);
        seen.push_back({at, r.request.cmd, r.request.payload.size() + loggerlink::kFrameOverhead, sent});
    });
    clock->advance(kNewReadings * kInterval);
    progress("traced collection");
    const auto traceFrom = SteadyClock::now();
    const collect::LoggerReport traced = collect::collectLogger(conn, QStringLiteral("COM3"), request);
    const double tracedTook = seconds(SteadyClock::now() - traceFrom);
    emu.setRequestObserver({});
    const std::uint64_t sentEnd = emu.stats().bytesSent;
    progressDone();
    if (traced.outcome == collect::LoggerReport::Outcome::Failed || traced.newSamples != kNewReadings) return 1;

    // The download job of the collection's range alone.
    std::vector<double> rangeJob;
    for (int r = 0; r < runs; ++r) {
        progress("range alone %d/%d", r + 1, runs);
        FullHost host(files);
        download::DownloadJob job(conn, host);
        download::DownloadJob::Request req;
        req.clock = &pc;
        req.range = traced.plan.rangeSeconds;
        const auto t0 = SteadyClock::now();
        if (!job.start(req)) return 1;
        job.waitFinished();
        rangeJob.push_back(seconds(SteadyClock::now() - t0));
    }
    progressDone();

    const double c = median(collection), f = median(full), ident = median(identification);
    const std::size_t newBytes = kNewReadings * 2;
    const double blocksLine = double(blockLineBytes(newBytes)) * 10.0 / kBps;
    std::printf("endless logger, full memory, %d bit/s, %d new readings at %lld s; medians of %d runs\n", kBps,
                kNewReadings, static_cast<long long>(kInterval), runs);
    std::printf("full download %.2f s (identification %.2f s); collection %.2f s (min %.2f, max %.2f)\n", f, ident, c,
                *std::min_element(collection.begin(), collection.end()),
                *std::max_element(collection.begin(), collection.end()));
    std::printf("collection / full download %.3f (goal <= 0.15)\n", c / f);
    std::printf("collection / (line time of the blocks it must read, %zu bytes of readings in %zu framed bytes, "
                "%.2f s + identification %.2f s) %.3f (goal <= 1.1)\n",
                newBytes, blockLineBytes(newBytes), blocksLine, ident, c / (blocksLine + ident));
    std::printf("the download job of the collection's range (%u h) alone %.2f s\n", traced.plan.rangeSeconds / 3600,
                median(rangeJob));

    const double charS = 10.0 / kBps;
    double lastDone = 0, lineBytes = 0;
    std::printf("traced collection %.3f s (archive write %.3f s), ms from its start:\n", tracedTook,
                traced.archiveSeconds);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const std::uint64_t reply = (k + 1 < seen.size() ? seen[k + 1].sentBefore : sentEnd) - seen[k].sentBefore;
        const double taken = seconds(seen[k].at - traceFrom);
        const double written = taken - double(seen[k].requestBytes) * charS;
        const double in = taken + double(reply) * charS;
        std::printf("  cmd 0x%02x: idle %6.1f, request %2zu B written %7.1f, taken %7.1f, reply %4llu B in %7.1f\n",
                    seen[k].cmd, (written - lastDone) * 1e3, seen[k].requestBytes, written * 1e3, taken * 1e3,
                    static_cast<unsigned long long>(reply), in * 1e3);
        lineBytes += double(seen[k].requestBytes + reply);
        lastDone = in;
    }
    // The idle times are what the measured times between the requests leave over the bytes'
    // line time: the PC's part and the logger's turnaround.
    std::printf("  the exchanges' bytes on the line %.1f ms, idle before and between them %.1f ms, after the last "
                "reply (the checks, the save, the archive write) %.1f ms\n",
                lineBytes * charS * 1e3, (lastDone - lineBytes * charS) * 1e3, (tracedTook - lastDone) * 1e3);
    return 0;
}
