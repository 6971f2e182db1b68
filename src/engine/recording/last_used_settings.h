// SPDX-License-Identifier: GPL-3.0-or-later
// The recording settings last sent to a logger, kept in the settings store so that the
// Start Recording page comes up with them.
#pragma once

#include <cstdint>

namespace recording {

// Each field with the width and coding of the same field of the settings header.
struct LastUsedSettings {
    std::uint16_t interval = 600;    // seconds
    std::uint8_t startMethod = 0;    // 1 Programmed, 0 Immediate
    std::uint8_t recordingMode = 0;  // 0x80 One Time, 0 Endless
    std::uint8_t preheat = 0;        // preheat code
    std::uint8_t dataKind = 'V';     // data kind character
    bool operator==(const LastUsedSettings&) const = default;
};

// "Interval", "StartMode", "RecMode", "DataKind" and "TempUnit" of "HXL30M Communication
// Section", with their defaults when absent; only the low 16 bits (interval) or 8 bits
// (the others) of a stored value count.
LastUsedSettings LoadLastSettings();
// Writes the five values in that order, each as an unsigned number, in one store update.
// Returns the store's status (0 = saved, otherwise nothing was written).
long SaveLastSettings(const LastUsedSettings& s);

}  // namespace recording
