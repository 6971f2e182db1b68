// SPDX-License-Identifier: GPL-3.0-or-later
// The communication state the view keeps for the whole run, and its load from the
// settings store.
#pragma once

#include <QtGlobal>

namespace device {

inline constexpr int kKindRs232c = 0;
inline constexpr int kKindUsb = 1;

inline constexpr char kSettingsLostText[] =
    QT_TRANSLATE_NOOP("hxl", "The most recent communication port settings may have been lost.\n"
    "Please make the communication port settings again.");

struct CommState {
    int kind = kKindUsb;
    int baudRate = 19200;
    int portIndex = 0;  // COM number - 1, 0-255

    int portNumber() const { return portIndex + 1; }
};

// Reloads kind, speed and port index from the store. The first invalid value falls back
// (kind 0, speed 19200, port index 0), the warning is shown once, and the values after it
// keep what they held. Returns false when the warning was shown.
bool LoadCommSettings(CommState& state);

}  // namespace device
