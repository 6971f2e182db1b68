// SPDX-License-Identifier: GPL-3.0-or-later
// A server that stops answering in the middle of a statement (its backend stopped, a host
// whose kernel still acknowledges): the server's own statement_timeout cannot end that
// wait, nor can TCP's time-outs. Once a statement has run past the limit, the watchdog
// shuts the connection's socket, and the statement fails instead of waiting for ever.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace archive {

class ServerWatchdog {
public:
    // connection: the driver's PGconn*.
    ServerWatchdog(void* connection, std::chrono::milliseconds limit);
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

    // Around each statement.
    void started();
    void ended();
    // Whether it shut the connection.
    bool gaveUp() const;

private:
    void watch();

    int socket_ = -1;
    std::chrono::milliseconds limit_;
    void wake();

    int wake_ = -1;  // an eventfd the thread polls, with the time left as its time-out
    // The statement's start (steady clock, ns), 0 while none runs.
    std::atomic<std::int64_t> since_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> gaveUp_{false};
    std::thread thread_;
};

// Around one statement.
class WatchedStatement {
public:
    explicit WatchedStatement(ServerWatchdog* w) : w_(w) {
        if (w_) w_->started();
    }
    ~WatchedStatement() {
        if (w_) w_->ended();
    }
    WatchedStatement(const WatchedStatement&) = delete;
    WatchedStatement& operator=(const WatchedStatement&) = delete;

private:
    ServerWatchdog* w_;
};

}  // namespace archive
