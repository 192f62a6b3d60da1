#include "engine/async/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<MainThread::Work> queue;  // guarded by mutex
    std::vector<MainThread::Work> spare;  // main thread only; an empty batch kept for its capacity
    std::atomic<std::thread::id> owner{std::this_thread::get_id()};
    bool draining = false;  // main thread only
};

QueueState& State() {
    // Lives until exit, so work posted from static destructors or late threads is safe.
    static QueueState* state = new QueueState();
    return *state;
}

// Dynamic initialisation runs on the thread that starts the program: bind it as the main thread.
[[maybe_unused]] const bool boundAtStartUp = (State(), true);

void RunOne(MainThread::Work& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error(std::string("MainThread: posted work threw: ") + e.what());
    } catch (...) {
        Log::Error("MainThread: posted work threw an unknown exception");
    }
}

}  // namespace

void MainThread::Post(Work work) {
    if (!work) return;
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(work));
}

size_t MainThread::Drain() {
    QueueState& s = State();
    if (!IsMainThread()) {
        Log::Error("MainThread::Drain called off the main thread; nothing ran");
        return 0;
    }
    if (s.draining) {
        Log::Error("MainThread::Drain called from inside a drain; nothing ran");
        return 0;
    }
    // Swap batches so neither Post nor Drain allocates in steady state.
    std::vector<Work> batch = std::move(s.spare);
    batch.clear();
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.queue);
    }
    s.draining = true;
    for (auto& work : batch) RunOne(work);
    const size_t count = batch.size();
    batch.clear();  // destroys the captured state here, on the main thread
    s.spare = std::move(batch);
    s.draining = false;
    return count;
}

size_t MainThread::Pending() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

bool MainThread::IsMainThread() { return State().owner.load() == std::this_thread::get_id(); }

void MainThread::BindToCurrentThread() { State().owner.store(std::this_thread::get_id()); }

void MainThread::ResetForTests() {
    QueueState& s = State();
    BindToCurrentThread();
    constexpr int kMaxRounds = 1000;
    for (int round = 0; round < kMaxRounds && Pending() > 0; ++round) Drain();
    std::vector<Work> dropped;
    {
        std::lock_guard lock(s.mutex);
        dropped.swap(s.queue);
    }
}

}  // namespace engine
