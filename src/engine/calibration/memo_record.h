// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's 64-byte memo image, which keeps two calibrations: the moisture probe
// equation (bytes 0-5) and the voltage adjustment (bytes 6-11); bytes 12-63 are not ours.
// Reading and writing it over the connection's link, with the model checks and messages,
// and the two calibrations' fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <loggerlink/record.h>

#include "engine/device/outcome_texts.h"
#include <QtGlobal>

namespace device {
class Connection;
}

namespace calibration {

using MemoImage = std::array<std::uint8_t, loggerlink::kMemoSize>;

enum class Purpose { Voltage, Moisture };

// Y = aX + b: moisture in % (a, b in units of 0.0001 in the image), voltage in volts
// (a in units of 0.001, b in microvolts).
struct Equation {
    double slope = 0.0;
    double offset = 0.0;
    bool operator==(const Equation&) const = default;
};

inline constexpr char kCommunicationSucceeded[] = QT_TRANSLATE_NOOP("hxl", "Communication successfully completed.");
inline constexpr char kSettingsReadError[] = QT_TRANSLATE_NOOP("hxl", "Error in receiving new setting values.");
// Under "Error in receiving new setting values." when a write's reply was lost. The
// moisture dialog reads the equation again with Get Settings; a voltage adjustment the
// logger took changes its readings, and sent once more it would be applied twice.
inline constexpr char kMoistureMayHaveBeenTaken[] =
    QT_TRANSLATE_NOOP("hxl", "The logger may have taken the new settings all the same: check with Get Settings.");
inline constexpr char kVoltageMayHaveBeenTaken[] =
    QT_TRANSLATE_NOOP("hxl", "The logger may have taken the new adjustment all the same: check its readings before you send again.");
using device::kCommunicationError;   // no HXL-30M on USB
using device::kNoMoistureFunction;   // the moisture purpose on another model

// The image over the connection's link (USB or serial), or nullopt after the failure's
// message (none for a "HardWare"/"select" other than 0 or 1). The moisture purpose also
// requires an HXL-30M. The serial port is closed after the transfer whatever happens.
std::optional<MemoImage> ReadMemoImage(device::Connection& connection, Purpose purpose);
// Writes the whole image after the same checks; "Communication successfully completed."
// on success. A caller that owns one calibration passes the image it last read with its
// own fields changed, so the other calibration and bytes 12-63 stay in the logger.
// A failed write shows "Error in receiving new setting values.", except a moisture write
// over the serial link whose error state is fine but whose call returned 0: that one
// fails silently. A write whose reply was lost adds that the logger may have taken it.
bool WriteMemoImage(device::Connection& connection, Purpose purpose, const MemoImage& image);

// The purpose's equation; a calibration whose six bytes are all 0xFF was never written
// and reads as its default (moisture 0.0936 / -37.6, voltage 1.0 / 0 V).
Equation DecodeMemo(const MemoImage& image, Purpose purpose);
// Stores the purpose's two fields (values scaled and truncated toward zero, the slope's
// low 16 bits, the offset's low 32 bits); every other byte of the image stays as it was.
// A value exactly as DecodeMemo gives it for some field value is stored as that field
// value, so a number kept from a read goes back unchanged (scaling 0.000001 back by
// 1000000 alone would lose one unit for many offsets).
void EncodeMemo(Purpose purpose, const Equation& equation, MemoImage& image);

}  // namespace calibration
