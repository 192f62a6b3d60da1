/*
 * Runs queued jobs on one detached thread, in first-in, first-out order. Post adds a job under the
 * mutex and wakes Loop, which takes it out under the same mutex but runs it unlocked, so other
 * threads can go on posting meanwhile.
 */
#include "engine/assets/AssetWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    size_t running = 0;
    bool started = false;

    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
                // Counted under the lock that removed the job, so Pending never misses a job
                // between queue and run.
                ++running;
            }
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error(std::string("AssetWorker: a job failed: ") + e.what());
            } catch (...) {
                Log::Error("AssetWorker: a job failed");
            }
            // Destroys the job's captures before it stops counting as running, and outside the
            // lock.
            job = nullptr;
            std::lock_guard lock(mutex);
            --running;
        }
    }
};

// Never destroyed: the thread may still be waiting when static destructors run.
Worker& TheWorker() {
    static Worker* w = new Worker();
    return *w;
}

}  // namespace

void AssetWorker::Post(std::function<void()> job) {
    if (!job) return;
    Worker& w = TheWorker();
    {
        std::lock_guard lock(w.mutex);
        w.jobs.push_back(std::move(job));
        // Checked under the lock, so two simultaneous first calls start one thread.
        if (!w.started) {
            w.started = true;
            std::thread([&w] { w.Loop(); }).detach();
        }
    }
    w.wake.notify_one();
}

size_t AssetWorker::Pending() {
    Worker& w = TheWorker();
    std::lock_guard lock(w.mutex);
    return w.jobs.size() + w.running;
}

}  // namespace engine
