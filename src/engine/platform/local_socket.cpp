/*
 * Carries bytes between processes of one machine over non-blocking Unix stream sockets.
 * LocalSocket owns a descriptor and does the connecting and writing, waiting with poll where the
 * kernel is not ready. LocalServer listens on a path and wraps each accepted descriptor in a
 * LocalConnection, which collects incoming bytes in a buffer for readLine. Notifiers drive the
 * accepting and reading, so both need a running event loop, and a notifier is stopped before its
 * descriptor is closed.
 */
#include "engine/platform/local_socket.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The address of path; false when it does not fit.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Equal size is refused too, to leave room for the terminating zero that memset put there:
    // with a 108-byte sun_path, 107 bytes fit.
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    return true;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Waits up to waitMs for events on fd; false on time-out or error.
bool waitFor(int fd, short events, int waitMs) {
    // A fixed deadline, so that a poll interrupted by a signal goes on with the time left instead
    // of starting the whole wait again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, events, 0};
        // Never below 0, because a negative timeout makes poll wait without limit.
        const int n = ::poll(&p, 1, int(std::max<long long>(0, left.count())));
        // An error reported together with a wanted event still counts as ready; the caller's next
        // call on the socket then meets the error.
        if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & events) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

LocalSocket::~LocalSocket() {
    if (fd_ >= 0) ::close(fd_);
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

LocalSocket LocalSocket::connectTo(const QString& path, int waitMs) {
    sockaddr_un address;
    if (!addressOf(path, address)) return {};
    LocalSocket s(newSocket());
    if (!s.valid()) return {};
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return s;
    // A listener whose queue is full takes us once it accepts.
    if (errno != EAGAIN && errno != EINPROGRESS) return {};
    if (!waitFor(s.fd(), POLLOUT, waitMs)) return {};
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return {};
    return s;
}

// waitMs limits each wait for room, not the whole transfer, so a slow reader can stretch the call
// well beyond it. On false, part of the bytes may already have been sent.
bool LocalSocket::writeAll(const QByteArray& bytes, int waitMs) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; otherwise SIGPIPE would
        // by default end the process.
        const ssize_t n = ::send(fd_, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && waitFor(fd_, POLLOUT, waitMs)) continue;
        return false;
    }
    return true;
}

// The notifier takes its descriptor from socket_, so socket_ has to be declared before notifier_
// in the class.
LocalConnection::LocalConnection(LocalSocket socket, QObject* parent)
    : QObject(parent), socket_(std::move(socket)),
      notifier_(new QSocketNotifier(socket_.fd(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &LocalConnection::readIn);
}

LocalConnection::~LocalConnection() = default;

// Reads until the socket is drained, then emits readyRead once for the whole batch, so one signal
// may stand for several lines.
void LocalConnection::readIn() {
    char chunk[4096];
    bool more = false;
    for (;;) {
        const ssize_t n = ::read(socket_.fd(), chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, n);
            more = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // The other side is gone (or the socket failed): what came is still read first.
        notifier_->setEnabled(false);
        if (more) emit readyRead();
        disconnectFromServer();
        return;
    }
    if (more) emit readyRead();
}

// Without a newline this returns whatever is buffered, so a caller must check for the ending '\n'
// to know that the line is complete. A line longer than maxSize comes in pieces: "abc\n" with
// maxSize 2 gives "ab", then "c\n".
QByteArray LocalConnection::readLine(qsizetype maxSize) {
    const qsizetype newline = buffer_.indexOf('\n');
    const qsizetype size = std::min(maxSize, newline < 0 ? buffer_.size() : newline + 1);
    const QByteArray line = buffer_.left(size);
    buffer_.remove(0, size);
    return line;
}

void LocalConnection::disconnectFromServer() {
    if (closed_) return;
    // Set before the signal, so that a slot calling this method again returns at once and
    // disconnected() is emitted a single time.
    closed_ = true;
    notifier_->setEnabled(false);
    socket_ = LocalSocket();
    emit disconnected();
}

LocalServer::LocalServer(QObject* parent) : QObject(parent) {}

LocalServer::~LocalServer() { close(); }

bool LocalServer::listen(const QString& path) {
    if (isListening()) return false;
    sockaddr_un address;
    if (!addressOf(path, address)) return false;
    LocalSocket s(newSocket());
    if (!s.valid()) return false;
    ::unlink(address.sun_path);
    // bind creates the socket file and fails when the path exists, hence the unlink before it.
    // Clients are refused until listen, which runs only after the file mode is narrowed.
    if (::bind(s.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    // Only the same user (the runtime directory is the user's alone already).
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(s.fd(), 16) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    // Members change only from here on, so a failed attempt leaves the server not listening.
    socket_ = std::move(s);
    path_ = path;
    notifier_ = new QSocketNotifier(socket_.fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalServer::newConnection);
    return true;
}

void LocalServer::close() {
    if (!isListening()) return;
    delete notifier_;
    notifier_ = nullptr;
    socket_ = LocalSocket();
    // Closing a Unix socket leaves its file behind, so it is removed separately.
    QFile::remove(path_);
    path_.clear();
}

LocalConnection* LocalServer::nextPendingConnection() {
    if (!isListening()) return nullptr;
    // The flags are given again because Linux does not pass them on from the listening socket.
    // With no client waiting the call fails at once and the result is null.
    const int fd = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return nullptr;
    // The server is the parent, so a connection not deleted earlier goes with it.
    return new LocalConnection(LocalSocket(fd), this);
}

}  // namespace platform
