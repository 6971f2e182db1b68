#include "engine/device/command_block.h"

#include "engine/platform/thread_handoff.h"

#include <QObject>

namespace device {
namespace {

void deliver(MessageTarget* target, DeviceMessage message, std::uint32_t wParam, std::int32_t lParam,
             bool wait) {
    if (!target) return;
    QObject* context = target->messageContext();
    if (!context) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    auto handle = [=] { target->onDeviceMessage(message, wParam, lParam); };
    if (wait)
        platform::sendTo(context, handle);
    else
        platform::postTo(context, handle);
}

}  // namespace

void SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    deliver(target, message, wParam, lParam, true);
}

void PostDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    deliver(target, message, wParam, lParam, false);
}

}  // namespace device
