// SPDX-License-Identifier: GPL-3.0-or-later
// The PC end of the cable for emulator tests, as bare as a test can make it.
#pragma once

#include "loggerlink/protocol.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace emulator::test {

using Ms = std::chrono::milliseconds;

class Client {
public:
    Client(const std::string& path, speed_t speed) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) setSpeed(speed);
    }
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void setSpeed(speed_t speed) {
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetspeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    // False when the line is dead (writing to a closed pty fails with EIO).
    bool send(loggerlink::Cmd cmd, std::vector<std::uint8_t> payload = {}) {
        loggerlink::Frame f;
        f.seq = ++seq_;
        f.cmd = static_cast<std::uint8_t>(cmd);
        f.payload = std::move(payload);
        const auto bytes = loggerlink::encodeFrame(f);
        return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The next valid frame within the time-out; dead is set when the line went away.
    std::optional<loggerlink::Frame> receive(Ms timeout, bool* dead = nullptr) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto f = decoder_.next()) return f;
            const auto left = std::chrono::duration_cast<Ms>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            if (p.revents & (POLLHUP | POLLERR)) {
                if (dead) *dead = true;
                return std::nullopt;
            }
            std::uint8_t buf[2048];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) decoder_.feed({buf, static_cast<std::size_t>(n)});
            else if (n == 0 || errno == EIO) {
                if (dead) *dead = true;
                return std::nullopt;
            }
        }
    }
    std::optional<loggerlink::Frame> ask(loggerlink::Cmd cmd, std::vector<std::uint8_t> payload = {},
                                         Ms timeout = Ms(1000)) {
        if (!send(cmd, std::move(payload))) return std::nullopt;
        return receive(timeout);
    }
    const loggerlink::FrameDecoder& decoder() const { return decoder_; }

private:
    int fd_ = -1;
    std::uint8_t seq_ = 0;
    loggerlink::FrameDecoder decoder_;
};

}  // namespace emulator::test
