// SPDX-License-Identifier: GPL-3.0-or-later
// A lab's scale: N emulated loggers collected at once by N `hxl30-cli collect` processes
// into one PostgreSQL archive (a throw-away server the benchmark starts), twice, with new
// readings in between; for N = 1, 10 and 50, each into a database of its own.
//   collect_many [seconds between the two rounds (default 25)]
// Checks that every series is exact (each reading once, none missing, the logger's own
// values) and that no collection failed; prints per N the median and p95 of the archive
// write (the download captured and written, as the tool reports it in archiveWriteMs)
// over both rounds. Goal: p95 at most 200 ms with 50 writers. The loggers run on the
// wall clock, which is also the PC's clock of the tool's processes.
#include "../progress.h"
#include "../sandbox.h"

#include "engine/archive/archive_store.h"
#include "engine/device/comm_state.h"
#include "engine/platform/settings.h"
#include "support/pg_cluster.h"

#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLoggers = 50;
constexpr std::uint16_t kInterval = 10;
constexpr std::uint32_t kReadings = 3000;

QString unitName(int i) { return QStringLiteral("U%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const std::size_t k = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
    return v[k];
}

// One round: collect each of the first n loggers by a process of its own, all at once.
// The archive write's milliseconds of each, or nothing when one failed.
std::optional<std::vector<double>> round(int n, const QString& uri) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(HXL_CLI_PATH), {QStringLiteral("collect"), QStringLiteral("--port"),
                                                QStringLiteral("COM%1").arg(i + 1), QStringLiteral("--archive"), uri,
                                                QStringLiteral("--no-files"), QStringLiteral("--json")});
        procs.push_back(std::move(p));
    }
    std::vector<double> writes;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        QProcess& p = *procs[i];
        if (!p.waitForFinished(300000)) p.kill();
        p.waitForFinished();
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || o.value(QStringLiteral("outcome")) != QStringLiteral("ok")) {
            std::fprintf(stderr, "COM%d: status %d: %s %s\n", i + 1, p.exitCode(),
                         qPrintable(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                         p.readAllStandardError().constData());
            ok = false;
            continue;
        }
        writes.push_back(o.value(QStringLiteral("archiveWriteMs")).toDouble());
    }
    if (!ok) return std::nullopt;
    return writes;
}

// Every series of the first n loggers: one each, on its grid without a gap, holding the
// logger's readings as the logger holds them.
bool exact(int n, const QString& uri, std::vector<std::unique_ptr<emulator::PtyEmulator>>& emus) {
    archive::ArchiveStore store({archive::Location::Kind::PostgreSQL, uri});
    QString error;
    const auto series = store.open(&error) ? store.listSeries(&error) : std::nullopt;
    if (!series) {
        std::fprintf(stderr, "archive: %s\n", qPrintable(error));
        return false;
    }
    bool ok = int(series->size()) == n;
    if (!ok) std::fprintf(stderr, "%zu series for %d loggers\n", series->size(), n);
    for (const archive::SeriesInfo& s : *series) {
        const int i = s.unit.mid(1).toInt() - 1;
        const auto data = store.readSeries(s.id, &error);
        const std::vector<std::int16_t> held = emus[i]->withLogger([](emulator::Logger& l) { return l.readings(); });
        const bool noGap = s.samples == (s.last - s.first) / kInterval + 1;
        const bool same = data && data->raw.size() <= held.size() && data->raw.size() > kReadings &&
                          std::equal(data->raw.begin(), data->raw.end(), held.begin());
        if (!noGap || !same || s.disagreements != 0) {
            std::fprintf(stderr, "%s: %lld samples from %lld to %lld, %lld disagreeing, logger holds %zu\n",
                         qPrintable(s.unit), static_cast<long long>(s.samples), static_cast<long long>(s.first),
                         static_cast<long long>(s.last), static_cast<long long>(s.disagreements), held.size());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pause = argc > 1 ? std::max(0, std::atoi(argv[1])) : 25;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BenchSandbox box;  // the tool's processes inherit its folders
    qputenv("XDG_STATE_HOME", (box.dir.path() + QStringLiteral("/state")).toUtf8());
    settings::write(settings::kComKind, device::kKindRs232c);

    PgCluster pg;
    QString error;
    progress("starting the PostgreSQL server");
    if (!pg.start(&error, 2 * kLoggers + 20)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    loggerlink::PortMap map = loggerlink::PortMap::fromEnvironment();
    std::vector<std::unique_ptr<emulator::PtyEmulator>> emus;
    for (int i = 0; i < kLoggers; ++i) {
        emulator::Logger logger(emulator::LoggerConfig::hxl30m());
        emulator::Prefill p;
        p.interval = kInterval;
        p.readings = kReadings;
        p.group = "LAB";
        p.unit = unitName(i).toStdString();
        logger.prefill(p);
        emus.push_back(std::make_unique<emulator::PtyEmulator>(std::move(logger)));
        if (!emus.back()->start() || !emus.back()->registerAs(map, "COM" + std::to_string(i + 1))) {
            std::fprintf(stderr, "emulator: %s\n", emus.back()->error().c_str());
            return 1;
        }
    }

    std::printf("%d emulated loggers (endless, %u readings at %u s), hxl30-cli collect per logger into one "
                "PostgreSQL archive, two rounds %d s apart\n",
                kLoggers, kReadings, kInterval, pause);
    bool allOk = true;
    for (const int n : {1, 10, 50}) {
        const QString db = QStringLiteral("writers%1").arg(n);
        if (!pg.createDatabase(db, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const QString uri = pg.uri(db);
        std::vector<double> writes;
        for (int r = 0; r < 2; ++r) {
            if (r > 0) QThread::sleep(pause);  // new readings in between
            progress("%d writers: round %d", n, r + 1);
            const auto w = round(n, uri);
            if (!w) return 1;
            writes.insert(writes.end(), w->begin(), w->end());
        }
        progressDone();
        const bool ok = exact(n, uri, emus);
        allOk = allOk && ok;
        std::printf("%2d writers: archive write median %.0f ms, p95 %.0f ms, max %.0f ms (%zu writes)%s; "
                    "every series exact: %s\n",
                    n, quantile(writes, 0.5), quantile(writes, 0.95), *std::max_element(writes.begin(), writes.end()),
                    writes.size(), n == 50 ? " (goal: p95 <= 200 ms)" : "", ok ? "yes" : "NO");
    }
    emus.clear();
    return allOk ? 0 : 1;
}
