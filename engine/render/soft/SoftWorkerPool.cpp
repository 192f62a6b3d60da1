/*
 * Hands out task numbers from one shared atomic counter, so whichever thread is free takes the
 * next. Run stores the job under the mutex and raises generation_; workers wake on that change,
 * drain the counter and lower busy_, while the caller drains too as worker 0 and then waits for
 * busy_ to reach 0.
 */
#include "engine/render/soft/SoftWorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine::soft {

int SoftWorkerPool::DefaultThreadCount() {
    if (const char* env = std::getenv("SPROUT_RENDER_THREADS"); env && *env) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        // Trailing characters or a number out of range, such as "8x" or "65", are ignored rather
        // than clamped, and the core count decides.
        if (end && !*end && n >= 1 && n <= kMaxThreads) return static_cast<int>(n);
    }
    unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw == 0 ? 1 : hw), 1, kMaxAuto);
}

SoftWorkerPool::SoftWorkerPool(int threads) { Start(threads <= 0 ? DefaultThreadCount() : threads); }

SoftWorkerPool::~SoftWorkerPool() { Stop(); }

void SoftWorkerPool::SetThreadCount(int threads) {
    threads = threads <= 0 ? DefaultThreadCount() : std::min(threads, kMaxThreads);
    if (threads == ThreadCount()) return;
    Stop();
    Start(threads);
}

void SoftWorkerPool::Start(int threads) {
    stopping_ = false;
    threads = std::clamp(threads, 1, kMaxThreads);
    // Numbering starts at 1 because 0 is the calling thread: threads = 4 makes three workers.
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

void SoftWorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The mutex must be free by now, since a worker needs it to leave its wait.
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void SoftWorkerPool::Drain(int worker) {
    for (int t = next_.fetch_add(1, std::memory_order_relaxed); t < tasks_; t = next_.fetch_add(1, std::memory_order_relaxed))
        fn_(context_, t, worker);
}

void SoftWorkerPool::WorkerLoop(int worker) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        Drain(worker);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

void SoftWorkerPool::Run(int tasks, TaskFn fn, void* context) {
    if (tasks <= 0) return;
    if (workers_.empty() || tasks == 1) {
        for (int t = 0; t < tasks; ++t) fn(context, t, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = fn;
        context_ = context;
        tasks_ = tasks;
        next_.store(0, std::memory_order_relaxed);
        // Counts workers, not tasks: one that wakes late and finds no number left still lowers it.
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    Drain(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace engine::soft
