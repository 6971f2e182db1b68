// SPDX-License-Identifier: GPL-3.0-or-later
// One download from the button (or the command line) to the saved file: the logger found
// on the link, the transfer on the download worker with progress and cancel, the check of
// what came back, the save, and the library's end, in that order for every front end.
// A front end wires a Host and presents what the job reports; it never calls the worker,
// the checks, the save or the library itself.
//
//   Idle -> Identifying -> Transferring (-> Cancelling) -> Saving -> Done
//                       \-> Failed          \-> Failed (cancelled, failed, nothing to save)
//
// Done and Failed are at rest like Idle: a new start may follow at once. Messages go
// through platform::messages() in the order the user expects them, from the owner's
// thread except those the procedure shows on the worker.
#pragma once

#include "engine/device/command_block.h"
#include "engine/device/settings_record.h"
#include "engine/download/channel_record.h"
#include "engine/download/download_display.h"
#include "engine/download/downloaded_data.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <QtGlobal>

class QObject;

namespace archive {
class Archiver;
}
namespace device {
class Connection;
}
namespace platform {
class Clock;
}

namespace download {

class DownloadState;

enum class JobState { Idle, Identifying, Transferring, Cancelling, Saving, Done, Failed };

// How a job ended.
struct JobOutcome {
    enum class Kind {
        Saved,               // complete; the file is written (file)
        NotSaved,            // complete, but no file: a dialog was cancelled or the write failed (told)
        NoDataArea,          // the transfer ended with no data area: nothing told, nothing saved
        CommunicationError,  // the error state at the end said the transfer went wrong
        Cancelled,           // "Cancel Downloading" (or Ctrl+C)
        NoRecordedData,      // the logger holds no recorded data
        TransferFailed,      // the transfer could not be done
        NoLogger,            // no suitable logger on the link
        NotStarted,          // the worker could not be started
    };
    Kind kind = Kind::NotStarted;
    bool usb = false;
    QString text;    // the message shown for this outcome; empty when none was
    SavedFile file;  // Saved: where the data went
    // Whether the transfer ran: its display has to be emptied again.
    bool transferred() const { return kind != Kind::NoLogger && kind != Kind::NotStarted; }
};

// The text shown when the worker does not start (a download of this connection still runs).
inline constexpr char kDownloadNotStarted[] =
    QT_TRANSLATE_NOOP("hxl", "The download could not be started: an earlier download of this connection is still running.");

class DownloadJob {
public:
    // What the front end gives the job. All but display() are called on the owner's thread.
    class Host {
    public:
        virtual ~Host() = default;
        // The transfer's display; called on the worker thread.
        virtual DownloadDisplay& display() = 0;
        // Every change of state, as it happens.
        virtual void stateChanged(JobState state) = 0;
        // How the data are saved, once they are known to be complete. fileKind: kEventFile
        // or kVoltagePulseFile. Its chooser must be set; eventBaseTime is the job's to fill.
        virtual SaveTarget saveTarget(int fileKind) = 0;
        // The document's channel the sampled data are built into; null: the job's own.
        virtual ChannelRecord* channel() { return nullptr; }
        // A file was written; still in Saving, before the library's end (the viewers start here).
        virtual void fileSaved(const SavedFile& file, const SaveTarget& target) {
            (void)file;
            (void)target;
        }
        // The end, with the state Done or Failed already set.
        virtual void finished(const JobOutcome& outcome) = 0;
    };

    struct Request {
        std::uint32_t range = 0;  // seconds before now; 0: all data
        int dateFormat = 0;       // of the header's texts (0 m/d/y, 1 d/m/y, other y/m/d)
        const platform::Clock* clock = nullptr;  // null: the system clock
        // Given: a saved download is also archived, before the library's end.
        archive::Archiver* archiver = nullptr;
        // Given: the range is chosen from the settings header the transfer reads first
        // (on the worker thread), and `range` is not used.
        std::function<std::uint32_t(const device::HeaderView& header)> rangeOfHeader;
    };

    // Lives on the owner's thread, which must run an event loop for the worker's outcome.
    DownloadJob(device::Connection& connection, Host& host);
    // A running transfer is cancelled and waited for; nothing is reported any more.
    ~DownloadJob();
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;

    // Starts a download on the connection's link. False, with nothing done, unless the
    // job is at rest and no other operation of the connection runs (busy, or waiting for
    // the logger). The identification's questions run off the owner's thread where that
    // has a window to keep painting; a failed one ends the job (Failed) before start returns.
    bool start(const Request& request);
    // "Cancel Downloading": a running transfer ends Cancelled. During the identification
    // the cancel is kept and given to the transfer as soon as it starts.
    void cancel();
    // Waits, handling the owner's events, until the job is at rest (the command line).
    void waitFinished();

    JobState state() const { return state_; }
    bool running() const;  // Identifying to Saving
    bool overUsb() const { return usb_; }

private:
    class Outcomes;

    void setState(JobState state);
    bool identify();
    bool startWorker();
    void onWorkerMessage(device::DeviceMessage message, std::uint32_t wParam, std::int32_t lParam);
    void onTransferDone();
    void finish(JobOutcome::Kind kind, JobState end, const QString& text, bool endLibrary, bool afterSave = false);

    device::Connection& connection_;
    Host& host_;
    Request request_;
    JobState state_ = JobState::Idle;
    bool usb_ = false;
    bool cancelWanted_ = false;
    SavedFile file_;
    ChannelRecord ownChannel_;
    std::shared_ptr<DownloadState> downloadState_;
    std::unique_ptr<Outcomes> outcomes_;  // the worker's message target, on the owner's thread
};

}  // namespace download
