#include "engine/download/download_job.h"

#include "engine/archive/archiver.h"
#include "engine/device/connection.h"
#include "engine/download/download_outcome.h"
#include "engine/download/download_procedure.h"
#include "engine/download/download_texts.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/settings.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include <QCoreApplication>
#include <QObject>

#include <mutex>

namespace download {
namespace {

// The worker's display calls, passed on while the job's host is there. The worker keeps
// this alive through its step; a job that goes first cuts it off, so a host that is being
// destroyed is never called from the worker.
class DetachableDisplay final : public DownloadDisplay {
public:
    explicit DetachableDisplay(DownloadDisplay& to) : to_(&to) {}
    void detach() {
        std::lock_guard lock(m_);
        to_ = nullptr;
    }
    void showHeader(const HeaderTexts& texts) override {
        std::lock_guard lock(m_);
        if (to_) to_->showHeader(texts);
    }
    void setProgressRange(int low, int high) override {
        std::lock_guard lock(m_);
        if (to_) to_->setProgressRange(low, high);
    }
    void setProgress(int position) override {
        std::lock_guard lock(m_);
        if (to_) to_->setProgress(position);
    }
    void setDataCount(const std::string& text) override {
        std::lock_guard lock(m_);
        if (to_) to_->setDataCount(text);
    }

private:
    std::mutex m_;
    DownloadDisplay* to_;
};

// The identification's own message for -1: "not connected", except for an order value the
// identification does not know, which ends without one.
QString NoLoggerText(bool usb) {
    if (!usb) {
        const int order = settings::read(settings::kHardWareSelect);
        if (order != 0 && order != 1) return {};
    }
    return QString::fromLatin1(device::kNotConnectedText);
}

}  // namespace

// Where the worker's outcome messages arrive: an object on the owner's thread.
class DownloadJob::Outcomes final : public QObject, public device::MessageTarget {
public:
    explicit Outcomes(DownloadJob& job) : job_(job) {}
    QObject* messageContext() override { return this; }
    void onDeviceMessage(device::DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) override {
        job_.onWorkerMessage(message, wParam, lParam);
    }
    std::shared_ptr<DetachableDisplay> display;

private:
    DownloadJob& job_;
};

DownloadJob::DownloadJob(device::Connection& connection, Host& host)
    : connection_(connection), host_(host), outcomes_(std::make_unique<Outcomes>(*this)) {}

DownloadJob::~DownloadJob() {
    if (outcomes_->display) outcomes_->display->detach();
    if (state_ == JobState::Transferring || state_ == JobState::Cancelling) connection_.CancelDownload();
    // The worker's late messages find no target and are dropped; the connection's session
    // waits for the worker when it ends.
    outcomes_.reset();
}

bool DownloadJob::running() const {
    return state_ != JobState::Idle && state_ != JobState::Done && state_ != JobState::Failed;
}

void DownloadJob::setState(JobState state) {
    state_ = state;
    host_.stateChanged(state);
}

bool DownloadJob::start(const Request& request) {
    // Reached inside another operation's wait for the logger (a way round the locked
    // input), the start is refused as a busy page's would be.
    if (running() || connection_.busy() || platform::waitingOffThread()) return false;
    request_ = request;
    usb_ = connection_.connectionKind() == device::kKindUsb;
    cancelWanted_ = false;
    file_ = {};
    if (!identify()) {
        finish(JobOutcome::Kind::NoLogger, JobState::Failed, NoLoggerText(usb_), false);
        return true;
    }
    startWorker();
    return true;
}

bool DownloadJob::identify() {
    if (usb_) {
        // Over USB nothing is loaded or opened first, and the page stays as it is.
        setState(JobState::Identifying);
        if (connection_.IsNewModelOnUsb()) return true;
        device::Connection::ShowNotConnected(connection_.usb().GetLastErrState_USB(), connection_.usb().GetPortPath_USB());
        return false;
    }
    connection_.LoadCommSettings();
    connection_.InitSerialLibrary();
    setState(JobState::Identifying);
    // Each of its questions to the logger runs off the window thread (command_runner.h).
    if (connection_.IdentifyBySetting() >= 0) return true;
    connection_.serial().GetRecvAllData()->clear();
    connection_.serial().BaudRateSetA(connection_.baudRate());
    return false;
}

bool DownloadJob::startWorker() {
    downloadState_ = std::make_shared<DownloadState>();
    downloadState_->setRangeChooser(request_.rangeOfHeader);
    auto display = std::make_shared<DetachableDisplay>(host_.display());
    outcomes_->display = display;
    const platform::Clock& clock = request_.clock ? *request_.clock : platform::systemClock();
    const device::DeviceCommandBlock block{outcomes_.get(), device::kCmdDownload, request_.range};
    device::DownloadStep step =
        usb_ ? MakeUsbDownloadStep(connection_.usb(), *display, request_.dateFormat, clock, downloadState_)
             : MakeSerialDownloadStep(connection_.serial(), *display, request_.dateFormat, clock, downloadState_);
    // The step holds the display for as long as the worker may call it.
    device::DownloadStep held = [display, step = std::move(step)](const device::DeviceCommandBlock& b,
                                                                 device::CancelEvent& cancel) {
        return step(b, cancel);
    };
    setState(JobState::Transferring);
    const bool started = usb_ ? connection_.StartUsbDownload(block, std::move(held))
                              : connection_.StartSerialDownload(block, std::move(held));
    if (!started) {
        // The running download keeps the library; it is not ended under it.
        const QString text = QString::fromUtf8(kDownloadNotStarted);
        platform::showMessage(text);
        finish(JobOutcome::Kind::NotStarted, JobState::Failed, text, false);
        return false;
    }
    if (cancelWanted_) cancel();
    return true;
}

void DownloadJob::cancel() {
    switch (state_) {
    case JobState::Identifying: cancelWanted_ = true; break;
    case JobState::Transferring:
        setState(JobState::Cancelling);
        connection_.CancelDownload();
        break;
    case JobState::Cancelling: connection_.CancelDownload(); break;
    default: break;
    }
}

void DownloadJob::waitFinished() {
    while (running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void DownloadJob::onWorkerMessage(device::DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) {
    const std::optional<WorkerOutcome> outcome = WorkerOutcomeOf(message);
    if (!outcome || (state_ != JobState::Transferring && state_ != JobState::Cancelling)) return;
    outcomes_->display.reset();
    switch (outcome->kind) {
    case WorkerOutcome::Done:
        setState(JobState::Saving);
        if (wParam != device::kCmdDownload) {
            finish(JobOutcome::Kind::TransferFailed, JobState::Failed, {}, true);
            return;
        }
        onTransferDone();
        return;
    case WorkerOutcome::Cancelled:
        setState(JobState::Saving);
        ShowDownloadCancelled();
        finish(JobOutcome::Kind::Cancelled, JobState::Failed, QString::fromUtf8(kDownloadCancelled), true);
        return;
    case WorkerOutcome::Failed:
        setState(JobState::Saving);
        ShowDownloadFailed(lParam);
        finish(lParam == 1 ? JobOutcome::Kind::NoRecordedData : JobOutcome::Kind::TransferFailed, JobState::Failed,
               QString::fromUtf8(FailureText(lParam)), true);
        return;
    }
}

void DownloadJob::onTransferDone() {
    SaveTarget target = host_.saveTarget(DownloadedFileKind(connection_, usb_));
    target.eventBaseTime = downloadState_->eventBaseTime();
    target.startTime = downloadState_->sampledStartTime();
    const bool automaticName = target.path.isEmpty() && target.action == kActionAutomatic;
    switch (CheckDownloadDone(connection_, usb_, automaticName)) {
    case DoneCheck::NoData: finish(JobOutcome::Kind::NoDataArea, JobState::Failed, {}, true); return;
    case DoneCheck::CommunicationError:
        finish(JobOutcome::Kind::CommunicationError, JobState::Failed, QString::fromUtf8(kCommunicationError), true);
        return;
    case DoneCheck::Complete: break;
    }
    ChannelRecord* channel = host_.channel();
    file_ = SaveDownloadedData(connection_, usb_, channel ? *channel : ownChannel_, target);
    if (file_.saved) host_.fileSaved(file_, target);
    if (file_.saved && request_.archiver) {
        const platform::Clock& clock = request_.clock ? *request_.clock : platform::systemClock();
        request_.archiver->archiveDownload(connection_, usb_, file_.names.path, clock.now());
    }
    const QString done = QString::fromUtf8(kCommunicationDone);
    if (file_.saved)
        finish(JobOutcome::Kind::Saved, JobState::Done, done, true, true);
    else
        finish(JobOutcome::Kind::NotSaved, JobState::Failed, done, true, true);
}

void DownloadJob::finish(JobOutcome::Kind kind, JobState end, const QString& text, bool endLibrary, bool afterSave) {
    // The library's end closes a line that may still owe the reply a cancel cut off, and
    // lets it settle: seconds at a low speed, so off the owner's thread.
    if (endLibrary) platform::runOffThread([&] { EndDownloadLibrary(connection_, usb_, afterSave); });
    JobOutcome outcome;
    outcome.kind = kind;
    outcome.usb = usb_;
    outcome.text = text;
    outcome.file = file_;
    setState(end);
    host_.finished(outcome);
}

}  // namespace download
