// SPDX-License-Identifier: GPL-3.0-or-later
// A year's archive series (525,600 readings a minute apart, with a few gaps and a few
// hundred excursions): its statistics and excursions (goal 50 ms), and its whole report
// as a PDF, offscreen (goal 1 s). "<case>: median <x> ms (runs ...)" over N runs
// (default 5).
//   report_bench [N]
#include "engine/platform/runtime_dir.h"
#include "viewers/core/curve_statistics.h"
#include "viewers/core/report_content.h"
#include "viewers/report/report_pdf.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Builds the readings in memory, the same on each call. The times and values grow together, one
// pair per pass, until there are 525,600.
viewer::ReportCurve yearSeries() {
    viewer::ReportCurve r;
    chartdesk::Curve& c = r.curve;
    c.name = QStringLiteral("BENCH / YEAR");
    c.path = QStringLiteral("archive series 1");
    c.unit = QStringLiteral("V");
    c.decimals = 3;
    // Matches the 60 seconds between neighbouring times below, so only the skipped minutes stand
    // out as gaps.
    c.interval = 60;
    c.limits = {4.5, 0.5};
    r.group = QStringLiteral("BENCH");
    r.unit = QStringLiteral("YEAR");
    r.model = QStringLiteral("0x50F0");
    const double t0 = 1'798'761'600;  // 2027-01-01
    std::size_t k = 0;
    for (std::size_t i = 0; c.times.size() < 525'600; ++i, ++k) {
        // i counts readings and k counts minutes, so a jump in k leaves a hole in time without
        // losing a reading. It happens at i = 50,000, 150,000 and so on to 450,000, five times:
        // reading 49,999 is at minute 49,999 and the next at minute 50,030.
        if (i % 100'000 == 50'000) k += 30;  // a few gaps of half an hour
        c.times.push_back(t0 + 60.0 * double(k));
        // A daily swing that crosses the limits now and then, with a little noise.
        const double day = std::sin(double(k) * 2 * M_PI / 1440);
        const double week = std::sin(double(k) * 2 * M_PI / (1440 * 7));
        // The daily swing alone peaks near 2.5 + 1.6 = 4.1, inside the limits. Only near the
        // weekly extremes does the sum reach about 4.7 or 0.3 and pass 4.5 or 0.5. Rounding to
        // thousandths fits the three decimals set above.
        c.values.push_back(std::round((2.5 + 1.6 * day + 0.6 * week + 0.01 * double(k % 7)) * 1000) / 1000);
    }
    r.sources.push_back({QStringLiteral("download 1: /data/year.ovs"), QString(64, u'a'), {}});
    return r;
}

// Takes its own copy to sort, so the runs print from fastest to slowest, not in the order they
// ran. An even count gives the upper of the two middle values; the list must not be empty.
void printMedian(const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms (runs", name, ms[ms.size() / 2]);
    for (const double m : ms) std::printf(" %.1f", m);
    std::printf(")\n");
    std::fflush(stdout);
}

double timed(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0, which is raised to 1, so the medians have at least one
    // run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Qt reads this when the application object is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ensureRuntimeDirectory();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    viewer::Report base;
    base.curves.push_back(yearSeries());
    base.made = QDateTime::currentDateTime();
    base.version = QStringLiteral("bench");

    std::vector<double> stats, pdf;
    std::size_t excursions = 0;
    for (int i = 0; i < runs; ++i) {
        // The copy is made outside the timed call, and each run starts from a report not yet
        // analysed.
        viewer::Report r = base;
        stats.push_back(timed([&] { viewer::analyse(r); }));
        excursions = r.curves[0].excursions.excursions.size();
    }
    std::fprintf(stderr, "%zu readings, %zu excursions, %zu gaps\n", base.curves[0].curve.values.size(), excursions,
                 [&] {
                     viewer::Report r = base;
                     viewer::analyse(r);
                     return r.curves[0].stats.gaps.size();
                 }());
    const QString out = dir.filePath(QStringLiteral("year.pdf"));
    for (int i = 0; i < runs; ++i) {
        viewer::Report r = base;
        // Analysis is timed again here, so this figure covers the whole path from readings to
        // file.
        pdf.push_back(timed([&] {
            viewer::analyse(r);
            const QString error = report::writeReportPdf(r, out, {QPageSize::A4, 2, QStringLiteral("report_bench")});
            if (!error.isEmpty()) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        }));
    }
    printMedian("stats+excursions 525600", stats);
    printMedian("pdf report 525600", pdf);
    std::fprintf(stderr, "PDF of %lld bytes\n", QFileInfo(out).size());
    // Must come before the return, when the temporary directory is deleted along with the PDF.
    if (const char* keep = std::getenv("HXL_BENCH_KEEP_PDF")) QFile::copy(out, QString::fromLocal8Bit(keep));
    return 0;
}
