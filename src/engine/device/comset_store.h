// SPDX-License-Identifier: GPL-3.0-or-later
// Storing a chosen connection, as the port page's Set does: the kind, the port and speed
// for the serial link, the same choice for every product that shares it when asked, and
// the message that says what was stored. Both front ends store through here.
#pragma once

namespace device {

class Connection;

// Serial link on COM<com>; speed 0 leaves the stored speed as it is. On success the
// connection reloads the store and reopens the serial library. True when everything was
// stored; otherwise the store's failure was shown and nothing is claimed as set.
bool StoreSerialConnection(Connection& connection, int com, int speed, bool allTypes);
// USB link; true when stored.
bool StoreUsbConnection(Connection& connection, bool allTypes);

}  // namespace device
