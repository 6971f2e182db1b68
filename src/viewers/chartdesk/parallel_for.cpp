// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/chartdesk/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace chartdesk {

namespace {

// Threads of their own, waiting between frames: the shared pool runs the device calls,
// which block for seconds, and a frame must never wait behind them.
class Helpers {
public:
    Helpers() {
        const int count = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 7);
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~Helpers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void run(int n, const std::function<void(int)>& work) {
        Frame frame{&work, n, {0}, 0, {}};
        {
            std::unique_lock lock(mutex_);
            // One frame at a time; a second caller meanwhile, or a part that asks for
            // parts, does its own parts.
            if (current_ || threads_.empty()) {
                lock.unlock();
                for (int i = 0; i < n; ++i) work(i);
                return;
            }
            current_ = &frame;
            ++generation_;
        }
        wake_.notify_all();
        // The frame is taken off and its helpers waited for also when a part throws
        // here: it lives on this stack.
        try {
            drain(frame);
        } catch (...) {
            fail(frame, std::current_exception());
        }
        std::unique_lock lock(mutex_);
        // A helper that wakes after this takes no part; one that took part is waited for.
        current_ = nullptr;
        finished_.wait(lock, [&] { return frame.busy == 0; });
        if (frame.failure) std::rethrow_exception(frame.failure);
    }

private:
    struct Frame {
        const std::function<void(int)>* work;
        int n;
        std::atomic<int> next{0};
        int busy = 0;  // helpers taking part, under mutex_
        std::exception_ptr failure;  // the first part that threw, under mutex_
    };

    // The frame's other parts are not started any more; the caller gets the exception.
    void fail(Frame& f, std::exception_ptr e) {
        f.next.store(f.n);
        const std::lock_guard lock(mutex_);
        if (!f.failure) f.failure = std::move(e);
    }

    static void drain(Frame& f) {
        for (int i = f.next.fetch_add(1); i < f.n; i = f.next.fetch_add(1)) (*f.work)(i);
    }
    void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            Frame* f = current_;
            if (!f) continue;
            ++f->busy;
            lock.unlock();
            try {
                drain(*f);
            } catch (...) {
                fail(*f, std::current_exception());
            }
            lock.lock();
            if (--f->busy == 0) finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    Frame* current_ = nullptr;  // while its parts are handed out
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

}  // namespace

void parallelFor(int n, const std::function<void(int)>& work) {
    if (n <= 0) return;
    if (n == 1) {
        work(0);
        return;
    }
    static Helpers helpers;
    helpers.run(n, work);
}

}  // namespace chartdesk
