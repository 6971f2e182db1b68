/*
 * Runs one thread that polls a wake-up eventfd and the pty master, decodes what the client writes
 * and answers each request with the bytes the script returns. Requests and decoder state are
 * shared with the test thread under mutex_. hangUp and the destructor both signal through the
 * eventfd, since the thread otherwise sleeps without a timeout.
 */
#include "loggerlink/scripted_logger.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

ScriptedLogger::ScriptedLogger(Script script) : script_(std::move(script)) {
    char name[128];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty");
    path_ = name;
    wake_ = eventfd(0, EFD_CLOEXEC);
    // Started last, because run() uses the descriptors straight away.
    thread_ = std::thread([this] { run(); });
}

// stop_ is set before the wake-up so the thread sees it when it looks, and the join comes before
// the closes so no descriptor vanishes under a running poll.
ScriptedLogger::~ScriptedLogger() {
    stop_ = true;
    wake();
    thread_.join();
    closePty();
    ::close(wake_);
}

void ScriptedLogger::wake() {
    const std::uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
}

void ScriptedLogger::closePty() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    // The -1 marks keep the destructor from closing the descriptors again after hangUp.
    master_ = slave_ = -1;
}

// The line thread closes the pty itself, so it never polls a descriptor that is gone.
void ScriptedLogger::hangUp() {
    std::unique_lock lock(mutex_);
    hangUp_ = true;
    wake();
    // Waiting releases the mutex, which the line thread needs in order to close the pty.
    hungUpCv_.wait(lock, [this] { return master_ < 0; });
}

std::vector<loggerlink::Frame> ScriptedLogger::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Bytes still buffered as a possible frame are not counted yet.
std::size_t ScriptedLogger::strayBytes() const {
    std::lock_guard lock(mutex_);
    return decoder_.skipped();
}

std::vector<std::uint8_t> ScriptedLogger::reply(const loggerlink::Frame& req, std::vector<std::uint8_t> payload,
                                                std::uint8_t status) {
    loggerlink::Frame f;
    f.seq = req.seq;
    f.cmd = static_cast<std::uint8_t>(req.cmd | loggerlink::kReplyBit);
    f.status = status;
    f.payload = std::move(payload);
    return loggerlink::encodeFrame(f);
}

void ScriptedLogger::run() {
    while (!stop_) {
        pollfd p[2] = {{wake_, POLLIN, 0}, {master_, POLLIN, 0}};
        ::poll(p, master_ >= 0 ? 2 : 1, -1);
        if (p[0].revents) {
            // Reading resets the eventfd counter; without it poll would return at once forever.
            std::uint64_t v;
            (void)::read(wake_, &v, sizeof v);
            std::lock_guard lock(mutex_);
            if (hangUp_ && master_ >= 0) {
                closePty();
                hungUpCv_.notify_all();
            }
            continue;
        }
        std::uint8_t buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        // Frames are copied out so the script runs without the mutex and may itself call
        // requests().
        std::vector<loggerlink::Frame> got;
        {
            std::lock_guard lock(mutex_);
            decoder_.feed({buf, static_cast<std::size_t>(n)});
            while (auto f = decoder_.next()) {
                requests_.push_back(*f);
                got.push_back(*f);
            }
        }
        for (const auto& f : got) {
            const auto out = script_(f);
            std::size_t done = 0;
            // A write may take only part of the reply, so the rest is sent from where it stopped.
            while (done < out.size()) {
                const ssize_t w = ::write(master_, out.data() + done, out.size() - done);
                if (w <= 0) break;
                done += static_cast<std::size_t>(w);
            }
        }
    }
}

}  // namespace testing_support
