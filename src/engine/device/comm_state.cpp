/*
 * Loads the communication settings in the order kind, speed, port, checking each value before
 * storing it. The first bad one ends the load, so at most one warning appears. Fallbacks go into
 * the state only; the store is not rewritten.
 */
#include "engine/device/comm_state.h"

#include "engine/platform/settings.h"
#include "engine/platform/messages.h"

#include <cstdint>

namespace device {

namespace {

// Returns false so that a failing check can warn and leave in one statement.
bool warn() {
    platform::showMessage(QString::fromLatin1(kSettingsLostText));
    return false;
}

}  // namespace

bool LoadCommSettings(CommState& state) {
    const int kind = settings::read(settings::kComKind);
    if (kind != kKindRs232c && kind != kKindUsb) {
        state.kind = kKindRs232c;
        return warn();
    }
    state.kind = kind;

    const int speed = settings::read(settings::kBaudSelect);
    if (speed != 19200 && speed != 9600 && speed != 4800) {
        state.baudRate = 19200;
        return warn();
    }
    state.baudRate = speed;

    // Widened: a stored INT_MIN minus 1 would overflow.
    const std::int64_t index = std::int64_t{settings::read(settings::kComportNumber)} - 1;
    // COM1 to COM256 map to 0 to 255; a stored 0 becomes -1 and is refused.
    if (index < 0 || index >= 256) {
        state.portIndex = 0;
        return warn();
    }
    state.portIndex = static_cast<int>(index);
    return true;
}

}  // namespace device
