/*
 * Turns SIGINT into a call of the reaction from an event loop. The handler sets two flags, runs
 * the hook and writes a byte to a pipe; the notifier on the read end then wakes the loop, and
 * drain() empties the pipe and calls the reaction. The state is global because a signal handler is
 * given no object.
 */
#include "cli/interrupt_watch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace cli {
namespace {

// One watch at a time; the handler reaches it through these.
volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_anyInterrupted = 0;
int g_writeFd = -1;
std::atomic<bool (*)() noexcept> g_hook{nullptr};

extern "C" void onSigint(int) {
    const int saved = errno;
    g_interrupted = 1;
    g_anyInterrupted = 1;
    if (const auto hook = g_hook.load()) hook();
    if (g_writeFd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_writeFd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    // Without a pipe the flags and the hook still work, but no reaction runs.
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
    g_interrupted = 0;
    g_writeFd = fds_[1];
    if (fds_[0] >= 0) {
        notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    }
    struct sigaction sa {};
    sa.sa_handler = onSigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, &previous_);
}

void InterruptWatch::inSignalHandler(bool (*hook)() noexcept) { g_hook.store(hook); }

InterruptWatch::~InterruptWatch() {
    ::sigaction(SIGINT, &previous_, nullptr);
    g_hook.store(nullptr);
    g_writeFd = -1;
    delete notifier_;
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

bool InterruptWatch::interrupted() const { return g_interrupted != 0; }

bool InterruptWatch::anyInterrupted() { return g_anyInterrupted != 0; }

void InterruptWatch::forgetInterrupts() { g_anyInterrupted = 0; }

void InterruptWatch::drain() {
    char buf[64];
    // Three signals before the loop runs leave three bytes, read together here, so the reaction
    // runs once for them.
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
    if (reaction_) reaction_();
}

}  // namespace cli
