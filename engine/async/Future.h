#pragma once
// Future<T>: the read side of a Promise<T> (see Promise.h). Copyable; all copies share one state.
//
// - `co_await future` gives a copy of the value, or throws AsyncError with the rejection message.
//   Awaiting a settled future continues at once; otherwise the coroutine is resumed through
//   MainThread::Post when the promise settles — never inside Resolve()/Reject(), even when they are
//   called on the main thread, so a network callback never runs game code.
// - Then(onValue, onError) is the callback form; its callbacks likewise run from a drain.
// - Values are copied to each reader: hold large payloads as std::shared_ptr<const X>.
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/AsyncError.h"
#include "engine/async/MainThread.h"
#include "engine/async/Task.h"

namespace engine {

template <class T>
class Promise;
template <class T>
class Future;

namespace detail {

struct Unit {};

// The shared completion state: settled once, from any thread; readers on the main thread.
template <class T>
class PromiseState {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

    bool Resolve(Stored value) {
        return Settle([&] {
            value_.emplace(std::move(value));
            status_ = Status::Resolved;
        });
    }
    bool Reject(std::string error) {
        return Settle([&] {
            error_ = std::move(error);
            status_ = Status::Rejected;
        });
    }

    bool IsDone() const { return Read() != Status::Pending; }
    bool IsResolved() const { return Read() == Status::Resolved; }
    bool IsRejected() const { return Read() == Status::Rejected; }

    // Queues `h` for resumption at settlement; false when already settled (continue at once).
    bool Await(std::coroutine_handle<> h) {
        std::lock_guard lock(mutex_);
        if (status_ != Status::Pending) return false;
        waiters_.push_back(h);
        return true;
    }

    // The value of a resolved state; throws AsyncError when rejected, logic_error when pending.
    Stored Get() const {
        std::lock_guard lock(mutex_);
        if (status_ == Status::Rejected) throw AsyncError(error_);
        if (status_ == Status::Pending) throw std::logic_error("result of a Promise that is not settled");
        return *value_;
    }
    std::string Error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    enum class Status { Pending, Resolved, Rejected };

    Status Read() const {
        std::lock_guard lock(mutex_);
        return status_;
    }

    template <class Fill>
    bool Settle(Fill fill) {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard lock(mutex_);
            if (status_ != Status::Pending) return false;
            fill();
            waiters.swap(waiters_);
        }
        for (auto h : waiters) MainThread::Post([h] { h.resume(); });
        return true;
    }

    mutable std::mutex mutex_;
    Status status_ = Status::Pending;
    std::optional<Stored> value_;
    std::string error_;
    std::vector<std::coroutine_handle<>> waiters_;
};

template <class T>
Task<void> RunFutureThen(Future<T> future, typename Callbacks<T>::OnValue onValue, OnError onError);

}  // namespace detail

template <class T>
class Future {
public:
    using OnValue = typename detail::Callbacks<T>::OnValue;
    using OnError = detail::OnError;

    Future() = default;  // empty: awaiting it throws AsyncError

    bool Valid() const noexcept { return static_cast<bool>(state_); }
    bool IsDone() const { return state_ && state_->IsDone(); }
    bool IsResolved() const { return state_ && state_->IsResolved(); }
    bool IsRejected() const { return state_ && state_->IsRejected(); }
    // The rejection message ("" unless rejected).
    std::string Error() const { return state_ ? state_->Error() : std::string(); }

    // The value (void for Future<void>); throws AsyncError when rejected, logic_error when pending.
    T Result() const {
        if (!state_) throw AsyncError("Result() of an empty Future");
        if constexpr (std::is_void_v<T>)
            state_->Get();
        else
            return state_->Get();
    }

    struct Awaiter {
        std::shared_ptr<detail::PromiseState<T>> state;
        bool* suspended = nullptr;  // set to whether the coroutine really waited (for Then)

        bool await_ready() const { return !state || state->IsDone(); }
        bool await_suspend(std::coroutine_handle<> h) const {
            const bool waits = state->Await(h);
            if (suspended) *suspended = waits;
            return waits;
        }
        T await_resume() const {
            if (!state) throw AsyncError("co_await on an empty Future");
            if constexpr (std::is_void_v<T>)
                state->Get();
            else
                return state->Get();
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

    // Calls onValue with the value, or onError with the rejection message (when onError is empty,
    // the failure is logged). Always from a MainThread drain, never inside Then() or Resolve().
    void Then(OnValue onValue, OnError onError = {}) const {
        detail::RunFutureThen<T>(*this, std::move(onValue), std::move(onError));
    }

private:
    friend class Promise<T>;
    explicit Future(std::shared_ptr<detail::PromiseState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::PromiseState<T>> state_;
};

namespace detail {

template <class T>
Task<void> RunFutureThen(Future<T> future, typename Callbacks<T>::OnValue onValue, OnError onError) {
    bool suspended = false;
    auto awaiter = future.operator co_await();
    awaiter.suspended = &suspended;
    std::exception_ptr failure;
    std::optional<typename PromiseState<T>::Stored> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await awaiter;
            value.emplace();
        } else {
            value.emplace(co_await awaiter);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Resumed by a drain when it waited; otherwise we are still inside Then(): defer.
    if (!suspended) co_await NextDrain{};
    if (failure) {
        if (onError)
            onError(DescribeException(failure));
        else
            LogUnobservedFailure(failure);
        co_return;
    }
    if (onValue) {
        if constexpr (std::is_void_v<T>)
            onValue();
        else
            onValue(*value);
    }
}

}  // namespace detail
}  // namespace engine
