#include "device/command_block.h"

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

namespace device {

namespace {

// Lets a sender wait until the message has been handled, or dropped unhandled (the
// receiving thread's events discarded), so that a sender never waits forever.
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

// Carries one message to the thread of the target's context and hands it over there.
class Courier : public QObject {
public:
    Courier(MessageTarget* target, DeviceMessage message, std::uint32_t wParam, std::int32_t lParam,
            std::shared_ptr<Completion> completion)
        : target_(target), message_(message), wParam_(wParam), lParam_(lParam),
          completion_(std::move(completion)) {}
    ~Courier() override {
        if (completion_) completion_->finish();
    }

    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        HXL_HANDOFF_ACQUIRE(this);
        target_->onDeviceMessage(message_, wParam_, lParam_);
        if (completion_) completion_->finish();
        deleteLater();
        return true;
    }

    static void deliver(QObject* context, Courier* courier) {
        courier->moveToThread(context->thread());
        HXL_HANDOFF_RELEASE(courier);
        QCoreApplication::postEvent(courier, new QEvent(QEvent::User));
    }

private:
    MessageTarget* target_;
    DeviceMessage message_;
    std::uint32_t wParam_;
    std::int32_t lParam_;
    std::shared_ptr<Completion> completion_;
};

}  // namespace

void SendDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    // Waiting for our own thread would never end.
    if (!context || context->thread() == QThread::currentThread()) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    auto completion = std::make_shared<Completion>();
    Courier::deliver(context, new Courier(target, message, wParam, lParam, completion));
    completion->wait();
}

void PostDeviceMessage(MessageTarget* target, DeviceMessage message, std::uint32_t wParam,
                       std::int32_t lParam) {
    if (!target) return;
    QObject* context = target->messageContext();
    if (!context) {
        target->onDeviceMessage(message, wParam, lParam);
        return;
    }
    Courier::deliver(context, new Courier(target, message, wParam, lParam, nullptr));
}

}  // namespace device
