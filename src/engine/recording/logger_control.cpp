/*
 * Carries out the exchanges with a logger over USB or serial: reading its settings, starting a
 * recording and stopping one. Each operation first constructs a DeviceOperation and ends as Busy
 * if that did not start, then identifies the logger and makes the library call through
 * platform::callOffThread. Reads and stops are judged by the library's last error state, where 1
 * means success, while a start is judged by the call's own result. The DeviceOperation lives until
 * the function returns, so the messages appear while it is still in force.
 */
#include "engine/recording/logger_control.h"

#include <algorithm>

#include <QString>

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include "engine/device/code_tables.h"
#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/device/device_operation.h"
#include "engine/device/identification.h"
#include "engine/device/lost_reply.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/settings.h"

namespace recording {
namespace {

constexpr int kMoistureMode = 2;
constexpr int kInstantaneousMode = 0;

bool OverUsb(const device::Connection& connection) {
    return connection.connectionKind() == device::kKindUsb;
}

// The bytes go into an array the result owns, so later library calls cannot change it. std::copy
// checks no bounds: the view must not be longer than the array.
LoggerHeader Copy(device::HeaderView view) {
    LoggerHeader h;
    std::copy(view.bytes().begin(), view.bytes().end(), h.header.begin());
    return h;
}

// The transfer preparation brings the settings header with it; the port is closed at
// once because no block follows. `callCounts`: Get Settings also wants the call's result,
// the start's refresh only the error state.
std::optional<LoggerHeader> ReadHeaderSerial(ZKRCom& com, bool callCounts) {
    std::uint32_t count = 0;
    const bool called = platform::callOffThread([&] {
        const bool ok = com.ZkInitDataGet(&count, 0) != 0;
        com.CloseComm();
        return ok;
    });
    // With callCounts false, a call that returned 0 still yields a header as long as the error
    // state is 1.
    if ((callCounts && !called) || com.GetLastErrState() != 1) return std::nullopt;
    return Copy(device::SerialHeader(*com.GetRecvAllData()));
}

std::optional<LoggerHeader> ReadSettingsUsb(ZKRUSB& usb) {
    std::uint16_t count = 0;
    // Both the call's result and the error state must be good here, as in the serial read with
    // callCounts true. The call needs somewhere to put the count, which is not used afterwards.
    const bool called = platform::callOffThread([&] { return usb.ZkDataGetReq1_USB(count) != 0; });
    if (!called || usb.GetLastErrState_USB() != 1) return std::nullopt;
    return Copy(device::UsbHeader(*usb.GetRecvAllData_USB()));
}

// The USB counterpart of ReadHeaderSerial with callCounts false: the call's result is ignored and
// only the error state decides.
std::optional<LoggerHeader> RefreshHeaderUsb(ZKRUSB& usb) {
    platform::callOffThread([&] { usb.ZkHeaderGetAll_USB(); });
    if (usb.GetLastErrState_USB() != 1) return std::nullopt;
    return Copy(device::UsbHeader(*usb.GetRecvAllData_USB()));
}

// Over the serial link: the older command set has only the machine code to tell the
// HXL-30M by; the newer one has the model class.
bool IsHxl30MSerial(device::Connection& connection, int commandSet) {
    // commandSet is the non-negative result of identifySerial; 0 selects the older set and any
    // other value the newer one.
    if (commandSet == 0) return connection.ProbeOlderSet(3) == 0;
    return connection.ReadModelClass() == device::kClassHxl30M;
}

// Both libraries take the same 17 arguments in the same order, so a change to one call belongs in
// the other as well. The number in each reserved field's name is its argument position. The name
// and start fields are passed as pointers into c, which must live until the call returns.
int SendStartNow(device::Connection& connection, bool usb, const loggerlink::StartCommand& c) {
    if (usb)
        return connection.usb().ZkDataSetStart_USB(
            c.interval, c.groupName.data(), c.unitName.data(), c.startField.data(), c.reserved5, c.dataKind,
            c.startMethod, c.recMode, c.preheat, c.reserved10, c.reserved11, c.upperLimit, c.lowerLimit,
            c.wirelessForbidden, c.startDelay, c.reserved16, c.reserved17);
    return connection.serial().ZkDataSetStart(
        c.interval, c.groupName.data(), c.unitName.data(), c.startField.data(), c.reserved5, c.dataKind,
        c.startMethod, c.recMode, c.preheat, c.reserved10, c.reserved11, c.upperLimit, c.lowerLimit,
        c.wirelessForbidden, c.startDelay, c.reserved16, c.reserved17);
}

// The logger erases its memory before it answers: seconds, during which the window paints.
int SendStart(device::Connection& connection, bool usb, const loggerlink::StartCommand& c) {
    // Capturing by reference is enough because callOffThread hands back the call's result, so the
    // call has ended by the time this function returns.
    return platform::callOffThread([&] { return SendStartNow(connection, usb, c); });
}

// The text is read as Latin-1, which suits the plain ASCII constants. Composed messages are UTF-8
// strings and do not go through here.
void Show(const char* text) { platform::showMessage(QString::fromLatin1(text)); }

void ShowNotConnectedUsb(device::Connection& connection) {
    device::Connection::ShowNotConnected(connection.usb().GetLastErrState_USB(), connection.usb().GetPortPath_USB());
}
void ShowInfo(const char* text) { platform::showInfo(QString::fromLatin1(text)); }

}  // namespace

SettingsReadResult GetSettings(device::Connection& connection, const PageBusy& pageBusy,
                               const std::function<void(const LoggerSettings&)>& show) {
    SettingsReadResult result;
    device::DeviceOperation op(connection, device::BusyRule::Hold, pageBusy);
    if (!op.started()) {
        result.outcome = LinkOutcome::Busy;
        return result;
    }

    LoggerSettings settings;
    std::optional<LoggerHeader> header;
    if (OverUsb(connection)) {
        op.leaveBusyToModelQuery();
        if (!op.requireUsbLogger()) {
            ShowNotConnectedUsb(connection);
            result.outcome = LinkOutcome::NoLogger;
            return result;
        }
        settings.preheatCapable = op.usbModelClass() == device::kClassHxl30M;
        header = ReadSettingsUsb(connection.usb());
    } else {
        // Nothing is shown from here when identification fails, unlike the USB branch, which shows
        // its own message.
        const int commandSet = op.identifySerial();
        if (commandSet < 0) {
            result.outcome = LinkOutcome::NoLogger;
            return result;
        }
        settings.preheatCapable = IsHxl30MSerial(connection, commandSet);
        header = ReadHeaderSerial(connection.serial(), true);
    }

    // Both links meet here, so a failed read gives the same message and outcome on either.
    if (!header) {
        Show(kSettingsReadError);
        result.outcome = LinkOutcome::Failed;
        return result;
    }
    settings.header = header->header;
    // Calling an empty std::function would throw, so a caller may pass none.
    if (show) show(settings);
    ShowInfo(kSettingsReceived);
    result.outcome = LinkOutcome::Done;
    result.settings = settings;
    return result;
}

// Runs as a chain of steps that each return early with their own outcome: identification, model
// checks, header refresh, composition, sending, saving. Nothing is sent as a start command until
// the composition is Ready.
StartResult StartRecording(device::Connection& connection, const StartRequest& request,
                           const platform::Clock& clock, const PageBusy& pageBusy) {
    StartResult result;
    device::DeviceOperation op(connection, device::BusyRule::Hold, pageBusy);
    if (!op.started()) {
        result.outcome = LinkOutcome::Busy;
        return result;
    }

    const bool usb = OverUsb(connection);
    // Stays -1 over USB, where lacksHxl30M does not read it.
    int commandSet = -1;
    if (!usb) {
        commandSet = op.identifySerial();
        if (commandSet < 0) {
            result.outcome = LinkOutcome::NoLogger;
            return result;
        }
    }
    // Asked once per mode check, and only for the modes that need an HXL-30M. A USB model
    // query that got no answer says nothing about the model: the not-connected check
    // below tells the user, not a message about a function the logger lacks.
    auto lacksHxl30M = [&] {
        if (!usb) return !IsHxl30MSerial(connection, commandSet);
        return op.usbModelClass() != device::kClassHxl30M && connection.usb().GetLastErrState_USB() == 1;
    };

    // A copy, because the preheat row may be changed below while the request is const; the
    // composition must be given this copy and not request.page.
    StartPageState page = request.page;
    if (page.measuringMode == kMoistureMode && lacksHxl30M()) {
        Show(kNoMoistureFunction);
        result.outcome = LinkOutcome::Refused;
        return result;
    }
    // Unlike moisture, this mode goes on without the function: the preheat row is set to off and
    // the start continues. The two modes exclude each other, so the model is asked for at most
    // once per start.
    if (page.measuringMode == kInstantaneousMode && lacksHxl30M()) {
        Show(kNoPreheatFunction);
        page.preheatIndex = device::kPreheatOffIndex;
        result.preheatSwitchedOff = true;
    }
    // Comes after the model checks, so another model that answers in moisture mode is refused with
    // the function message instead. preheatSwitchedOff may already be true when this returns
    // NoLogger.
    if (usb && !op.requireUsbLogger()) {
        ShowNotConnectedUsb(connection);
        result.outcome = LinkOutcome::NoLogger;
        return result;
    }

    if (page.changeFlag == 0)
        result.refreshed = usb ? RefreshHeaderUsb(connection.usb()) : ReadHeaderSerial(connection.serial(), false);
    std::optional<device::HeaderView> header;
    // The view refers to the bytes inside result.refreshed, which must not be reassigned while the
    // header is in use. The header is null both after a failed refresh and when none was wanted;
    // the page's changeFlag tells the two apart.
    if (result.refreshed) header = result.refreshed->view();

    // A failed refresh comes back as RefreshFailed with "Communication error." among the
    // messages.
    const StartComposition& composition = result.composition.emplace(
        ComposeStartCommand(page, request.options, header ? &*header : nullptr, request.lastUsed, clock));
    // Messages are shown whatever the outcome, so a composition that is Ready can still bring
    // some.
    for (const std::string& text : composition.messages) platform::showMessage(QString::fromStdString(text));
    if (composition.outcome != StartOutcome::Ready) {
        result.outcome =
            composition.outcome == StartOutcome::RefreshFailed ? LinkOutcome::Failed : LinkOutcome::Refused;
        return result;
    }

    // A result of 0 is the failure here; the error state is only fetched to word the message.
    if (SendStart(connection, usb, composition.command) == 0) {
        // A start the logger did not take must not pass silently.
        const int state = usb ? connection.usb().GetLastErrState_USB() : connection.serial().GetLastErrState();
        platform::showMessage(device::FailureText(kCommunicationError, state, kStartMayHaveBeenTaken));
        result.outcome = LinkOutcome::Failed;
        return result;
    }
    // A failed save is reported but does not change the outcome, since the logger has already
    // taken the start.
    if (const long status = SaveLastSettings(composition.lastUsed); status != 0)
        platform::showMessage(settings::describeWriteFailure(status));
    ShowInfo(kCommunicationDone);
    result.outcome = LinkOutcome::Done;
    return result;
}

LinkOutcome StopRecording(device::Connection& connection, const PageBusy& pageBusy) {
    device::DeviceOperation op(connection, device::BusyRule::Hold, pageBusy);
    if (!op.started()) return LinkOutcome::Busy;

    // Each link sets this from its own library's error state, so the message and outcome below are
    // shared.
    bool stopped = false;
    if (OverUsb(connection)) {
        if (!op.requireUsbLogger()) {
            ShowNotConnectedUsb(connection);
            return LinkOutcome::NoLogger;
        }
        // The call's own result is not looked at: the error state tells.
        platform::callOffThread([&] { connection.usb().ZkRecStop_USB(); });
        stopped = connection.usb().GetLastErrState_USB() == 1;
    } else {
        // The error state is only looked at once a logger has been identified, so a missing one
        // ends as NoLogger and not as Failed.
        if (op.identifySerial() < 0) return LinkOutcome::NoLogger;
        platform::callOffThread([&] { connection.serial().ZkRecStop(); });
        stopped = connection.serial().GetLastErrState() == 1;
    }

    if (!stopped) {
        Show(kStopFailed);
        return LinkOutcome::Failed;
    }
    ShowInfo(kCommunicationDone);
    return LinkOutcome::Done;
}

}  // namespace recording
