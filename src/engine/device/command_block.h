// SPDX-License-Identifier: GPL-3.0-or-later
// The record handed to a command thread or to the download worker, the private messages
// that report back to its target, and the target that receives them.
#pragma once

#include "engine/platform/thread_handoff.h"

#include <cstdint>
#include <stop_token>

class QObject;

namespace device {

// Command codes of DeviceCommandBlock::code.
inline constexpr std::uint8_t kCmdMachineCode = 53;  // older command set: machine code
inline constexpr std::uint8_t kCmdFamilyBytes = 37;  // newer command set: family bytes
inline constexpr std::uint8_t kCmdModelCode = 21;    // newer command set: model code
inline constexpr std::uint8_t kCmdDownload = 65;     // download ('A')

// The first user message 0x400 plus the message's offset. wParam carries a command code,
// lParam the failure kind of the FAILED messages (1 = no saved data, 0 = other).
enum DeviceMessage : std::uint32_t {
    UM_SERIAL_DOWNLOAD_DONE = 0x401,
    UM_SERIAL_DOWNLOAD_CANCELLED = 0x402,
    UM_SERIAL_DOWNLOAD_FAILED = 0x408,
    UM_USB_DOWNLOAD_DONE = 0x40B,
    UM_USB_DOWNLOAD_CANCELLED = 0x40C,
    UM_USB_DOWNLOAD_FAILED = 0x412,
};

// Receives the messages of the command threads and of the download worker. Messages are
// handled on the thread of messageContext(), normally the target itself: a context never
// outlives its target. A target without a context handles them on the sender's thread,
// which suits only targets that never get worker messages.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual QObject* messageContext() { return nullptr; }
    virtual void onDeviceMessage(DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) = 0;
};

struct DeviceCommandBlock {
    MessageTarget* target = nullptr;
    std::uint8_t code = 0;
    std::uint32_t range = 0;  // seconds back from now, 0 = all data; downloads only
};

// A target as a worker thread keeps it: made while the target is alive, on its context's
// thread. A message reaches the target only if the context still exists when the message
// arrives there, so a target deleted meanwhile loses it instead of being called.
class TargetRef {
public:
    TargetRef() = default;
    explicit TargetRef(MessageTarget* target);
    bool isNull() const { return target_ == nullptr; }

private:
    friend bool deliver(const TargetRef&, DeviceMessage, std::uint32_t, std::int32_t, bool, std::stop_token);

    MessageTarget* target_ = nullptr;
    bool hasContext_ = false;
    platform::Recipient context_;
};

// Delivers a message and returns once the target has handled it (a sent message).
// From the context's own thread the handler runs at once. False when it was not handled: a
// null target, a target gone meanwhile, its thread stopped, or stop requested before it ran.
bool SendDeviceMessage(const TargetRef& target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam, std::stop_token stop = {});
// Queues a message for the context's thread and returns at once (a posted message).
bool PostDeviceMessage(const TargetRef& target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam);
// For a target the caller knows to be alive during the call.
bool SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam);

}  // namespace device
