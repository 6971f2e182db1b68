// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of every synchronous device operation (Get Settings, Start, Stop, memo read or
// write, the logger search), written once for every page, dialog and the command-line tool:
//
//   DeviceOperation op(connection);          // busy on (or nothing at all while busy)
//   if (!op.started()) return;
//   if (op.identifySerial() < 0) return;     // load settings, select port, identify
//   ... the library operation, its messages ...
//                                            // at scope end: speed restored, busy off,
//                                            // both libraries' ports released
//
// Releasing the ports at the end keeps the logger free for the other programs of the
// family (and a second copy of this one) between operations. A download, which outlives
// the handler that starts it, does not use this frame.
#pragma once

#include <functional>

namespace device {

class Connection;

enum class BusyRule {
    Hold,   // a page handler: does nothing while busy, holds the busy state meanwhile
    Leave,  // the caller locks its own controls (Download page, calibration dialogs)
};

class DeviceOperation {
public:
    // pageBusy, when given, locks and unlocks the caller's own buttons with the busy state.
    explicit DeviceOperation(Connection& connection, BusyRule rule = BusyRule::Hold,
                             std::function<void(bool busy)> pageBusy = {});
    ~DeviceOperation();
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;

    // False when the busy flag was already set, or another operation is waiting for the
    // logger on this thread: nothing may run.
    bool started() const { return started_; }

    // Serial link: reloads the communication state, selects port and speed in the serial
    // library and identifies the logger in the stored order. 0 older command set, 1 newer,
    // -1 no suitable logger ("HXL-30M is not connected." has been shown).
    int identifySerial();
    // USB link: whether an HXL-30M answers. The busy state is held again afterwards (the
    // model query clears it). The caller shows its own message when it does not.
    bool requireUsbLogger();
    // USB link: the model class (0 when the query failed), with the busy state held again
    // afterwards.
    int usbModelClass();
    // From now on the busy state stays as the USB model query leaves it: clear, so the
    // window's menus and Close are usable while the caller's own buttons stay locked.
    // Get Settings over USB works so.
    void leaveBusyToModelQuery() { holdAfterModelQuery_ = false; }

private:
    void setBusy(bool busy);
    // The USB model query clears the busy flag on its way out.
    void holdAgain();

    Connection& connection_;
    BusyRule rule_;
    std::function<void(bool)> pageBusy_;
    bool started_ = false;
    bool holdAfterModelQuery_ = true;
};

}  // namespace device
