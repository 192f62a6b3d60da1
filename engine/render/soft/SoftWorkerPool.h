#pragma once
// A small pool of drawing threads. Run(tasks, fn) calls fn(task, worker) once for every task
// number in [0, tasks), spread over the workers and the calling thread, and returns when all
// are done. Workers wait on a condition variable between frames and cost nothing then.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::soft {

class SoftWorkerPool {
public:
    // Threads to use when nothing says otherwise: the machine's cores, at most kMaxAuto;
    // the environment variable SPROUT_RENDER_THREADS (1..kMaxThreads) overrides.
    static constexpr int kMaxAuto = 8;
    static constexpr int kMaxThreads = 64;
    static int DefaultThreadCount();

    // `threads` counts the calling thread; 0 means DefaultThreadCount().
    explicit SoftWorkerPool(int threads = 0);
    ~SoftWorkerPool();
    SoftWorkerPool(const SoftWorkerPool&) = delete;
    SoftWorkerPool& operator=(const SoftWorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(workers_.size()) + 1; }
    void SetThreadCount(int threads);

    using TaskFn = void (*)(void* context, int task, int worker);
    void Run(int tasks, TaskFn fn, void* context);

private:
    void Start(int threads);
    void Stop();
    void WorkerLoop(int worker);
    void Drain(int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    TaskFn fn_ = nullptr;
    void* context_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;  // workers still in the current run
};

}  // namespace engine::soft
