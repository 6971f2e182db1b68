// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the logger answers on the configured connection. The report starts with it: a
// logger that answers needs no troubleshooting, and the process serving its line is no
// culprit.
#pragma once

#include "engine/doctor/environment.h"

namespace device {
class Connection;
}

namespace doctor {

// Asks for the logger on link (USB, or its COM port at the connection's speed and then at
// 2400 bit/s) as an operation of its own, showing nothing; the connection's own link is
// left as it was. False when it does not answer, when the link is not valid, or when
// another operation holds the connection.
bool loggerAnswers(device::Connection& connection, const ConfiguredConnection& link);

}  // namespace doctor
