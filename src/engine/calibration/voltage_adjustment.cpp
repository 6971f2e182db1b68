/*
 * Corrects the logger's stored voltage line from user readings, and converts those readings
 * between text and numbers. Send and Initialize share one path: lock the buttons, read the memo
 * image, settle the new equation, then let Write encode it into that same image and transfer it.
 * The compute functions touch no device and hand back either a result or a refusal text, which
 * Send shows before anything is written.
 */
#include "engine/calibration/voltage_adjustment.h"

#include <charconv>
#include <cmath>

#include <QString>

#include "engine/platform/messages.h"

namespace calibration {
namespace {

// Both ends pass, so exactly 30 V is accepted; a NaN offset compares false and is refused.
bool OffsetInRange(double offset) { return std::fabs(offset) <= kMaxOffsetVolts; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits with at most one point and at least one digit, then an optional
// exponent: the only forms the reading fields accept.
bool IsDecimal(std::string_view s) {
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    // Lets ".5" and "5." through but stops a lone "." and empty text.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // An exponent needs a digit of its own, so "1e" and "1e+" are refused.
        if (i == start) return false;
    }
    return i == s.size();
}

// Holds the caller's buttons locked for the scope.
class ButtonLock {
public:
    // Keeps only a reference, so the callable must outlive this object. An empty callable is
    // allowed and skips both calls.
    explicit ButtonLock(const LockButtons& lock) : lock_(lock) {
        if (lock_) lock_(true);
    }
    ~ButtonLock() {
        if (lock_) lock_(false);
    }
    ButtonLock(const ButtonLock&) = delete;
    ButtonLock& operator=(const ButtonLock&) = delete;

private:
    const LockButtons& lock_;
};

// Takes the image by value, so encoding leaves the caller's copy alone. On failure *written keeps
// its old value; on success it is decoded from the encoded image, so it reflects what the memo
// fields can hold rather than the computed doubles.
AdjustOutcome Write(device::Connection& connection, const Equation& adjustment, MemoImage image,
                    Equation* written) {
    EncodeMemo(Purpose::Voltage, adjustment, image);
    if (!WriteMemoImage(connection, Purpose::Voltage, image)) return AdjustOutcome::Failed;
    if (written) *written = DecodeMemo(image, Purpose::Voltage);
    return AdjustOutcome::Written;
}

}  // namespace

// The limit applies to the accumulated offset, not to this step: stored 29.5 with X1 = 1 and Y1 =
// 2 gives 30.5 and is refused, although the shift is only 1 V.
OffsetResult ComputeOnePoint(double storedOffset, double x1, double y1) {
    const double offset = storedOffset + (y1 - x1);
    if (!OffsetInRange(offset)) return {offset, kOffsetRange};
    return {offset, nullptr};
}

AdjustmentResult ComputeTwoPoint(const Equation& stored, const Readings& r) {
    // Must come first, since equal inputs would make the division below divide by zero.
    if (r.x2 == r.x1) return {{}, kSameInputs};
    const double g = (r.y2 - r.y1) / (r.x2 - r.x1);
    // A zero slope would also fail the range check below; testing it here selects the more
    // specific text.
    if (g == 0) return {{}, kZeroSlope};
    const Equation next{g * stored.slope, (r.y1 - g * r.x1) + stored.offset};
    // Bounds the combined slope: stored 1.5 with a measured 1.5 gives 2.25 and is refused, though
    // each alone is in range.
    if (next.slope < kMinSlope || next.slope > kMaxSlope) return {next, kSlopeRange};
    if (!OffsetInRange(next.offset)) return {next, kOffsetRange};
    return {next, nullptr};
}

std::optional<double> ParseReading(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // The sign is taken off by hand because std::from_chars accepts no leading '+'. Only one is
    // removed, so "+-5" still fails IsDecimal.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDecimal(text)) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Well-formed text can still be too large for a double, such as "1e999"; it is reported as no
    // number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

// Fifteen digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
std::string FormatReading(double volts) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, volts, std::chars_format::general, 15);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

AdjustOutcome SendAdjustment(device::Connection& connection, AdjustMode mode, const Readings& readings,
                             const LockButtons& lock, Equation* written) {
    ButtonLock locked(lock);
    const std::optional<MemoImage> image = ReadMemoImage(connection, Purpose::Voltage);
    if (!image) return AdjustOutcome::Failed;
    const Equation stored = DecodeMemo(*image, Purpose::Voltage);

    Equation next = stored;
    const char* refusal = nullptr;
    if (mode == AdjustMode::OnePoint) {
        const OffsetResult r = ComputeOnePoint(stored.offset, readings.x1, readings.y1);
        next.offset = r.offset;  // the slope stays exactly as read
        refusal = r.refusal;
    } else {
        const AdjustmentResult r = ComputeTwoPoint(stored, readings);
        next = r.adjustment;
        refusal = r.refusal;
    }
    // Leaves before Write, so a refusal changes neither the memo nor *written.
    if (refusal) {
        platform::showMessage(QString::fromLatin1(refusal));
        return AdjustOutcome::Refused;
    }
    return Write(connection, next, *image, written);
}

AdjustOutcome InitializeAdjustment(device::Connection& connection, const LockButtons& lock, Equation* written) {
    ButtonLock locked(lock);
    // Without the image just read, the write would put 0xFF or zeros over the moisture
    // equation and the bytes that are not ours.
    const std::optional<MemoImage> image = ReadMemoImage(connection, Purpose::Voltage);
    if (!image) return AdjustOutcome::Failed;
    // The stored equation is not decoded or checked, so this works whatever adjustment the memo
    // held.
    return Write(connection, kNeutralAdjustment, *image, written);
}

}  // namespace calibration
