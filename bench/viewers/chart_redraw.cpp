// SPDX-License-Identifier: GPL-3.0-or-later
// Redraw time of the graph viewer, offscreen, as the user waits for it: a zoom or pan
// step, or a cursor move, with its replot and the window's repaint (the events it posts),
// once per step. One line per case, "<case>: median <x> ms p95 <y> ms":
//   zoom-pan 20x16000   20 full files (goal: median 8 ms, p95 16.7 ms)
//   zoom-pan 50x16000   50 full files (goal: median 16.7 ms)
//   zoom-pan 1x1000000  a year's archive series as the archive opens it (goal: median 4 ms)
//   cursor 20x16000     the cursor moved across the plot (goal: median 2 ms)
// Beside each zoom/pan case, "bare <x> ms ratio <r>": the same steps on a plain plot of
// the same data (the plot library's own adaptive sampling, 1-pixel pens) in the same run
// (goal: every ratio at most 1). Then the process's peak memory.
//   chart_redraw [steps]            the measurement (default 400 steps per case)
//   chart_redraw --write <path>     writes one full file (for chart_first_paint)
#include "engine/platform/runtime_dir.h"
#include "sample_files.h"
#include "viewers/chartdesk/chart_window.h"
#include "viewers/core/series_curve.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

std::unique_ptr<chartdesk::ChartWindow> windowWith(const QTemporaryDir& dir, int files) {
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths << dir.filePath(QStringLiteral("full%1.ovs").arg(i));
        if (!writeFullFile(paths.back(), i)) return nullptr;
    }
    auto window = std::make_unique<chartdesk::ChartWindow>();
    window->resize(1280, 800);
    window->show();
    if (window->openFiles(paths) != files) return nullptr;
    QCoreApplication::processEvents();
    window->plot()->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
    return window;
}

// Zoom in to a tenth and back out, panning in between, as a user browsing the data.
void zoomPan(chartdesk::ChartWindow& window, int i) {
    switch (i % 8) {
    case 0: case 1: case 2: window.zoom(0.6); break;
    case 3: case 4: window.pan(0.1); break;
    case 5: case 6: window.zoom(1 / 0.6); break;
    default: window.showAll(); break;
    }
}

// A year at 30 s as the archive hands it over: one series of a million readings.
chartdesk::Curve yearSeries() {
    constexpr int kReadings = 1'000'000;
    archive::SeriesData d;
    d.info.channelName = QStringLiteral("CH-1");
    d.info.unitText = QStringLiteral("V");
    d.times.resize(kReadings);
    d.values.resize(kReadings);
    std::uint32_t noise = 12345u;
    for (int k = 0; k < kReadings; ++k) {
        noise = noise * 1103515245u + 12345u;
        d.times[std::size_t(k)] = 1'772'618'400 + std::int64_t(k) * 30;
        d.values[std::size_t(k)] = 2000.0 * std::sin(double(k) / 3000.0) + double((noise >> 16) % 200);
    }
    return viewer::seriesCurve(std::move(d), QStringLiteral("archive"));
}

std::unique_ptr<chartdesk::ChartWindow> windowWithYear() {
    auto window = std::make_unique<chartdesk::ChartWindow>();
    window->resize(1280, 800);
    window->show();
    window->showCurve(yearSeries());
    if (window->curveCount() != 1) return nullptr;
    QCoreApplication::processEvents();
    window->plot()->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
    return window;
}

// The same curves on a plain plot of the viewer's plot size: one value axis, the library's
// adaptive sampling, 1-pixel pens.
std::unique_ptr<QCustomPlot> barePlotOf(const chartdesk::ChartWindow& window) {
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(window.plot()->size());
    for (int i = 0; i < window.curveCount(); ++i) {
        const chartdesk::Curve& c = window.curve(i);
        QCPGraph* g = plot->addGraph();
        g->setAdaptiveSampling(true);
        g->setPen(QPen(window.curveColour(i), 1));
        QVector<double> keys(c.times.begin(), c.times.end()), values(c.values.begin(), c.values.end());
        g->setData(keys, values, true);
    }
    plot->rescaleAxes();
    plot->show();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
    return plot;
}

// The viewer's zoom and pan steps on the plain plot.
void zoomPanBare(QCustomPlot& plot, const QCPRange& whole, int i) {
    QCPAxis* x = plot.xAxis;
    switch (i % 8) {
    case 0: case 1: case 2: x->scaleRange(0.6, x->range().center()); break;
    case 3: case 4: x->moveRange(x->range().size() * 0.1); break;
    case 5: case 6: x->scaleRange(1 / 0.6, x->range().center()); break;
    default: x->setRange(whole); break;
    }
    plot.replot();
}

// step(i) changes the view; the time until its repaint is done is what counts.
// Returns the median.
double measure(const char* name, int steps, const std::function<void(int)>& step, double bareMedian = -1) {
    std::vector<double> ms;
    ms.reserve(std::size_t(steps));
    for (int i = 0; i < steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step(i);
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    if (bareMedian > 0)
        std::printf("%s: median %.2f ms p95 %.2f ms bare %.2f ms ratio %.2f\n", name, median,
                    ms[ms.size() * 95 / 100], bareMedian, median / bareMedian);
    else
        std::printf("%s: median %.2f ms p95 %.2f ms\n", name, median, ms[ms.size() * 95 / 100]);
    std::fflush(stdout);
    return median;
}

// Times the steps quietly: the median alone.
double medianOf(int steps, const std::function<void(int)>& step) {
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step(i);
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The bare plot's median for the window's curves, then the window's own case beside it.
void zoomPanCase(const QByteArray& name, int steps, chartdesk::ChartWindow& window) {
    double bare = 0;
    {
        auto plot = barePlotOf(window);
        const QCPRange whole = plot->xAxis->range();
        bare = medianOf(steps, [&](int i) { zoomPanBare(*plot, whole, i); });
    }
    QCoreApplication::processEvents();
    measure(name.constData(), steps, [&](int i) { zoomPan(window, i); }, bare);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return writeFullFile(QString::fromLocal8Bit(argv[2]), 0) ? 0 : 1;
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    std::fprintf(stderr, "%d steps per case, platform %s, window 1280x800\n", steps, getenv("QT_QPA_PLATFORM"));

    for (int files : {20, 50}) {
        auto window = windowWith(dir, files);
        if (!window) return 1;
        const QByteArray name = QByteArray("zoom-pan ") + QByteArray::number(files) + "x" + QByteArray::number(kFullFileValues);
        zoomPanCase(name, steps, *window);
        if (files != 20) continue;
        window->showAll();
        QCoreApplication::processEvents();
        QCustomPlot* plot = window->plot();
        const QRect area = plot->axisRect()->rect();
        const QByteArray cursor = "cursor 20x" + QByteArray::number(kFullFileValues);
        // Across the plot a few pixels at a time, as a mouse moves.
        measure(cursor.constData(), steps, [&](int i) {
            window->setCursorTime(plot->xAxis->pixelToCoord(area.left() + (i * 3) % area.width()));
        });
    }
    {
        auto window = windowWithYear();
        if (!window) return 1;
        zoomPanCase("zoom-pan 1x1000000", steps, *window);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory: %ld KiB\n", ru.ru_maxrss);
    return 0;
}
