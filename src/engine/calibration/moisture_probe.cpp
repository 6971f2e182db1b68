/*
 * Handles the moisture equation from typed numbers to the logger's memo and back.
 * GetMoistureEquation returns the image along with the equation, and the caller keeps that image
 * because SendMoistureEquation builds the next write on it. A successful send returns the image to
 * use from then on. The adjustment and text functions touch no device and hold no state.
 */
#include "engine/calibration/moisture_probe.h"

#include "engine/platform/messages.h"

#include <cmath>

namespace calibration {

namespace {

// Also true for inf and NaN, which a 2-point adjustment of huge readings can give.
bool offsetTooLarge(double offset) { return !(std::fabs(offset) <= kMaxOffset); }

}  // namespace

Equation ProbeDefaults(Probe probe) {
    switch (probe) {
    case Probe::Ec20: return {0.0695, -29.0};
    case Probe::Ec10: break;
    }
    return {0.0936, -37.6};
}

QString EquationText(const Equation& e) {
    if (e.slope == 0 && e.offset == 0) return {};
    return QString::asprintf("Y = %5.4f X %s %5.4f", e.slope, e.offset < 0 ? "-" : "+", std::fabs(e.offset));
}

AdjustmentResult AdjustEquation(const Equation& equation, AdjustmentMode mode, const AdjustmentPoints& p) {
    Equation adjusted = equation;
    if (mode == AdjustmentMode::OnePoint) {
        // For example, a reading of 20 that should be 22 moves an offset of -37.6 to -35.6.
        adjusted.offset = equation.offset + (p.y1 - p.x1);
    } else {
        // Equal x values would make the gradient below divide by zero.
        if (p.x2 == p.x1) return {std::nullopt, QString::fromUtf8(kSamePointsText)};
        const double gradient = (p.y2 - p.y1) / (p.x2 - p.x1);
        if (gradient == 0) return {std::nullopt, QString::fromUtf8(kZeroSlopeText)};
        adjusted.slope = gradient * equation.slope;
        adjusted.offset = (p.y1 - gradient * p.x1) + equation.offset;
    }
    if (offsetTooLarge(adjusted.offset)) return {std::nullopt, QString::fromUtf8(kOffsetExceedsText)};
    return {adjusted, {}};
}

// NaN fails both comparisons and so is refused as well.
bool SlopeFitsField(double slope) { return slope >= 0 && slope <= kMaxSlope; }

// When both numbers are out of range, only the slope's text is returned.
QString EquationRefusal(const Equation& equation) {
    if (!SlopeFitsField(equation.slope)) return QString::fromUtf8(kSlopeOutOfRangeText);
    if (offsetTooLarge(equation.offset)) return QString::fromUtf8(kOffsetExceedsText);
    return {};
}

QString ReadingText(double value) {
    if (value == 0) return QStringLiteral("0");  // also for -0
    return QString::number(value, 'g', 15);
}

std::optional<double> ParseReading(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<MoistureSettings> GetMoistureEquation(device::Connection& connection) {
    const std::optional<MemoImage> image = ReadMemoImage(connection, Purpose::Moisture);
    if (!image) return std::nullopt;
    // If the six moisture bytes are all 0xFF, the equation is the default 0.0936 / -37.6 while the
    // image keeps its 0xFF bytes.
    return MoistureSettings{*image, DecodeMemo(*image, Purpose::Moisture)};
}

MemoImage MoistureImageToSend(const MemoImage& lastRead, const Equation& equation) {
    MemoImage out = lastRead;
    EncodeMemo(Purpose::Moisture, equation, out);
    return out;
}

std::optional<MemoImage> SendMoistureEquation(device::Connection& connection, const MemoImage& lastRead,
                                              const Equation& equation) {
    if (!SlopeFitsField(equation.slope)) {
        platform::showMessage(QString::fromUtf8(kSlopeOutOfRangeText));
        return std::nullopt;
    }
    const MemoImage image = MoistureImageToSend(lastRead, equation);
    // The new image is handed back only after a confirmed write; otherwise the caller still has
    // just lastRead.
    if (!WriteMemoImage(connection, Purpose::Moisture, image)) return std::nullopt;
    return image;
}

}  // namespace calibration
