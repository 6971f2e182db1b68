// SPDX-License-Identifier: GPL-3.0-or-later
// The error vocabulary of the communication libraries, as GetLastErrState reports it.
#pragma once

namespace loggerlink {

enum ErrState : int {
    kOk = 1,             // last exchange succeeded
    kNotInitialised = 0, // no port selected, or nothing done yet
    kPortAbsent = -1,    // the device path does not exist
    kPortBusy = -2,      // another program holds the port
    kPortDenied = -3,    // no permission (see the dialout group)
    kTimeout = -4,       // no complete reply within the operation's time-out
    kBadData = -5,       // a reply arrived but was corrupt, short or for another request
    kDeviceStatus = -6,  // the logger answered with a non-zero status
    kCancelled = -7,     // the cancel flag was raised during the call
    kLineDead = -8,      // the line went away (cable pulled, pty closed)
    kBadArgument = -9,   // the call's arguments were out of range
};

const char* errStateName(int state);

}  // namespace loggerlink
