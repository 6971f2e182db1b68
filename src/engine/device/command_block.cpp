/*
 * Carries messages to a target, directly when it has no context, otherwise through the thread
 * hand-off to the context's thread. Both the sending and posting calls end in deliver and differ
 * only in whether they wait.
 */
#include "engine/device/command_block.h"

#include "engine/platform/thread_handoff.h"

#include <QObject>

namespace device {

TargetRef::TargetRef(MessageTarget* target) : target_(target) {
    if (!target) return;
    QObject* context = target->messageContext();
    // Remembered separately from the recipient, so a context deleted later is not mistaken for a
    // target that never had one, which deliver would call directly.
    hasContext_ = context != nullptr;
    context_ = platform::Recipient(context);
}

bool deliver(const TargetRef& ref, DeviceMessage message, std::uint32_t wParam, std::int32_t lParam,
             bool wait, std::stop_token stop) {
    MessageTarget* target = ref.target_;
    if (!target) return false;
    if (!ref.hasContext_) {
        target->onDeviceMessage(message, wParam, lParam);
        return true;
    }
    // Runs only once the context has been found alive on its own thread.
    auto handle = [=] { target->onDeviceMessage(message, wParam, lParam); };
    // The handler captures by value because a posted one may run after deliver has returned. The
    // stop token matters only when waiting.
    return wait ? platform::sendTo(ref.context_, handle, stop) : platform::postTo(ref.context_, handle);
}

bool SendDeviceMessage(const TargetRef& target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam, std::stop_token stop) {
    return deliver(target, message, wParam, lParam, true, std::move(stop));
}

bool PostDeviceMessage(const TargetRef& target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    return deliver(target, message, wParam, lParam, false, {});
}

bool SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    return SendDeviceMessage(TargetRef(target), message, wParam, lParam);
}

}  // namespace device
