#include "device/command_block.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace device {

void SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    // A blocking queued call into our own thread would never return.
    if (!context || context->thread() == QThread::currentThread()) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    QMetaObject::invokeMethod(
        context, [target, message, wParam, lParam] { target->onDeviceMessage(message, wParam, lParam); },
        Qt::BlockingQueuedConnection);
}

void PostDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    if (!context) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    QMetaObject::invokeMethod(
        context, [target, message, wParam, lParam] { target->onDeviceMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

}  // namespace device
