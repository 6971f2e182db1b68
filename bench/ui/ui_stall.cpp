// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window thread goes without handling an event while a device operation
// runs, for every operation as the user starts it: the real program window offscreen,
// its pages and dialogs, the emulated logger at 4800 bit/s with the line paced, and a
// silent port that can be opened but never answers. A 1 ms timer runs on the window
// thread; the longest gap between two of its ticks (the click's own handling included)
// is the operation's longest stall. Goal: none above one frame, 16.7 ms.
//   ui_stall
// Prints one line per operation, "<operation>: longest UI stall <x> ms", then the worst.
#include "../progress.h"
#include "../sandbox.h"

#include "engine/device/comm_state.h"
#include "engine/platform/messages.h"
#include "engine/platform/program_directory.h"
#include "engine/platform/settings.h"
#include "engine/platform/shell_open.h"
#include "gui/app/application.h"
#include "gui/app/main_frame.h"
#include "gui/app/main_sheet.h"
#include "gui/app/view.h"
#include "gui/dialogs/moisture_probe_dialog.h"
#include "gui/dialogs/voltage_adjust_dialog.h"
#include "gui/pages/comset_page.h"
#include "gui/pages/getdata_page.h"
#include "gui/pages/recstart_page.h"
#include "gui/res/resource.h"

#include <emulator/logger.h>
#include <emulator/pty_emulator.h>
#include <loggerlink/portmap.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBitRate = 4800;

using Sandbox = BenchSandbox;

// COM1-COM8 as the port map shows them: absent, or an emulated logger on a pty.
class Ports {
public:
    Ports() {
        for (int n = 1; n <= 8; ++n) map_.add(name(n), "/nonexistent/ttyCOM" + std::to_string(n));
        map_.remove("USB");
    }
    // The same, over USB, its replies paced as on a 4800 bit/s line.
    emulator::PtyEmulator& usbLogger() {
        emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
        cfg.pacing = true;
        cfg.usb = true;
        cfg.usbPacingBitRate = kBitRate;
        return attachAs("USB", cfg);
    }
    // An HXL-30M whose replies take the line's time at the speed the program uses.
    emulator::PtyEmulator& logger(int com) {
        emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
        cfg.pacing = true;
        return attach(com, cfg);
    }
    // Opens like any port, but nothing answers at the speeds the program uses.
    void silent(int com) {
        emulator::LoggerConfig cfg = emulator::LoggerConfig::hxl30m();
        cfg.speeds = {1200};
        attach(com, cfg);
    }

private:
    static std::string name(int com) { return "COM" + std::to_string(com); }
    emulator::PtyEmulator& attach(int com, const emulator::LoggerConfig& cfg) { return attachAs(name(com), cfg); }
    emulator::PtyEmulator& attachAs(const std::string& port, const emulator::LoggerConfig& cfg) {
        auto emu = std::make_unique<emulator::PtyEmulator>(emulator::Logger(cfg));
        if (!emu->start() || !emu->registerAs(map_, port)) {
            std::fprintf(stderr, "emulator: %s\n", emu->error().c_str());
            std::exit(1);
        }
        auto& ref = *emu;
        emulators_[port] = std::move(emu);
        return ref;
    }

    loggerlink::PortMap map_ = loggerlink::PortMap::fromEnvironment();
    std::map<std::string, std::unique_ptr<emulator::PtyEmulator>> emulators_;
};

void fill(emulator::PtyEmulator& emu, std::uint32_t readings) {
    emulator::Prefill p;
    p.recMode = 0x80;
    p.interval = 10;
    p.readings = readings;
    emu.withLogger([&](emulator::Logger& l) { l.prefill(p); });
}

