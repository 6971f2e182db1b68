// The download worker: one background thread at idle priority per download, registered
// while it runs, with a process-wide cancel event. It waits 100 ms on the event, runs the
// download step, and reports the step's result to the block's target:
//   1 -> DONE posted (wParam 65)      2 -> CANCELLED sent (wParam 65)
//   3 -> FAILED posted (lParam 1)     0, -1 -> FAILED posted (lParam 0)
//   anything else -> wait again and rerun the step.
// A cancel seen during the wait sends CANCELLED. The registration is dropped before the
// report, so a target that starts the next download on its report is never turned away.
// The target and the library must outlive the worker.
#pragma once

#include "engine/device/cancel_event.h"
#include "engine/device/command_block.h"

#include <functional>
#include <memory>

class ZKRCom;
class ZKRUSB;

namespace device {

// Runs on the worker thread. It may wait on the event (the real step looks at it before
// every data block) and returns one of the results above.
using DownloadStep = std::function<int(const DeviceCommandBlock& block, CancelEvent& cancel)>;

enum class Link { Serial, Usb };

// How the worker reaches the library's own cancel flag, so that a cancel ends a block
// that is in progress: raise is called from the UI thread, clear before and after a run.
struct TransferCancel {
    std::function<void()> raise;
    std::function<void()> clear;
};

// Start a worker for the block unless one is registered. Returns whether it started.
bool StartDownload(Link link, const DeviceCommandBlock& block, DownloadStep step,
                   TransferCancel transferCancel = {});
bool StartSerialDownload(ZKRCom& com, const DeviceCommandBlock& block, DownloadStep step);
bool StartUsbDownload(ZKRUSB& usb, const DeviceCommandBlock& block, DownloadStep step);

// "Cancel Downloading": sets the cancel event and raises the running worker's library
// cancel flag. Does nothing when no download was ever started.
void CancelDownload();

bool IsDownloadWorkerRegistered();
// Drops the registration without touching the worker (the view's 0x401 handler).
void ForgetDownloadWorker();
// The cancel event of the latest download; none before the first one.
std::shared_ptr<CancelEvent> CurrentCancelEvent();

// The serial library's error state after a download, then its error state and cancel
// flag cleared.
int CollectErrorState(ZKRCom& com);

}  // namespace device
