// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/chartdesk/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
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
        {
            std::unique_lock lock(mutex_);
            // One frame at a time; a second caller meanwhile does its own parts.
            if (work_ || threads_.empty()) {
                lock.unlock();
                for (int i = 0; i < n; ++i) work(i);
                return;
            }
            work_ = &work;
            n_ = n;
            next_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        drain(work, n);
        std::unique_lock lock(mutex_);
        // A helper that wakes after this takes no part; one that took part is waited for.
        work_ = nullptr;
        finished_.wait(lock, [&] { return busy_ == 0; });
    }

private:
    void drain(const std::function<void(int)>& work, int n) {
        for (int i = next_.fetch_add(1); i < n; i = next_.fetch_add(1)) work(i);
    }
    void serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (!work_) continue;
            const std::function<void(int)>& work = *work_;
            const int n = n_;
            ++busy_;
            lock.unlock();
            drain(work, n);
            lock.lock();
            if (--busy_ == 0) finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;  // the frame's parts, while they run
    int n_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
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
