// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's costs, as "<case>: <x> ms" lines (medians), on SQLite and on a local
// PostgreSQL 15 server started for the run in a temporary folder (as nobody under root):
//   archive full download (new)      a full memory (16000 readings) into a new series
//   archive full download (overlap)  a full memory 1000 readings after the last one
//   list 10000 downloads             the whole listing the tool prints
//   open 1000000 readings to paint   a year at 30 s read, made a curve, first painted
// Goals: 50 ms, 50 ms, 100 ms, 1000 ms. Progress goes to stderr.
//   archive_bench [--runs N] [--sqlite-only]
#include "archive_samples.h"
#include "support/pg_cluster.h"

#include "engine/archive/archive_store.h"
#include "engine/platform/runtime_dir.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/core/series_curve.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void check(bool ok, const QString& error) {
    if (ok) return;
    std::fprintf(stderr, "archive_bench: %s\n", error.toUtf8().constData());
    std::exit(1);
}

class PaintWait : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
            loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }
    // A paint delivered before the loop runs would leave it waiting for ever.
    bool painted = false;
    QEventLoop loop;
};

void runCases(const char* name, const archive::Location& location, int runs) {
    QString error;
    std::fprintf(stderr, "%s: filling the archive...\n", name);
    // Archiving: each download opens the archive as the download job does.
    std::vector<double> fresh;
    std::vector<double> overlap;
    const std::int64_t spread = 100'000;  // readings between the recordings of the runs
    for (int r = 0; r < runs; ++r) {
        const std::int64_t start = archive_samples::kStart + std::int64_t(r + 1) * spread * archive_samples::kInterval;
        const archive::ArchivedDownload a = archive_samples::sampled(0, 16000, 0, true, start);
        const archive::ArchivedDownload b = archive_samples::sampled(1000, 16000, 1, true, start);
        fresh.push_back(timed([&] {
            archive::ArchiveStore s(location);
            check(s.open(&error) && s.write(a, &error), error);
        }));
        overlap.push_back(timed([&] {
            archive::ArchiveStore s(location);
            check(s.open(&error) && s.write(b, &error), error);
        }));
    }
    std::printf("%s archive full download (new): %.1f ms\n", name, median(fresh));
    std::printf("%s archive full download (overlap): %.1f ms\n", name, median(overlap));

    // 10000 downloads: small ones over 100 loggers' series, in one connection to be quick.
    {
        archive::ArchiveStore s(location);
        check(s.open(&error), error);
        for (int i = 0; i < 10000 - 2 * runs; ++i) {
            archive::ArchivedDownload d = archive_samples::sampled(i / 100 * 10, 10, 0);
            d.unit = QStringLiteral("U%1").arg(i % 100);
            check(bool(s.write(d, &error)), error);
        }
    }
    std::vector<double> listing;
    std::size_t count = 0;
    for (int r = 0; r < runs; ++r) {
        listing.push_back(timed([&] {
            archive::ArchiveStore s(location);
            check(s.open(&error), error);
            const std::optional<archive::Listing> l = s.list(&error);
            check(bool(l), error);
            count = l->downloads.size();
        }));
    }
    std::printf("%s list %zu downloads: %.1f ms\n", name, count, median(listing));

    // A year at 30 s: 63 full downloads of one recording, one after the other.
    std::int64_t yearSeries = 0;
    {
        archive::ArchiveStore s(location);
        check(s.open(&error), error);
        for (int k = 0; k * 16000 < 1'000'000; ++k) {
            const std::size_t n = std::min<std::size_t>(16000, std::size_t(1'000'000 - k * 16000));
            archive::ArchivedDownload d =
                archive_samples::sampled(std::int64_t(k) * 16000, n, 0, true, archive_samples::kStart, 30);
            d.unit = QStringLiteral("Year");
            const std::optional<archive::WriteResult> w = s.write(d, &error);
            check(bool(w), error);
            yearSeries = w->seriesId;
        }
    }
    std::vector<double> paint;
    for (int r = 0; r < runs; ++r) {
        chartdesk::ChartWindow window;
        window.resize(600, 563);
        PaintWait wait;
        window.plot()->installEventFilter(&wait);
        std::size_t points = 0;
        paint.push_back(timed([&] {
            archive::ArchiveStore s(location);
            check(s.open(&error), error);
            std::optional<archive::SeriesData> d = s.readSeries(yearSeries, &error);
            check(bool(d), error);
            points = d->times.size();
            window.showCurve(viewer::seriesCurve(std::move(*d), QStringLiteral("archive")));
            window.show();
            if (!wait.painted) wait.loop.exec();
        }));
        if (points != 1'000'000) check(false, QStringLiteral("the year's series holds %1 readings").arg(points));
    }
    std::printf("%s open 1000000 readings to paint: %.1f ms\n", name, median(paint));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool sqliteOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--sqlite-only")) sqliteOnly = true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ensureRuntimeDirectory();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    runCases("sqlite", {archive::Location::Kind::SQLite, dir.filePath(QStringLiteral("archive.sqlite"))}, runs);
    if (sqliteOnly) return 0;
    PgCluster pg;
    QString error;
    std::fprintf(stderr, "starting a PostgreSQL server...\n");
    check(pg.start(&error), error);
    runCases("postgresql", archive::parseLocation(pg.uri()), runs);
    return 0;
}
