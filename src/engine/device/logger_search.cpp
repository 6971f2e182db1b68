/*
 * Finds the logger by putting the machine-code query to one port after another. ProbeComPorts
 * opens and closes each COM number to learn which are usable, and its result has the form
 * SearchSerialPorts takes. SearchSerialPorts picks the next usable port and hands it to TryPort at
 * up to two speeds; TryPort judges the reply and, on a hit, moves the connection to that port
 * before telling the front end. All attempts share the connection's one serial library object, so
 * its port, speed and error state carry over from step to step.
 */
#include "engine/device/logger_search.h"

#include "engine/device/command_runner.h"
#include "engine/device/connection.h"
#include "engine/device/identification.h"
#include "engine/platform/off_thread.h"

#include <zkrcom/zkrcom.h>

namespace device {

QString SearchingText(int port) { return QStringLiteral("Searching COM%1 ...").arg(port); }

QString FoundAtPortText(int port) {
    return QStringLiteral("Found %1 Unit at COM%2 Will Set System.").arg(QLatin1String(kSearchModelName)).arg(port);
}

QString SetSerialQuestion(int port) {
    return FoundAtPortText(port) + QStringLiteral("\n\nSet the Serial Port to COM%1?").arg(port);
}

bool TryPort(Connection& connection, const DeviceCommandBlock& block, int port, int speed, bool fallback,
             const SerialSearchHooks& hooks) {
    ZKRCom& com = connection.serial();
    // A new port closes the last one, which a silent logger left to settle for a few
    // characters' time: off the window thread with the question itself.
    platform::runOffThread([&] { com.DllInitFunc(port, speed); });
    // The caller's block is reused for later attempts, so the command code is changed in a copy.
    DeviceCommandBlock query = block;
    query.code = kCmdMachineCode;
    RunSerialCommand(com, query);
    const loggerlink::SerialReplyRecord* rec = com.GetRecvAllData();
    // High byte first: bytes 4 and 70 give 4 * 256 + 70 = 1094, the code looked for.
    const int code = rec->u8(loggerlink::SerialReplyRecord::kMachineCode) * 256 +
                     rec->u8(loggerlink::SerialReplyRecord::kMachineCode + 1);
    const bool ok = com.GetLastErrState() == 1;

    bool found = false;
    if (ok && code == kHxl30mSearchCode) {
        // The index counts from 0, so COM3 is index 2. It is set before the hook runs, which may
        // rely on it.
        connection.setPortIndex(port - 1);
        if (hooks.found) hooks.found(port);
        found = true;
    }
    // A first attempt that got an answer already ran at the loaded speed and needs no reset.
    if (fallback || !ok) com.BaudRateSetA(connection.baudRate());
    return found;
}

int SearchSerialPorts(Connection& connection, const DeviceCommandBlock& block,
                      const std::array<bool, kComButtonCount>& available, int availableCount,
                      const SerialSearchHooks& hooks) {
    int previous = 0;
    for (int pass = 0; pass < availableCount; ++pass) {
        int port = 0;
        // With COM2 and COM5 usable the passes pick 2, then 5; a further pass leaves port at 0 and
        // ends the search.
        for (int n = previous + 1; n <= kComButtonCount; ++n) {
            if (available[static_cast<std::size_t>(n - 1)]) {
                port = n;
                break;
            }
        }
        if (port == 0) break;
        previous = port;
        if (hooks.searching) hooks.searching(port);
        if (TryPort(connection, block, port, connection.baudRate(), false, hooks) ||
            TryPort(connection, block, port, kFallbackSpeed, true, hooks))
            return port;
    }
    return 0;
}

bool UsbLoggerFound(Connection& connection) { return connection.ReadModelClassUsb() == kClassHxl30M; }

}  // namespace device

namespace device {

PortAvailability ProbeComPorts(ZKRCom& com) {
    PortAvailability ports;
    for (int n = 1; n <= kComButtonCount; ++n) {
        com.ZKROpenComm(n, 4096, 4096);
        if (com.GetLastErrState() == 1) {
            ports.available[static_cast<std::size_t>(n - 1)] = true;
            ++ports.count;
        } else {
            com.ClearError();
        }
        com.CloseComm();
    }
    return ports;
}

}  // namespace device
