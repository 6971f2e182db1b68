// SPDX-License-Identifier: GPL-3.0-or-later
// A server that stops answering in the middle of a statement (its backend stopped, a host
// whose kernel still acknowledges): the server's own statement_timeout cannot end that
// wait, nor can TCP's time-outs. Once a statement has run past the limit, the watchdog
// shuts the connection's socket, and the statement fails instead of waiting for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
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
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point since_{};
    bool busy_ = false;
    bool stop_ = false;
    bool gaveUp_ = false;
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
