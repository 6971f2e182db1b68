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

// Only a window program has anything to paint meanwhile; the command-line tool keeps its
// plain order of calls (its interrupts are watched by its own loop).
bool onWindowMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && app->inherits("QGuiApplication");
}

}  // namespace

void runOffThread(const std::function<void()>& work) {
    if (!onWindowMainThread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    running.fetch_add(1);
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued into the loop's thread: it can only arrive once the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    running.fetch_sub(1);
    if (failure) std::rethrow_exception(failure);
}

bool offThreadRunning() { return running.load() > 0; }

}  // namespace platform
