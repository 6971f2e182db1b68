#include "engine/calibration/memo_record.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include <zkrcom/zkrcom.h>
#include <zkrusb/zkrusb.h>

#include "engine/device/comm_state.h"
#include "engine/device/connection.h"
#include "engine/device/device_operation.h"
#include "engine/device/identification.h"
#include "engine/device/lost_reply.h"
#include "engine/platform/messages.h"
#include "engine/platform/off_thread.h"

namespace calibration {
namespace {

// Where each calibration sits and how its fields scale.
struct Layout {
    std::size_t slopeAt;
    std::size_t offsetAt;
    double slopeUnit;   // one slope field step
    double slopeScale;  // number -> field
    double offsetUnit;
    double offsetScale;
    std::uint16_t defaultSlope;
    std::int32_t defaultOffset;
};

constexpr Layout kMoisture{0, 2, 0.0001, 10000.0, 0.0001, 10000.0, 936, -376000};
constexpr Layout kVoltage{6, 8, 0.001, 1000.0, 0.000001, 1000000.0, 1000, 0};
constexpr std::size_t kCalibrationBytes = 6;

const Layout& LayoutOf(Purpose purpose) { return purpose == Purpose::Moisture ? kMoisture : kVoltage; }

// value * scale truncated toward zero, except a value that is exactly some field's
// decoded value: that field. Returned as a double holding an integer.
double ToField(double value, double unit, double scale) {
    const double t = std::trunc(value * scale);
    if (!std::isfinite(t)) return 0.0;
    for (double candidate : {t, t + 1.0, t - 1.0})
        if (candidate * unit == value) return candidate;
    return t;
}

// The low `bits` bits of an integer held in a double, as two's complement would keep
// them; computed on the double so that no out-of-range conversion can happen.
std::uint32_t LowBits(double integer, int bits) {
    const double modulus = std::ldexp(1.0, bits);
    double r = std::fmod(integer, modulus);
    if (r < 0) r += modulus;
    return static_cast<std::uint32_t>(r);
}

void Show(const char* text) { platform::showMessage(QString::fromLatin1(text)); }

void ShowWriteFailure(Purpose purpose, int errState) {
    platform::showMessage(device::FailureText(
        kSettingsReadError, errState,
        purpose == Purpose::Voltage ? kVoltageMayHaveBeenTaken : kMoistureMayHaveBeenTaken));
}

bool OverUsb(const device::Connection& connection) { return connection.connectionKind() == device::kKindUsb; }

// The checks before a memo transfer: a logger on the link (and for the moisture purpose
// an HXL-30M). False after the failure's message, or silently for an unknown
// "HardWare"/"select" value.
bool Prepare(device::Connection& connection, device::DeviceOperation& op, Purpose purpose) {
    bool hxl30m = true;
    if (OverUsb(connection)) {
        if (!op.requireUsbLogger()) {
            Show(kCommunicationError);
            return false;
        }
        if (purpose == Purpose::Moisture) hxl30m = op.usbModelClass() == device::kClassHxl30M;
    } else {
        const int commandSet = op.identifySerial();
        if (commandSet < 0) return false;
        // The older command set has only the machine code to tell the HXL-30M by.
        if (purpose == Purpose::Moisture)
            hxl30m = commandSet == 0 ? connection.ProbeOlderSet(3) == 0
                                     : connection.ReadModelClass() == device::kClassHxl30M;
    }
    if (!hxl30m) {
        Show(kNoMoistureFunction);
        return false;
    }
    return true;
}

template <class Record>
MemoImage CopyOut(const Record& record) {
    MemoImage image{};
    const auto bytes = record.span(Record::kMemo, loggerlink::kMemoSize);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
}

}  // namespace

std::optional<MemoImage> ReadMemoImage(device::Connection& connection, Purpose purpose) {
    // The dialogs lock their own buttons; the operation restores the speed and releases
    // both ports at its end.
    device::DeviceOperation op(connection, device::BusyRule::Leave);
    if (!Prepare(connection, op, purpose)) return std::nullopt;

    if (OverUsb(connection)) {
        ZKRUSB& usb = connection.usb();
        const bool called = platform::callOffThread([&] { return usb.ZkMemoGetAll_USB() != 0; });
        if (!called || usb.GetLastErrState_USB() != 1) {
            Show(kSettingsReadError);
            return std::nullopt;
        }
        return CopyOut(*usb.GetRecvAllData_USB());
    }
    ZKRCom& com = connection.serial();
    const bool called = platform::callOffThread([&] {
        const bool ok = com.ZkMemoGetAll() != 0;
        com.CloseComm();
        return ok;
    });
    if (!called || com.GetLastErrState() != 1) {
        Show(kSettingsReadError);
        return std::nullopt;
    }
    return CopyOut(*com.GetRecvAllData());
}

bool WriteMemoImage(device::Connection& connection, Purpose purpose, const MemoImage& image) {
    device::DeviceOperation op(connection, device::BusyRule::Leave);
    if (!Prepare(connection, op, purpose)) return false;

    const bool voltage = purpose == Purpose::Voltage;
    bool written = false;
    if (OverUsb(connection)) {
        ZKRUSB& usb = connection.usb();
        const bool called = platform::callOffThread([&] { return usb.ZkMemoSetAll_USB(image.data()) != 0; });
        // The moisture write is decided by the call alone; its failure is reported too,
        // so that it never passes for a success.
        written = called && (!voltage || usb.GetLastErrState_USB() == 1);
        if (!written) ShowWriteFailure(purpose, usb.GetLastErrState_USB());
    } else {
        ZKRCom& com = connection.serial();
        const bool called = platform::callOffThread([&] {
            const bool ok = com.ZkMemoSetAll(image.data()) != 0;
            com.CloseComm();
            return ok;
        });
        const bool stateOk = com.GetLastErrState() == 1;
        written = called && stateOk;
        // A moisture write the logger answered but refused ends without a message.
        if (!stateOk || (voltage && !called)) ShowWriteFailure(purpose, com.GetLastErrState());
    }
    if (written) platform::showInfo(QString::fromLatin1(kCommunicationSucceeded));
    return written;
}

Equation DecodeMemo(const MemoImage& image, Purpose purpose) {
    const Layout& l = LayoutOf(purpose);
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(l.slopeAt);
    const bool neverWritten =
        std::all_of(first, first + kCalibrationBytes, [](std::uint8_t b) { return b == 0xFF; });
    const std::uint16_t slope = neverWritten ? l.defaultSlope : loggerlink::getU16(image.data() + l.slopeAt);
    const std::int32_t offset =
        neverWritten ? l.defaultOffset : static_cast<std::int32_t>(loggerlink::getU32(image.data() + l.offsetAt));
    return {slope * l.slopeUnit, offset * l.offsetUnit};
}

void EncodeMemo(Purpose purpose, const Equation& equation, MemoImage& image) {
    const Layout& l = LayoutOf(purpose);
    const double slope = ToField(equation.slope, l.slopeUnit, l.slopeScale);
    const double offset = ToField(equation.offset, l.offsetUnit, l.offsetScale);
    loggerlink::putU16(image.data() + l.slopeAt, static_cast<std::uint16_t>(LowBits(slope, 16)));
    loggerlink::putU32(image.data() + l.offsetAt, LowBits(offset, 32));
}

}  // namespace calibration
