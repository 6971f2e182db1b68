// The logger a download is started on, found as both front ends find it: over USB an
// HXL-30M must answer; over the serial link the stored settings are loaded, the port
// opened and the logger identified in the stored order.
#pragma once

#include <functional>

namespace device {
class Connection;
}

namespace download {

// True when the download may start. False: no suitable logger, "HXL-30M is not
// connected." shown where its rules say, the serial library left at the loaded speed.
// beforeSerialQuery runs once the serial port is selected, before the logger is asked
// (the page locks its controls there).
bool IdentifyForDownload(device::Connection& conn, bool usb, const std::function<void()>& beforeSerialQuery = {});

}  // namespace download
