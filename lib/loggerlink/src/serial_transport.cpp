// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX serial transport. All errno interpretation of the libraries happens here.
#include "loggerlink/errors.h"
#include "loggerlink/transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace loggerlink {
namespace {

enum class Phase { Open, Io };

// Opening: the cause tells the user what to do (plug in, close the other program, join
// dialout). Once open, any failure but a retryable one means the line went away.
int errStateFromErrno(int err, Phase phase) {
    if (phase == Phase::Io) return kLineDead;
    switch (err) {
    case EBUSY:
    case EWOULDBLOCK:
        return kPortBusy;
    case EACCES:
    case EPERM:
    case EROFS:
        return kPortDenied;
    default:  // ENOENT, ENODEV, ENXIO, ENOTTY (not a port), ...
        return kPortAbsent;
    }
}

bool speedCode(int bps, speed_t* out) {
    switch (bps) {
    case 1200: *out = B1200; return true;
    case 2400: *out = B2400; return true;
    case 4800: *out = B4800; return true;
    case 9600: *out = B9600; return true;
    case 19200: *out = B19200; return true;
    case 38400: *out = B38400; return true;
    case 57600: *out = B57600; return true;
    case 115200: *out = B115200; return true;
    default: return false;
    }
}

int msUntil(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    // Round up so a wait never ends just before its deadline and loops once more.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 60'000));
}

class SerialTransport final : public Transport {
public:
    ~SerialTransport() override { close(); }

    int open(const std::string& path) override {
        close();
        int fd;
        do fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return errStateFromErrno(errno, Phase::Open);
        // flock keeps out every other program of ours (and root); TIOCEXCL other
        // programs that do not lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(fd, errno);
        if (::ioctl(fd, TIOCEXCL) != 0) return fail(fd, errno);
        fd_ = fd;
        if (const int s = configure(); s != kOk) {
            close();
            return s;
        }
        ::tcflush(fd_, TCIOFLUSH);
        return kOk;
    }

    void close() override {
        if (fd_ < 0) return;
        // The exclusive flag belongs to the tty, not to our descriptor: clear it so the
        // next open succeeds while someone else (the emulator) still holds the tty.
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }

    bool isOpen() const override { return fd_ >= 0; }

    bool hungUp() const override {
        if (fd_ < 0) return false;
        pollfd p{fd_, 0, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
    }

    int setSpeed(int bps) override {
        speed_t s;
        if (!speedCode(bps, &s)) return kBadArgument;
        speed_ = s;
        if (fd_ < 0) return kOk;
        return configure();
    }

    int write(std::span<const std::uint8_t> bytes, Clock::time_point deadline) override {
        if (fd_ < 0) return kLineDead;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errStateFromErrno(errno, Phase::Io);
            const int ms = msUntil(deadline);
            if (ms == 0) return kTimeout;
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, ms);
            if (r < 0 && errno != EINTR) return errStateFromErrno(errno, Phase::Io);
            if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return kLineDead;
        }
        return kOk;
    }

    int read(std::vector<std::uint8_t>& out, Clock::time_point until) override {
        if (fd_ < 0) return kLineDead;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, msUntil(until));
            if (r < 0) {
                if (errno == EINTR) continue;
                return errStateFromErrno(errno, Phase::Io);
            }
            if (r == 0) return kOk;
            if (p.revents & POLLNVAL) return kLineDead;
            // A hung-up line may still hold bytes; they are of no use to a caller
            // whose line just went away.
            if (p.revents & (POLLHUP | POLLERR)) return kLineDead;
            std::uint8_t buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                out.insert(out.end(), buf, buf + n);
                return kOk;
            }
            if (n == 0) return kLineDead;  // hang-up on a tty
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return errStateFromErrno(errno, Phase::Io);
        }
    }

    void flushInput() override {
        if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
    }

private:
    int fail(int fd, int err) {
        ::close(fd);
        return errStateFromErrno(err, Phase::Open);
    }

    // Raw 8N1, no flow control, reads never block in the driver (poll does the waiting).
    int configure() {
        termios t{};
        if (::tcgetattr(fd_, &t) != 0) return errno == ENOTTY ? kPortAbsent : errStateFromErrno(errno, Phase::Io);
        ::cfmakeraw(&t);
        t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
        t.c_cflag |= CS8 | CLOCAL | CREAD;
        t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        ::cfsetispeed(&t, speed_);
        ::cfsetospeed(&t, speed_);
        int r;
        do r = ::tcsetattr(fd_, TCSANOW, &t);
        while (r != 0 && errno == EINTR);
        return r == 0 ? kOk : errStateFromErrno(errno, Phase::Io);
    }

    int fd_ = -1;
    speed_t speed_ = B19200;
};

}  // namespace

std::unique_ptr<Transport> makeSerialTransport() { return std::make_unique<SerialTransport>(); }

}  // namespace loggerlink
