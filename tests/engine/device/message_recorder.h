// SPDX-License-Identifier: GPL-3.0-or-later
// A message target that lives on the test's (UI) thread and records what arrives, and a
// wait that keeps that thread's events flowing.
#pragma once

#include "engine/device/command_block.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

struct ReceivedMessage {
    device::DeviceMessage message;
    std::uint32_t wParam;
    std::int32_t lParam;
    bool onOwnThread;
};

class MessageRecorder : public QObject, public device::MessageTarget {
public:
    QObject* messageContext() override { return this; }
    void onDeviceMessage(device::DeviceMessage message, std::uint32_t wParam, std::int32_t lParam) override {
        received.push_back({message, wParam, lParam, QThread::currentThread() == thread()});
        if (onMessage) onMessage();
    }
    std::vector<ReceivedMessage> received;
    std::function<void()> onMessage;
};

// Handles events until pred() holds or the time is up; returns pred().
inline bool processEventsUntil(const std::function<bool()>& pred,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits without handling any event.
inline bool waitWithoutEvents(const std::function<bool()>& pred,
                              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Handles events for a while, for what must not arrive.
inline void processEventsFor(std::chrono::milliseconds span) {
    processEventsUntil([] { return false; }, span);
}
