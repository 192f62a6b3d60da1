#pragma once
// Promise<T>: a completion source (DESIGN §6). Copyable; copies are the same source.
//
//   Promise<std::string> p;             // pending
//   worker: p.Resolve(body);            // any thread; first settlement wins, later ones return false
//   main:   std::string s = co_await p; // or co_await p.GetFuture(), or p.Then(...)
//
// Resolve()/Reject() never run continuations themselves: waiting coroutines and Then callbacks
// are posted to MainThread and run at its next drain.
// A promise whose last copy is destroyed while still pending rejects itself ("promise abandoned"),
// so nobody waits forever. Hand consumers a Future (GetFuture) so that only producers hold the
// source; a consumer holding a Promise copy keeps it from being abandoned.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/async/Future.h"

namespace engine {

template <class T = void>
class Promise {
public:
    using Stored = typename detail::PromiseState<T>::Stored;

    Promise() : source_(std::make_shared<Source>()) {}

    // Settle once; true when this call settled the promise. Const: a Promise is a handle, and
    // every copy may settle it.
    bool Resolve(Stored value) const
        requires(!std::is_void_v<T>)
    {
        return source_->state->Resolve(std::move(value));
    }
    bool Resolve() const
        requires std::is_void_v<T>
    {
        return source_->state->Resolve(detail::Unit{});
    }
    bool Reject(std::string error) const { return source_->state->Reject(std::move(error)); }

    bool IsDone() const { return source_->state->IsDone(); }
    bool IsResolved() const { return source_->state->IsResolved(); }
    bool IsRejected() const { return source_->state->IsRejected(); }

    Future<T> GetFuture() const { return Future<T>(source_->state); }

    // Awaiting a promise awaits its future side.
    auto operator co_await() const { return GetFuture().operator co_await(); }
    void Then(typename Future<T>::OnValue onValue, typename Future<T>::OnError onError = {}) const {
        GetFuture().Then(std::move(onValue), std::move(onError));
    }

private:
    struct Source {
        std::shared_ptr<detail::PromiseState<T>> state = std::make_shared<detail::PromiseState<T>>();
        Source() = default;
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        ~Source() { state->Reject("promise abandoned: destroyed before it was resolved or rejected"); }
    };
    std::shared_ptr<Source> source_;
};

}  // namespace engine
