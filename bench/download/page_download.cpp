// SPDX-License-Identifier: GPL-3.0-or-later
// A full-memory download as the user starts it: "Download" pressed on the Download page
// (offscreen), the procedure on the worker, the display calls on the UI thread, the done
// message, the document built and the file saved. Beside it the libraries alone.
//   page_download [repeats of the unpaced USB runs (default 5)]
// Serial, paced at 19200 and 4800 bit/s: ratio to the payload's own time on the line
// (32000 x 10 / bit rate), goal 1.05 at most. USB, unpaced: ratio to the procedure's fixed
// waits as first specified (the worker's 100 ms and 10 ms before each of the 32 blocks),
// goal 1.2 at most. For every run, how long the UI thread went without handling an event
// (goal: none above 50 ms): the click's handling, then the longest stall after it.
#include "../link/library_download.h"
#include "../sandbox.h"

#include "engine/archive/archive_settings.h"
#include "engine/device/comm_state.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"
#include "engine/platform/shell_open.h"
#include "gui/app/document.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/pages/getdata_page.h"

#include <cfileovs/ovs_file.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

using namespace bench;

constexpr double kSpecifiedWaits = 0.100 + 0.010 * kMemoryBlocks;

struct PageRun {
    double seconds = 0;
    double identifyingMs = 0;   // the click's own handling: serial identification, worker start
    double longestStallMs = 0;  // afterwards, while the worker downloads and the file is saved
};

// The download as the goals count it; what the archive adds is archive_bench's.
struct Sandbox : BenchSandbox {
    Sandbox() {
        QString error;
        if (!archive::writeArchiveSettings({false, {}}, &error)) std::fprintf(stderr, "archive setting: %s\n", qPrintable(error));
    }
};

std::optional<PageRun> pageDownload(Sandbox& box, bool usbLink, int bps, int run) {
    emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
    cfg.usb = usbLink;
    cfg.pacing = !usbLink;
    if (const char* log = std::getenv("PAGE_BENCH_LOG")) cfg.requestLog = log;
    emulator::Logger logger(cfg, std::make_shared<emulator::ManualClock>());
    emulator::Prefill p;
    p.recMode = 0x80;
    p.interval = 10;
    p.readings = emulator::kReadingCapacity;
    logger.prefill(p);
    emulator::PtyEmulator emu(std::move(logger));
    if (!emu.start() || !emu.registerAs(loggerlink::PortMap::fromEnvironment(), usbLink ? "USB" : "COM1")) {
        std::fprintf(stderr, "emulator: %s\n", emu.error().c_str());
        return std::nullopt;
    }
    settings::write(settings::kComKind, usbLink ? device::kKindUsb : device::kKindRs232c);
    settings::write(settings::kComportNumber, 1);
    settings::write(settings::kBaudSelect, bps);

    CHXL30Doc doc;
    MainView view(&doc);
    view.OnInitialUpdate();
    view.show();
    view.sheet()->setCurrentIndex(0);
    auto* page = qobject_cast<DownloadPage*>(view.sheet()->page(0));
    auto* button = qobject_cast<QAbstractButton*>(page->control(res::getdata::IDC_DOWNLOAD));
    box.messages.clear();

    // A 1 ms timer: the gap between two of its ticks is how long the UI thread was busy.
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer took;
    took.start();
    // The click is handled at once, before any event: over serial it identifies the logger
    // (command threads the UI thread waits for), then starts the worker.
    button->click();
    const double identifying = took.nsecsElapsed() / 1e6;
    sinceTick.start();
    ticker.start();
    while (page->downloading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double seconds = took.nsecsElapsed() / 1e9;
    ticker.stop();

    const QString file = QStringLiteral("%1/HXL30-Untitled%2.ovs").arg(box.programDir()).arg(run);
    const cfileovs::ReadResult saved = cfileovs::readOvsFile(file.toStdString());
    if (!saved || saved.file->values.size() != emulator::kReadingCapacity ||
        box.messages.texts() != QStringList{QStringLiteral("Communication was completed correctly.")}) {
        std::fprintf(stderr, "page download: %s; messages: %s\n", saved.error.c_str(),
                     qPrintable(box.messages.texts().join(QStringLiteral(" | "))));
        return std::nullopt;
    }
    return PageRun{seconds, identifying, longest};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The page's runs number their automatic files; each run of the program starts at 0.
int gRun = 0;

void serial(Sandbox& box, int bps) {
    char what[48];
    std::snprintf(what, sizeof what, "libraries %d bit/s", bps);
    std::optional<double> library;
    {
        EmulatedLogger logger(false, true, "COM3");
        library = serialLibraryDownload(logger, bps, what);
    }
    progress("page %d bit/s", bps);
    const std::optional<PageRun> page = pageDownload(box, false, bps, gRun++);
    progressDone();
    if (!library || !page) std::exit(1);
    const double line = kMemory * 10.0 / bps;
    std::printf("serial %5d bit/s: payload on the line %.2f s; libraries %.2f s, ratio %.3f; "
                "page, worker and file %.2f s, ratio %.3f (goal <= 1.05); UI thread: the click %.1f ms, "
                "then longest stall %.1f ms\n",
                bps, line, *library, *library / line, page->seconds, page->seconds / line, page->identifyingMs,
                page->longestStallMs);
}

void usb(Sandbox& box, int repeats) {
    std::vector<double> library, page;
    double stall = 0, click = 0;
    {
        EmulatedLogger logger(true, false, "USB");
        ZKRUSB u(*logger.map);
        for (int r = 0; r < repeats; ++r) {
            progress("libraries USB: run %d/%d", r + 1, repeats);
            const std::optional<double> took = usbLibraryDownload(u);
            if (!took) std::exit(1);
            library.push_back(*took);
        }
    }
    for (int r = 0; r < repeats; ++r) {
        progress("page USB: run %d/%d", r + 1, repeats);
        const std::optional<PageRun> run = pageDownload(box, true, 19200, gRun++);
        if (!run) std::exit(1);
        page.push_back(run->seconds);
        stall = std::max(stall, run->longestStallMs);
        click = std::max(click, run->identifyingMs);
    }
    progressDone();
    const double p = median(page);
    std::printf("USB unpaced, median of %d: libraries %.2f ms; page, worker and file %.1f ms (min %.1f, max %.1f), "
                "ratio %.3f to the 420 ms of waits first specified (goal <= 1.2); UI thread: the click up to %.1f ms, "
                "then longest stall %.1f ms\n",
                repeats, median(library) * 1e3, p * 1e3, *std::min_element(page.begin(), page.end()) * 1e3,
                *std::max_element(page.begin(), page.end()) * 1e3, p / kSpecifiedWaits, click, stall);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Sandbox box;
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    usb(box, repeats);
    serial(box, 19200);
    serial(box, 4800);
    return 0;
}
