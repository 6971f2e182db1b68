/*
 * Ends a database statement that has run past its limit by shutting down the connection's socket
 * from a second thread. The thread running the statement stores its start time and signals an
 * eventfd; the watching thread wakes, works out the time left and polls the eventfd for that long.
 * After one shutdown it does not act again.
 */
#include "engine/archive/server_watchdog.h"

#include <libpq-fe.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace archive {

ServerWatchdog::ServerWatchdog(void* connection, std::chrono::milliseconds limit) : limit_(limit) {
    // The client library the driver's plugin loaded (see postgres_copy.cpp).
    if (void* lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD)) {
        if (const auto socketOf = reinterpret_cast<decltype(&PQsocket)>(dlsym(lib, "PQsocket")))
            socket_ = socketOf(static_cast<PGconn*>(connection));
        dlclose(lib);
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (socket_ >= 0 && wake_ >= 0) thread_ = std::thread([this] { watch(); });
}

namespace {

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ServerWatchdog::~ServerWatchdog() {
    // Set before the wake, so that the woken thread sees it; the descriptor is closed only after
    // the join, because the thread polls it.
    stop_.store(true);
    wake();
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) ::close(wake_);
}

void ServerWatchdog::wake() {
    const std::uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

void ServerWatchdog::started() {
    // At least 1, because 0 means that no statement runs.
    since_.store(std::max<std::int64_t>(now(), 1));
    wake();
}

// Needs no wake: at the old deadline the thread finds 0 and waits again without a time-out.
void ServerWatchdog::ended() { since_.store(0); }

bool ServerWatchdog::gaveUp() const { return gaveUp_.load(); }

void ServerWatchdog::watch() {
    while (true) {
        if (stop_.load()) return;
        int timeoutMs = -1;
        const std::int64_t since = since_.load();
        if (since && !gaveUp_.load()) {
            const std::int64_t leftMs = (since + std::int64_t(limit_.count()) * 1000000 - now()) / 1000000;
            if (leftMs <= 0) {
                // The blocked call returns with an error; the connection is not used again.
                ::shutdown(socket_, SHUT_RDWR);
                gaveUp_.store(true);
                continue;
            }
            // Rounded up, as the division dropped the fraction: with 29989.5 ms left it polls for
            // 29990.
            timeoutMs = int(leftMs) + 1;
        }
        pollfd p{wake_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) > 0) {
            std::uint64_t n = 0;
            [[maybe_unused]] const ssize_t r = ::read(wake_, &n, sizeof n);
        }
    }
}

}  // namespace archive
