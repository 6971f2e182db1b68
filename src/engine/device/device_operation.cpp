#include "engine/device/device_operation.h"

#include "engine/device/connection.h"
#include "engine/platform/off_thread.h"

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

namespace device {

DeviceOperation::DeviceOperation(Connection& connection, BusyRule rule, std::function<void(bool)> pageBusy)
    : connection_(connection), rule_(rule), pageBusy_(std::move(pageBusy)) {
    // Nested in another operation's wait (a handler reached by a way round the locked
    // input): as busy as the flag says.
    if (rule_ == BusyRule::Hold && (connection_.busy() || platform::waitingOffThread())) return;
    started_ = true;
    setBusy(true);
}

DeviceOperation::~DeviceOperation() {
    if (!started_) return;
    connection_.serial().BaudRateSetA(connection_.baudRate());
    setBusy(false);
    // Closing leaves the error states alone, so callers may still look at them. A line
    // that still owes a reply is let settle first, up to that reply's time on the line.
    platform::runOffThread([this] {
        connection_.serial().CloseComm();
        connection_.usb().DllEndFunc_USB();
    });
}

void DeviceOperation::setBusy(bool busy) {
    if (rule_ == BusyRule::Hold) connection_.SetBusy(busy ? 1 : 0);
    if (pageBusy_) pageBusy_(busy);
}

int DeviceOperation::identifySerial() {
    connection_.LoadCommSettings();
    connection_.InitSerialLibrary();
    return connection_.IdentifyBySetting();
}

bool DeviceOperation::requireUsbLogger() {
    const bool ok = connection_.IsNewModelOnUsb() && connection_.usb().GetLastErrState_USB() == 1;
    holdAgain();
    return ok;
}

int DeviceOperation::usbModelClass() {
    const int modelClass = connection_.ReadModelClassUsb();
    holdAgain();
    return modelClass;
}

void DeviceOperation::holdAgain() {
    if (rule_ == BusyRule::Hold && holdAfterModelQuery_) connection_.SetBusy(1);
}

}  // namespace device
