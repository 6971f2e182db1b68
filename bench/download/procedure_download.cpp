// Full-memory download through the download procedure and the download worker against the
// emulator, beside the same download through the libraries alone.
//   procedure_download [repeats of the unpaced USB runs (default 10)]
// Serial, paced at 19200 and 4800 bit/s: both as a ratio to the payload's own time on the
// line (32000 x 10 / bit rate); the procedure's goal is 1.05 at most.
// USB, unpaced: the procedure's time as a ratio to the fixed waits first specified (the
// worker's 100 ms and 10 ms before each of the 32 blocks); the goal is 1.2 at most. The
// look at the cancel event before a block no longer waits (download_procedure.h).
// The procedure's time runs from the worker's start to the done message on this thread:
// header, preparation, header texts, the blocks and the report.
#include "../link/library_download.h"

#include "engine/device/connection.h"
#include "engine/device/settings_record.h"
#include "engine/download/download_procedure.h"
#include "engine/platform/clock.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

using namespace bench;

constexpr double kWorkerWait = 0.100;
constexpr double kBlockWait = 0.010;

class Page : public QObject, public device::MessageTarget {
public:
    QObject* messageContext() override { return this; }
    void onDeviceMessage(device::DeviceMessage message, std::uint32_t, std::int32_t) override {
        this->message = message;
        at = SteadyClock::now();
        arrived = true;
    }
    bool arrived = false;
    device::DeviceMessage message{};
    SteadyClock::time_point at;
};

// Shows the progress of a long run on stderr, from the worker thread.
class ProgressDisplay : public download::DownloadDisplay {
public:
    explicit ProgressDisplay(const char* what) : what_(what) {}
    void showHeader(const download::HeaderTexts&) override {}
    void setProgressRange(int, int) override {}
    void setProgress(int position) override {
        if (what_) progress("%s: %d/1000", what_, position);
    }
    void setDataCount(const std::string&) override {}

private:
    const char* what_;
};

// Seconds from the worker's start to its done message; nothing when it did not end done.
std::optional<double> procedureDownload(EmulatedLogger& logger, bool usbLink, int bps, const char* what = nullptr) {
    ZKRCom com(*logger.map);
    ZKRUSB usb(*logger.map);
    com.DllInitFunc(3, bps);
    device::Connection conn(com, usb);
    Page page;
    ProgressDisplay display(what);
    auto state = std::make_shared<download::DownloadState>();
    const platform::Clock& clock = platform::systemClock();
    const device::DeviceCommandBlock block{&page, device::kCmdDownload, 0};

    const auto t0 = SteadyClock::now();
    const bool started = usbLink ? conn.StartUsbDownload(block, download::MakeUsbDownloadStep(usb, display, 0, clock, state))
                                 : conn.StartSerialDownload(block, download::MakeSerialDownloadStep(com, display, 0, clock, state));
    if (!started) return std::nullopt;
    while (!page.arrived) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double took = seconds(page.at - t0);

    const bool done = page.message == (usbLink ? device::UM_USB_DOWNLOAD_DONE : device::UM_SERIAL_DOWNLOAD_DONE);
    // The USB record counts no sampled bytes: its header holds the transfer's size.
    const std::uint32_t received = usbLink ? device::UsbHeader(*usb.GetRecvAllData_USB()).transferBytes()
                                           : com.GetRecvAllData()->u32(loggerlink::SerialReplyRecord::kRecvBytes);
    if (!done || received != kMemory) {
        std::fprintf(stderr, "procedure download: message 0x%x, %u bytes\n", page.message, received);
        return std::nullopt;
    }
    return took;
}

void serial(int bps) {
    char what[48];
    std::snprintf(what, sizeof what, "libraries %d bit/s", bps);
    std::optional<double> library;
    {
        EmulatedLogger logger(false, true, "COM3");
        library = serialLibraryDownload(logger, bps, what);
    }
    std::snprintf(what, sizeof what, "procedure %d bit/s", bps);
    std::optional<double> procedure;
    {
        EmulatedLogger logger(false, true, "COM3");
        procedure = procedureDownload(logger, false, bps, what);
    }
    progressDone();
    if (!library || !procedure) std::exit(1);
    const double line = kMemory * 10.0 / bps;
    std::printf("serial %5d bit/s: payload on the line %.2f s; libraries %.2f s, ratio %.3f; "
                "procedure and worker %.2f s, ratio %.3f (goal <= 1.05)\n",
                bps, line, *library, *library / line, *procedure, *procedure / line);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void usb(int repeats) {
    EmulatedLogger logger(true, false, "USB");
    std::vector<double> library, procedure;
    {
        ZKRUSB u(*logger.map);
        for (int r = 0; r < repeats; ++r) {
            progress("libraries USB: run %d/%d", r + 1, repeats);
            const std::optional<double> took = usbLibraryDownload(u);
            if (!took) std::exit(1);
            library.push_back(*took);
        }
    }
    for (int r = 0; r < repeats; ++r) {
        progress("procedure USB: run %d/%d", r + 1, repeats);
        const std::optional<double> took = procedureDownload(logger, true, 19200);
        if (!took) std::exit(1);
        procedure.push_back(*took);
    }
    progressDone();
    const double waits = kWorkerWait + kBlockWait * kMemoryBlocks;
    const double p = median(procedure);
    std::printf("USB unpaced, median of %d: libraries %.2f ms; procedure and worker %.1f ms "
                "(min %.1f, max %.1f), ratio %.3f to the %.0f ms of waits first specified (goal <= 1.2)\n",
                repeats, median(library) * 1e3, p * 1e3, *std::min_element(procedure.begin(), procedure.end()) * 1e3,
                *std::max_element(procedure.begin(), procedure.end()) * 1e3, p / waits, waits * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each result as soon as it is known
    usb(repeats);
    serial(19200);
    serial(4800);
    return 0;
}
