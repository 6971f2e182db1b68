/*
 * Guards one flag with a mutex and pairs it with a condition variable, so waiters sleep until it
 * is set or time runs out.
 */
#include "engine/device/cancel_event.h"

namespace device {

void CancelEvent::set() {
    {
        std::lock_guard lock(m_);
        set_ = true;
    }
    // Notifying after the lock is released spares woken threads from blocking on it.
    cv_.notify_all();
}

void CancelEvent::reset() {
    std::lock_guard lock(m_);
    set_ = false;
}

bool CancelEvent::isSet() const {
    std::lock_guard lock(m_);
    return set_;
}

bool CancelEvent::waitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_);
    // The predicate returns at once if already set and ignores spurious wake-ups.
    return cv_.wait_for(lock, timeout, [this] { return set_; });
}

}  // namespace device
