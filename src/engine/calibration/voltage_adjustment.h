// SPDX-License-Identifier: GPL-3.0-or-later
// The voltage adjustment Y = aX + b the logger keeps in its memo: the user's 1-point or
// 2-point correction combined with the stored adjustment, its bounds, and the Send and
// Initialize operations that read, compute and write it. The reading fields' texts are
// parsed and shown here too, so the dialog only moves them between widgets and state.
#pragma once

#include "engine/calibration/memo_record.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <QtGlobal>

namespace device {
class Connection;
}

namespace calibration {

inline constexpr char kSameInputs[] = QT_TRANSLATE_NOOP("hxl", "The input value is incorrect and adjustment cannot ocur.");
inline constexpr char kZeroSlope[] = QT_TRANSLATE_NOOP("hxl", "The slope is 0.");
inline constexpr char kSlopeRange[] = QT_TRANSLATE_NOOP("hxl", "The range of the slope is 0.5 =< a <= 2.0.");
inline constexpr char kOffsetRange[] = QT_TRANSLATE_NOOP("hxl", "The additional offset value exceeds +-30(V).");
inline constexpr char kEnterNumber[] = QT_TRANSLATE_NOOP("hxl", "Please enter a number.");

inline constexpr Equation kNeutralAdjustment{1.0, 0.0};
// Both ends are accepted.
inline constexpr double kMinSlope = 0.5;
inline constexpr double kMaxSlope = 2.0;
inline constexpr double kMaxOffsetVolts = 30.0;

enum class AdjustMode { OnePoint = 0, TwoPoint = 1 };

// What the logger shows (X) and what it should show (Y), in volts, at one or two inputs.
struct Readings {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A computation's result, or the refusal's text (the caller shows it).
struct OffsetResult {
    double offset = 0;
    const char* refusal = nullptr;
};
struct AdjustmentResult {
    Equation adjustment;
    const char* refusal = nullptr;
};

// The stored offset shifted by Y1 - X1; refused beyond +-30 V.
OffsetResult ComputeOnePoint(double storedOffset, double x1, double y1);
// Checks in this order: X1 = X2, slope 0, the new slope outside 0.5..2.0, the new
// offset beyond +-30 V. The new adjustment applies the user's line on top of the stored one.
AdjustmentResult ComputeTwoPoint(const Equation& stored, const Readings& readings);

// Which reading fields take input: the first point always, the second in 2-point mode.
constexpr bool SecondPointEnabled(AdjustMode mode) { return mode == AdjustMode::TwoPoint; }

// A reading field's text: a decimal number, blanks around it allowed; nothing else
// (empty, letters, "inf", hexadecimal, out of range) is a number.
std::optional<double> ParseReading(std::string_view text);
// Up to 15 significant digits, independent of the locale; 0 shows as "0".
std::string FormatReading(double volts);

enum class AdjustOutcome {
    Written,  // "Communication successfully completed." was shown
    Failed,   // a memo transfer failed (its message shown, or none for an unknown order)
    Refused,  // the computation refused (its message shown); nothing was written
};

// Locks and unlocks the caller's action buttons around the transfers.
using LockButtons = std::function<void(bool locked)>;

// Reads the stored adjustment, combines it with the readings, and writes the result into
// the image just read, so the moisture equation and bytes 12-63 go back as they were. A
// 1-point adjustment writes the stored slope field back unchanged. `written`, when given,
// receives the adjustment the logger holds after a write (as its fields decode).
AdjustOutcome SendAdjustment(device::Connection& connection, AdjustMode mode, const Readings& readings,
                             const LockButtons& lock, Equation* written = nullptr);
// Writes the neutral adjustment (a = 1.0, b = 0 V). It reads the image first like Send,
// so that the rest of the memo is kept; when that read fails nothing is written.
AdjustOutcome InitializeAdjustment(device::Connection& connection, const LockButtons& lock,
                                   Equation* written = nullptr);

}  // namespace calibration
