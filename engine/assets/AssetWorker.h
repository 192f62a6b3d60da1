#pragma once
// One background thread for asset work that would stall a frame: opening archives, reading
// entries, decoding images. Jobs run one after another in the order queued. A job touches no
// engine object; it hands its result back through a Promise, whose waiters resume on the main
// thread.
//
//   auto result = co_await AssetWorker::Run<std::shared_ptr<Data>>([=] { return Decode(bytes); });
#include <exception>
#include <functional>
#include <string>

#include "engine/async/Promise.h"

namespace engine {

class AssetWorker {
public:
    // Queues `job`. Thread-safe. The thread starts on first use and lives until the process ends.
    static void Post(std::function<void()> job);

    // Runs `fn` on the worker; the future resolves with its value, or rejects with the message
    // of the exception it threw. T must be copyable (hold big results in a shared_ptr).
    template <class T, class F>
    static Future<T> Run(F fn) {
        Promise<T> promise;
        Post([promise, fn = std::move(fn)]() mutable {
            try {
                promise.Resolve(fn());
            } catch (const std::exception& e) {
                promise.Reject(e.what());
            } catch (...) {
                promise.Reject("asset worker job failed");
            }
        });
        return promise.GetFuture();
    }

    // Jobs queued or running now (for tests and diagnostics).
    static size_t Pending();
};

}  // namespace engine