// The program as the user starts it, on COM1 at the bench's speed, with every page made.
struct Program {
    explicit Program(int page, int kind = device::kKindRs232c) {
        settings::write(settings::kComKind, kind);
        settings::write(settings::kComportNumber, 1);
        settings::write(settings::kBaudSelect, kBitRate);
        settings::write(settings::kConfirmRecStart, 1);  // the start warning is not the line's time
        if (!app.InitInstance()) std::exit(1);
        view = app.mainFrame()->view();
        for (int i : {0, 2, page}) view->sheet()->setCurrentIndex(i);
    }
    template <class W = QAbstractButton>
    W* control(int page, int id) {
        for (QWidget* w : view->sheet()->page(page)->findChildren<QWidget*>())
            if (w->property(res::kControlIdProperty).toInt() == id) return qobject_cast<W*>(w);
        std::fprintf(stderr, "no control %d on page %d\n", id, page);
        std::exit(1);
    }
    Application app;
    MainView* view = nullptr;
};

// The longest time between two ticks of a 1 ms timer on this thread while `operation` runs
// and until `finished` says the operation is over.
double longestStall(const std::function<void()>& operation, const std::function<bool()>& finished = {}) {
    QElapsedTimer sinceTick;
    double longest = 0;
    auto tick = [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();
    sinceTick.start();
    operation();  // handled at once, as a click is: what it does not hand off is a stall
    tick();
    if (finished)
        while (!finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    tick();
    ticker.stop();
    return longest;
}

struct Result {
    std::string operation;
    double stallMs;
};
std::vector<Result> results;

// Runs one operation and checks that it did what a user would have seen.
void measure(Sandbox& box, const char* operation, const QStringList& expected, const std::function<void()>& run,
             const std::function<bool()>& finished = {}) {
    progress("%s", operation);
    box.messages.clear();
    const double stall = longestStall(run, finished);
    if (box.messages.texts() != expected) {
        progressDone();
        std::fprintf(stderr, "%s: messages %s, expected %s\n", operation,
                     qPrintable(box.messages.texts().join(QStringLiteral(" | "))),
                     qPrintable(expected.join(QStringLiteral(" | "))));
        std::exit(1);
    }
    results.push_back({operation, stall});
}

const QString kDone = QStringLiteral("Communication was completed correctly.");
const QString kMemoDone = QStringLiteral("Communication successfully completed.");
const QString kNotConnected = QStringLiteral("HXL-30M is not connected.");

void withTheLogger(Sandbox& box) {
    Ports ports;
    emulator::PtyEmulator& emu = ports.logger(1);
    Program program(2);
    using namespace res;

    // Auto Detect finds the logger at once and Set stores it: the identification alone.
    program.control<QRadioButton>(2, comset::IDC_VIA_RS232C)->click();
    measure(box, "identification",
            {QStringLiteral("Found HXL-30M Unit at COM1 Will Set System.\n\nSet the Serial Port to COM1?"),
             QStringLiteral("Serial port for all types of devices set as COM1.")},
            [&] {
                box.messages.answer(true);
                program.control(2, comset::IDC_AUTO_DETECT)->click();
            });
    settings::write(settings::kBaudSelect, kBitRate);  // Set wrote the search's speed

    program.view->sheet()->setCurrentIndex(1);
    fill(emu, 2000);
    measure(box, "get-settings", {QStringLiteral("Received new setting values.")},
            [&] { program.control(1, recstart::IDC_GET_SETTINGS)->click(); });
    fill(emu, emulator::kReadingCapacity);  // the start erases a full memory
    measure(box, "start", {kDone}, [&] { program.control(1, recstart::IDC_START_RECORDING)->click(); });
    measure(box, "stop", {kDone}, [&] { program.control(1, recstart::IDC_STOP_RECORDING)->click(); });

    {
        MoistureProbeDialog dialog(program.view->connection(), program.app.mainFrame());
        dialog.show();
        measure(box, "memo-read", {}, [&] {
            qobject_cast<QAbstractButton*>(dialog.control(moisture::IDC_GET_SETTINGS))->click();
        });
        measure(box, "moisture-equation-send", {kMemoDone}, [&] {
            qobject_cast<QAbstractButton*>(dialog.control(moisture::IDC_SEND_SETTINGS))->click();
        });
    }
    {
        VoltageAdjustDialog dialog(program.view->connection(), program.app.mainFrame());
        dialog.show();
        measure(box, "memo-write", {kMemoDone}, [&] {
            qobject_cast<QAbstractButton*>(dialog.control(voltadjust::IDC_INITIALIZE))->click();
        });
        qobject_cast<QLineEdit*>(dialog.control(voltadjust::IDC_X1))->setText(QStringLiteral("10"));
        qobject_cast<QLineEdit*>(dialog.control(voltadjust::IDC_Y1))->setText(QStringLiteral("10.05"));
        measure(box, "memo-read-and-write", {kMemoDone}, [&] {
            qobject_cast<QAbstractButton*>(dialog.control(voltadjust::IDC_SEND))->click();
        });
    }

    // A short recording, so that the download itself takes seconds, not a minute.
    program.view->sheet()->setCurrentIndex(0);
    fill(emu, 200);
    auto* page = qobject_cast<DownloadPage*>(program.view->sheet()->page(0));
    measure(box, "download", {kDone}, [&] { program.control(0, getdata::IDC_DOWNLOAD)->click(); },
            [&] { return !page->downloading(); });
}

const QString kCancelled = QStringLiteral("Downloading of Data Cancelled.");

// Cancel Downloading once a full memory's transfer is under way: from the click to the
// page usable again, the line settling the reply the cancel cut off.
void cancelDownload(Sandbox& box, const char* operation, int kind) {
    Ports ports;
    emulator::PtyEmulator& emu = kind == device::kKindUsb ? ports.usbLogger() : ports.logger(1);
    fill(emu, emulator::kReadingCapacity);
    Program program(0, kind);
    auto* page = qobject_cast<DownloadPage*>(program.view->sheet()->page(0));
    auto* progressBar = page->findChild<QProgressBar*>();
    program.control(0, res::getdata::IDC_DOWNLOAD)->click();
    while (!progressBar || progressBar->value() < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    measure(box, operation, {kCancelled}, [&] { program.control(0, res::getdata::IDC_CANCEL_DOWNLOADING)->click(); },
            [&] { return !page->downloading(); });
}

// The window closed while an operation waits for the logger: it closes once the
// operation ends, which the stall includes.
void closeDuring(Sandbox& box, const char* operation, const QStringList& expected, int button) {
    Ports ports;
    emulator::PtyEmulator& emu = ports.logger(1);
    fill(emu, 2000);
    Program program(1);
    MainWindow* window = program.app.mainFrame();
    window->show();
    measure(
        box, operation, expected,
        [&] {
            QTimer::singleShot(20, window, [window] { window->close(); });
            program.control(1, button)->click();
        },
        [&] { return !window->isVisible(); });
}

void onASilentPort(Sandbox& box) {
    Ports ports;
    ports.silent(1);
    Program program(1);
    measure(box, "identification on a silent port", {kNotConnected},
            [&] { program.control(1, res::recstart::IDC_GET_SETTINGS)->click(); });
}

void autoDetect(Sandbox& box) {
    Ports ports;
    ports.silent(1);
    ports.silent(2);
    ports.logger(3);
    Program program(2);
    program.control<QRadioButton>(2, res::comset::IDC_VIA_RS232C)->click();
    measure(box, "auto-detect",
            {QStringLiteral("Found HXL-30M Unit at COM3 Will Set System.\n\nSet the Serial Port to COM3?")},
            [&] { program.control(2, res::comset::IDC_AUTO_DETECT)->click(); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Sandbox box;
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    app.setQuitOnLastWindowClosed(false);  // the closes below end no run
    withTheLogger(box);
    cancelDownload(box, "cancel-download over USB", device::kKindUsb);
    cancelDownload(box, "cancel-download over serial", device::kKindRs232c);
    closeDuring(box, "close during start", {kDone}, res::recstart::IDC_START_RECORDING);
    closeDuring(box, "close during get-settings", {QStringLiteral("Received new setting values.")},
                res::recstart::IDC_GET_SETTINGS);
    onASilentPort(box);
    autoDetect(box);
    progressDone();
    double worst = 0;
    for (const Result& r : results) {
        std::printf("%s: longest UI stall %.1f ms\n", r.operation.c_str(), r.stallMs);
        worst = std::max(worst, r.stallMs);
    }
    std::printf("worst: longest UI stall %.1f ms\n", worst);
    return 0;
}
