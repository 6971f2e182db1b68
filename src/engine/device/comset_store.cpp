/*
 * Saves the chosen link in the settings store, switches the live connection to it and, when asked,
 * repeats the choice for the products that share it. Each write runs only while the earlier ones
 * succeeded. A failure stops the rest but does not roll back what is already stored, and each call
 * ends with a single message.
 */
#include "engine/device/comset_store.h"

#include "engine/device/comm_state.h"
#include "engine/device/comset_rules.h"
#include "engine/device/connection.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"
#include "engine/platform/settings.h"

namespace device {

bool StoreSerialConnection(Connection& conn, int com, int speed, bool allTypes) {
    // The first failed write is what the user hears about.
    long failed = settings::write(settings::kComKind, kKindRs232c);
    if (!failed) failed = settings::write(settings::kComportNumber, com);
    if (speed && !failed) failed = settings::write(settings::kBaudSelect, speed);
    if (!failed) {
        // The load must come after the writes and before the library call, which takes its port
        // and speed from the loaded state.
        conn.setConnectionKind(kKindRs232c);
        conn.LoadCommSettings();
        conn.InitSerialLibrary();
    }
    if (!failed && allTypes) {
        // Ten rewrites of the store: the window paints meanwhile.
        failed = platform::callOffThread([com] {
            // The ports go first, and the kind follows only if all of them were stored. Failing
            // here returns false although the connection has already switched.
            const long f = WriteForAllTypes(QStringLiteral("ComportNumber"), com);
            return f ? f : WriteForAllTypes(QStringLiteral("ComKind"), 0);
        });
    }
    if (failed)
        platform::showMessage(settings::describeWriteFailure(failed));
    else if (allTypes)
        platform::showInfo(QStringLiteral("Serial port for all types of devices set as COM%1.").arg(com));
    else
        platform::showInfo(QStringLiteral("Serial port set as COM%1.").arg(com));
    return !failed;
}

bool StoreUsbConnection(Connection& conn, bool allTypes) {
    long failed = settings::write(settings::kComKind, kKindUsb);
    // Only the kind changes here; port and speed keep their loaded values.
    if (!failed) conn.setConnectionKind(kKindUsb);
    if (!failed && allTypes) failed = platform::callOffThread([] { return WriteForAllTypes(QStringLiteral("ComKind"), 1); });
    if (failed)
        platform::showMessage(settings::describeWriteFailure(failed));
    else if (allTypes)
        platform::showInfo(QStringLiteral("All devices have been set to USB Communication."));
    else
        platform::showInfo(QStringLiteral("%1 %2").arg(QStringLiteral("HXL-30M"), QStringLiteral("Communication has been set to USB")));
    return !failed;
}

}  // namespace device
