// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C for the archive's work: interruptArchiveWork() may be called from a signal
// handler. It asks every open connection to stop its statement (sqlite3_interrupt, a
// PostgreSQL cancel request) and marks the work interrupted, so that a store rolls back
// and fails with Failure::Interrupted instead of starting its next statement.
#pragma once

#include <atomic>

namespace archive {

// Whether a connection was open (the archive at work).
bool interruptArchiveWork() noexcept;
bool archiveWorkInterrupted() noexcept;
void clearArchiveInterrupt() noexcept;

// An open connection's handle, reachable by interruptArchiveWork() while it is held.
class InterruptTarget {
public:
    enum class Kind { SQLite, PostgreSQL };
    // handle: the driver's sqlite3* or PGconn*.
    InterruptTarget(Kind kind, void* handle);
    ~InterruptTarget();
    InterruptTarget(const InterruptTarget&) = delete;
    InterruptTarget& operator=(const InterruptTarget&) = delete;

private:
    std::atomic<void*>* slots_ = nullptr;
    int slot_ = -1;
    void* cancel_ = nullptr;  // PGcancel*
};

}  // namespace archive
