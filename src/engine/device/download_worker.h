// SPDX-License-Identifier: GPL-3.0-or-later
// The download worker: one background thread at idle priority per download, owned by a
// DownloadSession and registered with it while it runs. It waits 100 ms on the download's
// cancel event, runs the download step, and reports the step's result to the block's target:
//   Done -> DONE posted (wParam 65)        Cancelled -> CANCELLED sent (wParam 65)
//   NoData -> FAILED posted (lParam 1)     Failed, CommFailed -> FAILED posted (lParam 0)
//   anything else -> wait again and rerun the step.
// A cancel seen during the wait sends CANCELLED. The registration is dropped before the
// report, so a target that starts the next download on its report is never turned away.
// A target deleted during the download loses its report. The session's end cancels its
// workers and waits for them, so the libraries need only outlive the session.
#pragma once

#include "engine/device/cancel_event.h"
#include "engine/device/command_block.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>

class ZKRCom;

namespace device {

enum class StepResult : int {
    CommFailed = -1,
    Failed = 0,
    Done = 1,
    Cancelled = 2,
    NoData = 3,
    Again = 4,  // any value not listed above means the same
};

// Runs on the worker thread. It may wait on the event (the real step looks at it before
// every data block).
using DownloadStep = std::function<StepResult(const DeviceCommandBlock& block, CancelEvent& cancel)>;

enum class LinkKind { Serial, Usb };

// How the worker reaches the library's own cancel flag, so that a cancel ends a block
// that is in progress: raise is called from the UI thread, clear before and after a run.
struct TransferCancel {
    std::function<void()> raise;
    std::function<void()> clear;
};

// The downloads of one owner (the view's connection). Used from the owner's thread only;
// the block's target is taken there when a download starts.
class DownloadSession {
public:
    DownloadSession();
    // Cancels every worker still running (event and library flag) and waits for it. A
    // worker held up sending to this thread gives up the message.
    ~DownloadSession();
    DownloadSession(const DownloadSession&) = delete;
    DownloadSession& operator=(const DownloadSession&) = delete;

    // Starts a worker for the block unless one is registered. Returns whether it started.
    // A target without a message context is called on the worker and must outlive the session.
    bool start(LinkKind link, const DeviceCommandBlock& block, DownloadStep step,
               TransferCancel transferCancel = {});
    // "Cancel Downloading": sets the cancel event and raises the registered worker's library
    // cancel flag. Does nothing when no download was ever started.
    void cancel();

    bool isRegistered() const;
    // Drops the registration without touching the worker (the view's 0x401 handler).
    void forget();
    // The cancel event of the latest download; none before the first one.
    std::shared_ptr<CancelEvent> cancelEvent() const;

private:
    struct Registration;
    struct Worker;

    void run(std::stop_token stop, Worker& worker, LinkKind link, const DeviceCommandBlock& block,
             const TargetRef& target, DownloadStep step);
    void unregister(const std::shared_ptr<Registration>& reg);
    void joinEnded();

    mutable std::mutex m_;
    std::shared_ptr<Registration> registered_;
    std::shared_ptr<CancelEvent> cancelEvent_;
    std::list<Worker> workers_;  // the owner's thread only
};

// The serial library's error state after a download, then its error state and cancel
// flag cleared.
int CollectErrorState(ZKRCom& com);

}  // namespace device
