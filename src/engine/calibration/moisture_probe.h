// SPDX-License-Identifier: GPL-3.0-or-later
// The moisture probe equation Y = aX + b by which an HXL-30M turns a probe's reading
// into percent: the probes' default values, the equation's text, the 1-point and 2-point
// adjustments, the reading fields' texts, and reading and sending the equation through
// the memo image.
#pragma once

#include "engine/calibration/memo_record.h"

#include <QString>

#include <optional>
#include <QtGlobal>

namespace device {
class Connection;
}

namespace calibration {

inline constexpr char kAdjustBeforeReadText[] =
    QT_TRANSLATE_NOOP("hxl", "Before making adjustments, either get settings or send the initial settings. ");
inline constexpr char kSendBeforeReadText[] =
    QT_TRANSLATE_NOOP("hxl", "Before sending the settings, either get settings or send the initial settings.");
inline constexpr char kOffsetExceedsText[] = QT_TRANSLATE_NOOP("hxl", "The additional offset value exceeds 100(\u00B0" "C Calculated).");
inline constexpr char kSamePointsText[] = QT_TRANSLATE_NOOP("hxl", "The input value is incorrect and adjustment cannot ocur.");
inline constexpr char kZeroSlopeText[] = QT_TRANSLATE_NOOP("hxl", "The slope is 0.0.");
inline constexpr char kNotANumberText[] = QT_TRANSLATE_NOOP("hxl", "Please enter a number.");
// The slope field is unsigned 16-bit in units of 0.0001.
inline constexpr char kSlopeOutOfRangeText[] =
    QT_TRANSLATE_NOOP("hxl", "The slope cannot be sent: it must be between 0.0000 and 6.5535.");

inline constexpr double kMaxSlope = 6.5535;
inline constexpr double kMaxOffset = 100.0;

enum class Probe { Ec10, Ec20 };

// EC-10: 0.0936 / -37.6; EC-20: 0.0695 / -29.0.
Equation ProbeDefaults(Probe probe);

// "Y = 0.0936 X - 37.6000"; empty when both a and b are 0.
QString EquationText(const Equation& equation);

enum class AdjustmentMode { OnePoint = 0, TwoPoint = 1 };

// Current (x) and post-adjusted (y) readings in percent.
struct AdjustmentPoints {
    double x1 = 0, y1 = 0;
    double x2 = 0, y2 = 0;
};

// Either the adjusted equation or the refusal's text (the equation then stays as it was).
struct AdjustmentResult {
    std::optional<Equation> equation;
    QString refusal;
};

// 1-point moves the offset by y1 - x1; 2-point scales the slope by the points' gradient
// and moves the offset to match. An offset beyond +-100 is refused; the slope is not
// checked here (see SlopeFitsField).
AdjustmentResult AdjustEquation(const Equation& equation, AdjustmentMode mode, const AdjustmentPoints& points);

// Whether the slope can be stored in the memo's unsigned 16-bit slope field.
bool SlopeFitsField(double slope);

// Why an equation given as its two numbers cannot be sent: a slope that does not fit its
// field, or an offset beyond +-100 (the bound an adjustment keeps to). Empty when it can.
QString EquationRefusal(const Equation& equation);

// A reading field's text: up to 15 significant digits, 0 as "0".
QString ReadingText(double value);
// The number in a reading field (spaces around it allowed); nullopt when it holds none.
std::optional<double> ParseReading(const QString& text);

// What Get Settings read: the whole image, kept so that a send writes back everything
// but the moisture fields, and the equation decoded from it.
struct MoistureSettings {
    MemoImage image{};
    Equation equation;
};

// Reads the memo image (with the HXL-30M check and the memo record's messages); nullopt
// when that failed.
std::optional<MoistureSettings> GetMoistureEquation(device::Connection& connection);

// `lastRead` with the moisture fields set to the equation: the voltage adjustment and
// bytes 12-63 stay as the logger had them. A value read and left alone is written back as
// the field it came from (decoding and encoding a field give it back exactly).
MemoImage MoistureImageToSend(const MemoImage& lastRead, const Equation& equation);

// Sends the equation over `lastRead` (see MoistureImageToSend). A slope that does not fit
// its field is refused with kSlopeOutOfRangeText before anything is sent. On success the
// result is what the logger holds now, for the next send.
std::optional<MemoImage> SendMoistureEquation(device::Connection& connection, const MemoImage& lastRead,
                                              const Equation& equation);

}  // namespace calibration
