// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C while a command runs: SIGINT only writes a byte into a pipe (all a signal handler
// may do); the pipe's notifier then runs the command's reaction on the main thread, the
// next time its event loop runs. The previous disposition comes back with the object.
#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace cli {

class InterruptWatch : public QObject {
public:
    InterruptWatch();
    ~InterruptWatch() override;
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Runs on the main thread for every SIGINT seen while an event loop runs.
    void onInterrupt(std::function<void()> reaction) { reaction_ = std::move(reaction); }
    // Also run inside the signal handler itself, for work that holds the main thread
    // (the archive's step of a download): it must be safe in a signal handler.
    void inSignalHandler(bool (*hook)() noexcept);
    // Whether SIGINT came since the object was made.
    bool interrupted() const;
    // Whether SIGINT came to any watch since the last forgetInterrupts(): how the tool
    // knows that a command which failed was ended by Ctrl+C.
    static bool anyInterrupted();
    static void forgetInterrupts();

private:
    void drain();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_ {};
    std::function<void()> reaction_;
};

}  // namespace cli
