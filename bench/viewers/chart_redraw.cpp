// SPDX-License-Identifier: GPL-3.0-or-later
// Redraw time of the graph viewer with 20 full files, offscreen: the median and the 95th
// percentile of a zoom or pan step with its immediate replot (goal: one frame at 60 Hz,
// 16.7 ms), and the process's peak memory.
//   chart_redraw [steps]            the measurement
//   chart_redraw --write <path>     writes one full file (for chart_first_paint)
#include "engine/platform/runtime_dir.h"
#include "sample_files.h"
#include "viewers/chartdesk/chart_window.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return writeFullFile(QString::fromLocal8Bit(argv[2]), 0) ? 0 : 1;
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    platform::ensureRuntimeDirectory();
    QApplication qapp(argc, argv);

    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files << dir.filePath(QStringLiteral("full%1.ovs").arg(i));
        if (!writeFullFile(files.back(), i)) return 1;
    }
    chartdesk::ChartWindow window;
    window.resize(1280, 800);
    window.show();
    if (window.openFiles(files) != 20) return 1;
    QCoreApplication::processEvents();
    QCustomPlot* plot = window.plot();
    plot->replot(QCustomPlot::rpImmediateRefresh);

    // Zoom in to a tenth and back out, panning in between, as a user browsing the data.
    std::vector<double> ms;
    ms.reserve(std::size_t(steps));
    for (int i = 0; i < steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        switch (i % 8) {
        case 0: case 1: case 2: window.zoom(0.6); break;
        case 3: case 4: window.pan(0.1); break;
        case 5: case 6: window.zoom(1 / 0.6); break;
        default: window.showAll(); break;
        }
        plot->replot(QCustomPlot::rpImmediateRefresh);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("20 files of %u values, %d steps (platform %s, plot %dx%d)\n", kFullFileValues, steps,
                getenv("QT_QPA_PLATFORM"), plot->width(), plot->height());
    std::printf("zoom/pan redraw: median %.2f ms, 95th percentile %.2f ms, max %.2f ms (goal 16.7 ms)\n",
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    std::printf("peak memory: %ld KiB\n", ru.ru_maxrss);
    return 0;
}
