#include "engine/archive/server_watchdog.h"

#include <libpq-fe.h>

#include <dlfcn.h>
#include <sys/socket.h>

namespace archive {

ServerWatchdog::ServerWatchdog(void* connection, std::chrono::milliseconds limit) : limit_(limit) {
    // The client library the driver's plugin loaded (see postgres_copy.cpp).
    if (void* lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD)) {
        if (const auto socketOf = reinterpret_cast<decltype(&PQsocket)>(dlsym(lib, "PQsocket")))
            socket_ = socketOf(static_cast<PGconn*>(connection));
        dlclose(lib);
    }
    if (socket_ >= 0) thread_ = std::thread([this] { watch(); });
}

ServerWatchdog::~ServerWatchdog() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ServerWatchdog::started() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        busy_ = true;
        since_ = std::chrono::steady_clock::now();
    }
    wake_.notify_all();
}

void ServerWatchdog::ended() {
    const std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
}

bool ServerWatchdog::gaveUp() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return gaveUp_;
}

void ServerWatchdog::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (!busy_ || gaveUp_) {
            wake_.wait(lock);
            continue;
        }
        const auto deadline = since_ + limit_;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The blocked call returns with an error; the connection is not used again.
            ::shutdown(socket_, SHUT_RDWR);
            gaveUp_ = true;
            continue;
        }
        wake_.wait_until(lock, deadline);
    }
}

}  // namespace archive
