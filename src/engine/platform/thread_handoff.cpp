#include "engine/platform/thread_handoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

// Qt's cross-thread hand-off is compiled without ThreadSanitizer, which therefore cannot
// see that a queued call happens after the post; say so where we hand over our data.
#if defined(__SANITIZE_THREAD__)
#define HXL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HXL_TSAN 1
#endif
#endif
#ifdef HXL_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define HXL_HANDOFF_RELEASE(p) __tsan_release(p)
#define HXL_HANDOFF_ACQUIRE(p) __tsan_acquire(p)
#else
#define HXL_HANDOFF_RELEASE(p) ((void)0)
#define HXL_HANDOFF_ACQUIRE(p) ((void)0)
#endif

namespace platform {
namespace {

struct Completion {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;

    void finish() {
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return done; });
    }
};

// Carries one function to the context's thread and runs it there.
class Courier : public QObject {
public:
    Courier(std::function<void()> f, std::shared_ptr<Completion> completion)
        : f_(std::move(f)), completion_(std::move(completion)) {}
    // Also reached when the event is dropped unhandled: the sender is freed either way.
    ~Courier() override {
        if (completion_) completion_->finish();
    }

    bool event(QEvent* e) override {
        HXL_HANDOFF_ACQUIRE(this);  // before the event is even looked at: it came with us
        if (e->type() != QEvent::User) return QObject::event(e);
        f_();
        if (completion_) completion_->finish();
        completion_.reset();
        deleteLater();
        return true;
    }

    static void deliver(QObject* context, Courier* courier) {
        courier->moveToThread(context->thread());
        auto* event = new QEvent(QEvent::User);
        HXL_HANDOFF_RELEASE(courier);
        QCoreApplication::postEvent(courier, event);
    }

private:
    std::function<void()> f_;
    std::shared_ptr<Completion> completion_;
};

}  // namespace

void postTo(QObject* context, std::function<void()> f) {
    Courier::deliver(context, new Courier(std::move(f), nullptr));
}

void sendTo(QObject* context, std::function<void()> f) {
    if (context->thread() == QThread::currentThread()) {
        f();
        return;
    }
    auto completion = std::make_shared<Completion>();
    Courier::deliver(context, new Courier(std::move(f), completion));
    completion->wait();
}

}  // namespace platform
