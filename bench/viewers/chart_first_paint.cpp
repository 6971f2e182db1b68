// SPDX-License-Identifier: GPL-3.0-or-later
// The graph viewer with one full file, ended right after the plot's first paint; timed by
// startup_compare against startup_minimal. The file is the one HXL_BENCH_OVS names, made by
// chart_redraw --write <path> beforehand, so that making it is not timed.
#include "desktop/font_preload.h"
#include "desktop/image_plugin_preload.h"
#include "desktop/painter_threads.h"
#include "engine/platform/registry_file.h"
#include "engine/platform/runtime_dir.h"
#include "viewers/chartdesk/chart_window.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The plot, not the menu bar, must have painted.
class QuitOnPlotPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, qApp, [] { _exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    platform::ensureRuntimeDirectory();
    const char* path = std::getenv("HXL_BENCH_OVS");
    if (!path) {
        std::fprintf(stderr, "HXL_BENCH_OVS names no file\n");
        return 2;
    }
    // As the program starts: the fonts and the store are read while Qt starts, and the file
    // is opened in the shown window.
    desktop::FontPreload fonts;
    const auto storeLoad = platform::preloadUserRegistry();
    QApplication qapp(argc, argv);
    const desktop::ImagePluginPreload images;
    desktop::startPainterThreads();
    fonts.wait();
    chartdesk::ChartWindow window;
    QuitOnPlotPaint quit;
    window.plot()->installEventFilter(&quit);
    window.resize(600, 563);
    window.show();
    if (window.openFiles({QString::fromLocal8Bit(path)}) != 1) return 1;
    return qapp.exec();
}
