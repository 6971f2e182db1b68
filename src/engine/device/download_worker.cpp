#include "engine/device/download_worker.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace device {

namespace {

// What a running worker shares with the UI thread. The mutex keeps a late "Cancel
// Downloading" from raising the library's cancel flag after the worker has cleared it
// for good, which would fail the next, unrelated operation.
struct Registration {
    std::mutex m;
    bool active = true;
    TransferCancel transferCancel;
};

std::atomic<std::shared_ptr<Registration>> g_registered;
// Replaced by each download; a UI thread that still holds the previous one keeps it alive.
std::atomic<std::shared_ptr<CancelEvent>> g_cancelEvent;

struct Messages {
    DeviceMessage done, cancelled, failed;
};
Messages messagesOf(Link link) {
    if (link == Link::Usb) return {UM_USB_DOWNLOAD_DONE, UM_USB_DOWNLOAD_CANCELLED, UM_USB_DOWNLOAD_FAILED};
    return {UM_SERIAL_DOWNLOAD_DONE, UM_SERIAL_DOWNLOAD_CANCELLED, UM_SERIAL_DOWNLOAD_FAILED};
}

void lowerToIdlePriority() {
    // Any user may move a thread down to SCHED_IDLE; the nice value is the fallback for
    // kernels without it (on Linux nice applies to the thread alone).
    sched_param param{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

void unregister(const std::shared_ptr<Registration>& reg) {
    {
        std::lock_guard lock(reg->m);
        reg->active = false;
        if (reg->transferCancel.clear) reg->transferCancel.clear();
    }
    auto expected = reg;
    // Only our own registration: the view may have forgotten it and a new worker started.
    g_registered.compare_exchange_strong(expected, nullptr);
}

void runWorker(Link link, DeviceCommandBlock block, DownloadStep step,
               std::shared_ptr<Registration> reg, std::shared_ptr<CancelEvent> cancel) {
    lowerToIdlePriority();
    const Messages msg = messagesOf(link);
    for (;;) {
        if (cancel->waitFor(std::chrono::milliseconds(100))) {
            unregister(reg);
            SendDeviceMessage(block.target, msg.cancelled, kCmdDownload, 0);
            return;
        }
        const int result = step(block, *cancel);
        switch (result) {
        case 1:
            unregister(reg);
            PostDeviceMessage(block.target, msg.done, kCmdDownload, 0);
            return;
        case 2:
            unregister(reg);
            SendDeviceMessage(block.target, msg.cancelled, kCmdDownload, 0);
            return;
        case 3:
            unregister(reg);
            PostDeviceMessage(block.target, msg.failed, 0, 1);
            return;
        case 0:
        case -1:
            unregister(reg);
            PostDeviceMessage(block.target, msg.failed, 0, 0);
            return;
        default:
            break;  // the step asks to be run again
        }
    }
}

}  // namespace

bool StartDownload(Link link, const DeviceCommandBlock& block, DownloadStep step,
                   TransferCancel transferCancel) {
    if (!step || g_registered.load()) return false;
    auto reg = std::make_shared<Registration>();
    reg->transferCancel = std::move(transferCancel);
    // A cancel of an earlier download must not end this one.
    if (reg->transferCancel.clear) reg->transferCancel.clear();
    // Made here rather than on the worker, so that a cancel pressed before the worker has
    // run at all is not lost.
    auto cancel = std::make_shared<CancelEvent>();
    g_cancelEvent.store(cancel);
    g_registered.store(reg);
    std::thread(runWorker, link, block, std::move(step), std::move(reg), std::move(cancel)).detach();
    return true;
}

bool StartSerialDownload(ZKRCom& com, const DeviceCommandBlock& block, DownloadStep step) {
    return StartDownload(Link::Serial, block, std::move(step),
                         {[&com] { com.CancelTransfer(); }, [&com] { com.ClearCancellFlag(); }});
}

bool StartUsbDownload(ZKRUSB& usb, const DeviceCommandBlock& block, DownloadStep step) {
    return StartDownload(Link::Usb, block, std::move(step),
                         {[&usb] { usb.CancelTransfer_USB(); }, [&usb] { usb.ClearCancellFlag_USB(); }});
}

void CancelDownload() {
    if (auto cancel = g_cancelEvent.load()) cancel->set();
    if (auto reg = g_registered.load()) {
        std::lock_guard lock(reg->m);
        if (reg->active && reg->transferCancel.raise) reg->transferCancel.raise();
    }
}

bool IsDownloadWorkerRegistered() { return g_registered.load() != nullptr; }

void ForgetDownloadWorker() { g_registered.store(nullptr); }

std::shared_ptr<CancelEvent> CurrentCancelEvent() { return g_cancelEvent.load(); }

int CollectErrorState(ZKRCom& com) {
    const int state = com.GetLastErrState();
    com.ClearError();
    com.ClearCancellFlag();
    return state;
}

}  // namespace device
