#pragma once
// The main-thread work queue: the one way in from another thread (DESIGN §6).
//
// Post() may be called from any thread. Drain() runs on the main thread, once per frame, in the
// frame loop's "main-thread queue" slot; it runs the work that was queued when it started, so
// work posted while draining waits for the next drain and a frame never loops forever.
// A process-wide instance, accessed statically. The main thread is the thread that initialised
// the program (the one running main()) until BindToCurrentThread() names another.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    using Work = std::function<void()>;

    // Queues `work` for the next drain. Thread-safe. Empty functions are ignored.
    static void Post(Work work);

    // Runs the work queued before this call, in posting order; returns how many items ran.
    // An item that throws is logged through Log::Error and the rest still run.
    // Called off the main thread, or from inside a drain, it logs an error and runs nothing.
    static size_t Drain();

    // Number of items waiting for the next drain. Thread-safe.
    static size_t Pending();

    static bool IsMainThread();
    static void BindToCurrentThread();

    // For tests: runs whatever is still queued (bounded number of rounds, so no waiting coroutine
    // is stranded and nothing leaks), drops what remains after that, and binds to this thread.
    static void ResetForTests();
};

}  // namespace engine
