#include "engine/platform/thread_handoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <chrono>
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

using namespace std::chrono_literals;

// How often a waiting sender looks whether the receiving thread is still there, for a
// thread that stopped just before the courier could be tied to its end.
constexpr auto kThreadCheckInterval = 20ms;

// What a sender and the receiving thread agree on. Once the receiver has started f the
// sender waits for it; before that, a sender that gives up keeps f from ever running.
class Completion {
public:
    enum class State { Pending, Running, Ran, Dropped, Abandoned };

    // On the receiving thread: whether f may still run; it counts as started from now.
    bool begin() {
        std::lock_guard lock(m_);
        if (state_ != State::Pending) return false;
        state_ = State::Running;
        return true;
    }
    void settle(bool ran) {
        {
            std::lock_guard lock(m_);
            if (state_ != State::Pending && state_ != State::Running) return;
            state_ = ran ? State::Ran : State::Dropped;
        }
        cv_.notify_all();
    }
    // On the sender's thread: true when f ran.
    bool wait(QThread* thread, std::stop_token stop) {
        std::unique_lock lock(m_);
        const auto settled = [this] { return state_ == State::Ran || state_ == State::Dropped; };
        for (;;) {
            cv_.wait_for(lock, stop, kThreadCheckInterval, settled);
            if (settled()) return state_ == State::Ran;
            if (state_ == State::Running) {
                cv_.wait(lock, settled);
                return state_ == State::Ran;
            }
            if (stop.stop_requested() || !thread->isRunning()) {
                state_ = State::Abandoned;
                return false;
            }
        }
    }

private:
    std::mutex m_;
    std::condition_variable_any cv_;
    State state_ = State::Pending;
};

// A child of the watched object, so deleted with it on its thread. Every recipient of the
// object shares its flag; the flag is ours, so ThreadSanitizer sees it too.
class AliveWatch : public QObject {
public:
    explicit AliveWatch(QObject* parent) : QObject(parent) {}
    ~AliveWatch() override { alive_->store(false); }
    std::shared_ptr<const std::atomic<bool>> alive() const { return alive_; }

    static AliveWatch* of(QObject* object) {
        for (QObject* child : object->children())
            if (auto* watch = dynamic_cast<AliveWatch*>(child)) return watch;
        return new AliveWatch(object);
    }

private:
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

// Carries one function to the recipient's thread and runs it there if the recipient is
// still alive. A thread that stops before the courier's turn deletes it as it finishes.
class Courier : public QObject {
public:
    Courier(std::shared_ptr<const std::atomic<bool>> alive, std::function<void()> f,
            std::shared_ptr<Completion> completion)
        : alive_(std::move(alive)), f_(std::move(f)), completion_(std::move(completion)) {}
    // Also reached when the event is dropped unhandled: the sender is freed either way.
    ~Courier() override {
        if (completion_) completion_->settle(false);
    }

    bool event(QEvent* e) override {
        HXL_HANDOFF_ACQUIRE(this);  // before the event is even looked at: it came with us
        if (e->type() != QEvent::User) return QObject::event(e);
        // Looked at on the recipient's own thread, where it cannot go away meanwhile.
        const bool alive = !alive_ || alive_->load();
        bool ran = false;
        if (alive && (!completion_ || completion_->begin())) {
            f_();
            ran = true;
        }
        if (completion_) completion_->settle(ran);
        completion_.reset();
        f_ = nullptr;
        deleteLater();
        return true;
    }

    static void deliver(QThread* thread, Courier* courier) {
        courier->moveToThread(thread);
        // Emitted on the finishing thread itself, which then deletes what was left to it.
        QObject::connect(thread, &QThread::finished, courier, &QObject::deleteLater);
        auto* event = new QEvent(QEvent::User);
        HXL_HANDOFF_RELEASE(courier);
        QCoreApplication::postEvent(courier, event);
    }

private:
    std::shared_ptr<const std::atomic<bool>> alive_;
    std::function<void()> f_;
    std::shared_ptr<Completion> completion_;
};

}  // namespace

Recipient::Recipient(QObject* object) {
    if (!object) return;
    thread_ = object->thread();
    alive_ = AliveWatch::of(object)->alive();
}

bool postTo(const Recipient& to, std::function<void()> f) {
    if (!to.thread_ || !to.alive_ || !to.alive_->load() || !to.thread_->isRunning()) return false;
    Courier::deliver(to.thread_, new Courier(to.alive_, std::move(f), nullptr));
    return true;
}

namespace {
std::atomic<int> g_sendsWaiting{0};
}  // namespace

int sendsWaiting() { return g_sendsWaiting.load(); }

bool sendTo(const Recipient& to, std::function<void()> f, std::stop_token stop) {
    QThread* thread = to.thread_;
    if (!thread || (to.alive_ && !to.alive_->load())) return false;
    if (thread == QThread::currentThread()) {
        f();
        return true;
    }
    if (stop.stop_requested() || !thread->isRunning()) return false;
    auto completion = std::make_shared<Completion>();
    Courier::deliver(thread, new Courier(to.alive_, std::move(f), completion));
    ++g_sendsWaiting;
    const bool ran = completion->wait(thread, stop);
    --g_sendsWaiting;
    return ran;
}

bool sendTo(QObject* context, std::function<void()> f, std::stop_token stop) {
    Recipient to;
    to.thread_ = context->thread();
    return sendTo(to, std::move(f), std::move(stop));
}

}  // namespace platform
