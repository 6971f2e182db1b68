// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/doctor/logger_answer.h"

#include "engine/device/connection.h"
#include "engine/device/device_operation.h"
#include "engine/device/logger_search.h"
#include "engine/platform/off_thread.h"

namespace doctor {

namespace {

// Asks on whatever kind and port index the connection holds now, so loggerAnswers must set both
// first.
bool ask(device::Connection& connection) {
    if (connection.connectionKind() == device::kKindUsb) {
        // The model query sets and clears the busy state itself.
        device::DeviceOperation op(connection, device::BusyRule::Leave);
        return device::UsbLoggerFound(connection);
    }
    device::DeviceOperation op(connection);
    // Not started means that the connection could not be taken, which counts as no answer.
    if (!op.started()) return false;
    connection.InitSerialLibrary();
    const device::DeviceCommandBlock block;
    device::SerialSearchHooks quiet;
    quiet.searching = [](int) {};
    quiet.found = [](int) {};
    // TryPort takes the COM number, the connection an index from 0: index 0 asks COM1.
    const int port = connection.portIndex() + 1;
    return device::TryPort(connection, block, port, connection.baudRate(), false, quiet) ||
           device::TryPort(connection, block, port, device::kFallbackSpeed, true, quiet);
}

}  // namespace

bool loggerAnswers(device::Connection& connection, const ConfiguredConnection& link) {
    // Tested before anything changes: the kind and port index set below are shared with a running
    // operation.
    if (connection.busy() || platform::waitingOffThread()) return false;
    if (link.kind != device::kKindUsb && link.kind != device::kKindRs232c) return false;
    if (link.portNumber < 1 || link.portNumber > 256) return false;
    // Kept for the restore after ask(). A return added in between would leave the connection on
    // the link being checked.
    const int kind = connection.connectionKind();
    const int portIndex = connection.portIndex();
    connection.setConnectionKind(link.kind);
    connection.setPortIndex(link.portNumber - 1);
    const bool answers = ask(connection);
    connection.setConnectionKind(kind);
    connection.setPortIndex(portIndex);
    return answers;
}

}  // namespace doctor
