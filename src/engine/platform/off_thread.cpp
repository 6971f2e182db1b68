#include "engine/platform/off_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <exception>
#include <thread>

namespace platform {
namespace {

std::atomic<int> running{0};
thread_local int waiting = 0;
OffThreadWatcher* watcher = nullptr;  // main thread only

// Only a window program has anything to paint meanwhile; the command-line tool keeps its
// plain order of calls (its interrupts are watched by its own loop).
bool onWindowMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && app->inherits("QGuiApplication");
}

// The watcher is told on both ends, also when the work throws.
class Wait {
public:
    Wait() : watcher_(watcher) {
        running.fetch_add(1);
        ++waiting;
        if (watcher_) watcher_->waitStarted();
    }
    ~Wait() {
        --waiting;
        running.fetch_sub(1);
        if (watcher_) watcher_->waitEnded();
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

private:
    OffThreadWatcher* watcher_;
};

}  // namespace

void runOffThread(const std::function<void()>& work) {
    if (!onWindowMainThread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    {
        Wait wait;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done.store(true);
            // Queued into the loop's thread: it can only arrive once the loop runs.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        while (!done.load()) {
            loop.exec();
            // An application that quits ends every loop of its thread at once, and a new
            // one would end before it started: wait for events by hand until the work is
            // done (the quit above is one of them).
            if (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
}

bool offThreadRunning() { return running.load() > 0; }

bool waitingOffThread() { return waiting > 0; }

OffThreadWatcher* setOffThreadWatcher(OffThreadWatcher* w) {
    OffThreadWatcher* previous = watcher;
    watcher = w;
    return previous;
}

}  // namespace platform
