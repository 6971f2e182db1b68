// SPDX-License-Identifier: GPL-3.0-or-later
// Redraw time of the graph viewer, offscreen, as the user waits for it: a zoom or pan
// step, or a cursor move, with its replot and the window's repaint (the events it posts),
// once per step. One line per case, "<case>: median <x> ms p95 <y> ms":
//   zoom-pan 20x16000   20 full files (goal: median 8 ms, p95 16.7 ms)
//   zoom-pan 50x16000   50 full files (goal: median 16.7 ms)
//   cursor 20x16000     the cursor moved across the plot (goal: median 2 ms)
// then the process's peak memory.
//   chart_redraw [steps]            the measurement (default 400 steps per case)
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

// step(i) changes the view; the time until its repaint is done is what counts.
void measure(const char* name, int steps, const std::function<void(int)>& step) {
    std::vector<double> ms;
    ms.reserve(std::size_t(steps));
    for (int i = 0; i < steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step(i);
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms p95 %.2f ms\n", name, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
    std::fflush(stdout);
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
        measure(name.constData(), steps, [&](int i) { zoomPan(*window, i); });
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
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory: %ld KiB\n", ru.ru_maxrss);
    return 0;
}
