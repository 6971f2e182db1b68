#include "engine/device/download_worker.h"

#include "engine/platform/messages.h"

#include <zkrcom/zkrcom.h>

#include <atomic>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace device {

// What a running worker shares with the owner's thread. The mutex keeps a late "Cancel
// Downloading" from raising the library's cancel flag after the worker has cleared it
// for good, which would fail the next, unrelated operation.
struct DownloadSession::Registration {
    std::mutex m;
    bool active = true;
    TransferCancel transferCancel;
    std::shared_ptr<CancelEvent> cancel;

    void raiseTransferCancel() {
        std::lock_guard lock(m);
        if (active && transferCancel.raise) transferCancel.raise();
    }
};

struct DownloadSession::Worker {
    std::shared_ptr<Registration> reg;
    std::atomic<bool> ended{false};
    std::jthread thread;
};

namespace {

struct Messages {
    DeviceMessage done, cancelled, failed;
};
Messages messagesOf(LinkKind link) {
    if (link == LinkKind::Usb) return {UM_USB_DOWNLOAD_DONE, UM_USB_DOWNLOAD_CANCELLED, UM_USB_DOWNLOAD_FAILED};
    return {UM_SERIAL_DOWNLOAD_DONE, UM_SERIAL_DOWNLOAD_CANCELLED, UM_SERIAL_DOWNLOAD_FAILED};
}

void lowerToIdlePriority() {
    // Any user may move a thread down to SCHED_IDLE; the nice value is the fallback for
    // kernels without it (on Linux nice applies to the thread alone).
    sched_param param{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

}  // namespace

DownloadSession::DownloadSession() = default;

DownloadSession::~DownloadSession() {
    // The library's flag before the event, while the worker surely still holds the library:
    // a block in flight always ends, and the worker clears the flag as it lets go.
    for (Worker& w : workers_) {
        w.reg->raiseTransferCancel();
        w.reg->cancel->set();
        w.thread.request_stop();
    }
    for (Worker& w : workers_) w.thread.join();
}

void DownloadSession::unregister(const std::shared_ptr<Registration>& reg) {
    {
        std::lock_guard lock(reg->m);
        reg->active = false;
        if (reg->transferCancel.clear) reg->transferCancel.clear();
    }
    std::lock_guard lock(m_);
    // Only our own registration: the owner may have forgotten it and a new worker started.
    if (registered_ == reg) registered_.reset();
}

void DownloadSession::run(std::stop_token stop, Worker& worker, LinkKind link,
                          const DeviceCommandBlock& block, const TargetRef& target, DownloadStep step) {
    lowerToIdlePriority();
    // The session's end waits for this thread on the owner's: a box asked for then would
    // never be shown.
    platform::MessageStopScope messageStop(stop);
    const Messages msg = messagesOf(link);
    CancelEvent& cancel = *worker.reg->cancel;
    auto report = [&](DeviceMessage message, std::uint32_t wParam, std::int32_t lParam, bool send) {
        unregister(worker.reg);
        if (send)
            SendDeviceMessage(target, message, wParam, lParam, stop);
        else
            PostDeviceMessage(target, message, wParam, lParam);
    };
    for (;;) {
        if (cancel.waitFor(std::chrono::milliseconds(100))) {
            report(msg.cancelled, kCmdDownload, 0, true);
            return;
        }
        switch (step(block, cancel)) {
        case StepResult::Done: report(msg.done, kCmdDownload, 0, false); return;
        case StepResult::Cancelled: report(msg.cancelled, kCmdDownload, 0, true); return;
        case StepResult::NoData: report(msg.failed, 0, 1, false); return;
        case StepResult::Failed:
        case StepResult::CommFailed: report(msg.failed, 0, 0, false); return;
        default: break;  // the step asks to be run again
        }
    }
}

void DownloadSession::joinEnded() {
    workers_.remove_if([](Worker& w) {
        if (!w.ended.load()) return false;
        w.thread.join();  // at most the last few instructions of the thread are left
        return true;
    });
}

bool DownloadSession::start(LinkKind link, const DeviceCommandBlock& block, DownloadStep step,
                            TransferCancel transferCancel) {
    if (!step) return false;
    joinEnded();
    std::lock_guard lock(m_);
    if (registered_) return false;
    auto reg = std::make_shared<Registration>();
    reg->transferCancel = std::move(transferCancel);
    // A cancel of an earlier download must not end this one.
    if (reg->transferCancel.clear) reg->transferCancel.clear();
    // Made here rather than on the worker, so that a cancel pressed before the worker has
    // run at all is not lost.
    reg->cancel = std::make_shared<CancelEvent>();
    cancelEvent_ = reg->cancel;
    registered_ = reg;
    Worker& worker = workers_.emplace_back();
    worker.reg = std::move(reg);
    worker.thread = std::jthread(
        [this, &worker, link, block, target = TargetRef(block.target), step = std::move(step)](
            std::stop_token stop) mutable {
            run(stop, worker, link, block, target, std::move(step));
            worker.ended.store(true);
        });
    return true;
}

void DownloadSession::cancel() {
    std::shared_ptr<CancelEvent> event;
    std::shared_ptr<Registration> reg;
    {
        std::lock_guard lock(m_);
        event = cancelEvent_;
        reg = registered_;
    }
    // The flag before the event, as at the session's end: a worker woken by the event could
    // otherwise let go of the library first, and a block just starting would miss the cancel.
    if (reg) reg->raiseTransferCancel();
    if (event) event->set();
}

bool DownloadSession::isRegistered() const {
    std::lock_guard lock(m_);
    return registered_ != nullptr;
}

void DownloadSession::forget() {
    std::lock_guard lock(m_);
    registered_.reset();
}

std::shared_ptr<CancelEvent> DownloadSession::cancelEvent() const {
    std::lock_guard lock(m_);
    return cancelEvent_;
}

int CollectErrorState(ZKRCom& com) {
    const int state = com.GetLastErrState();
    com.ClearError();
    com.ClearCancellFlag();
    return state;
}

}  // namespace device
