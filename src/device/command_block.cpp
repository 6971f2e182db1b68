/*
 * Hands a device message to its target: directly on the calling thread when the target names no
 * context, otherwise through the thread hand-off for that context. A null target drops the
 * message. The queued call holds the bare target pointer, so the target must outlive it.
 */
#include "device/command_block.h"

#include "platform/thread_handoff.h"

#include <QObject>

namespace device {

void SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    if (!context) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    platform::sendTo(context, [=] { target->onDeviceMessage(message, wParam, lParam); });
}

void PostDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    if (!context) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    platform::postTo(context, [=] { target->onDeviceMessage(message, wParam, lParam); });
}

}  // namespace device
