#pragma once
// Task<T>: the return type of engine coroutines (DESIGN §6). Main thread only.
//
//   Task<int> CountBundles() { auto text = co_await http.Get(url); co_return Parse(text); }
//
// - Starts eagerly: the body runs inside the call up to its first real suspension.
// - `co_await task` gives the result (an lvalue task gives a const reference into the frame, valid
//   while the Task lives; an rvalue task gives the value) or rethrows the task's exception.
//   Awaiting a finished task continues at once. Several coroutines may await one task; Share()
//   gives another handle to it (e.g. a cache of loads in flight).
// - When a task finishes on the main thread, its awaiters continue right there (like a function
//   returning); on any other thread they are posted to MainThread.
// - Then(onValue, onError) is the callback form for non-coroutine callers: it never calls back
//   inside Then() itself (a finished task's callback is posted to the next drain).
// - A failure nobody observes (no await, no Result(), no Then) is logged through Log::Error when
//   the task is released; it never terminates the process.
// - Lifetime: the coroutine frame is reference counted by the Task handles and by the running
//   coroutine; it is destroyed when both the last handle is gone and the body has finished, so a
//   Task may be dropped at any time ("fire and forget").
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/MainThread.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

// "what()" of a std::exception, else a fixed text.
std::string DescribeException(const std::exception_ptr& error);
// One Log::Error line for a failure that nobody awaited.
void LogUnobservedFailure(const std::exception_ptr& error);

template <class T>
struct Callbacks {
    using OnValue = std::function<void(const T&)>;
};
template <>
struct Callbacks<void> {
    using OnValue = std::function<void()>;
};
using OnError = std::function<void(const std::string&)>;

// Suspends and resumes at the next MainThread::Drain.
struct NextDrain {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        MainThread::Post([h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (error_ && !observed_) LogUnobservedFailure(error_);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            return self.promise().Finish(self);
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    bool IsDone() const noexcept { return done_; }
    const std::exception_ptr& Error() const noexcept { return error_; }
    void MarkObserved() noexcept { observed_ = true; }
    void AddAwaiter(std::coroutine_handle<> awaiting) { awaiters_.push_back(awaiting); }

    void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    // True when this released the last reference; the caller then destroys the frame.
    bool Release() noexcept { return refs_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int RefCount() const noexcept { return refs_.load(std::memory_order_acquire); }

    // Marks the task finished, wakes its awaiters, drops the running reference.
    // Returns the coroutine to transfer to.
    template <class P>
    std::coroutine_handle<> Finish(std::coroutine_handle<P> self) noexcept {
        done_ = true;
        std::vector<std::coroutine_handle<>> awaiters = std::move(awaiters_);
        awaiters_.clear();
        std::coroutine_handle<> next = std::noop_coroutine();
        if (!awaiters.empty()) {
            if (MainThread::IsMainThread()) {
                for (size_t i = 0; i + 1 < awaiters.size(); ++i) awaiters[i].resume();
                next = awaiters.back();
            } else {
                for (auto h : awaiters) MainThread::Post([h] { h.resume(); });
            }
        }
        // Every awaiter holds a Task handle while it waits, so this is the last reference only
        // when nobody is left to read the result.
        if (Release()) self.destroy();
        return next;
    }

private:
    std::atomic<int> refs_{2};  // the Task returned to the caller + the running body
    bool done_ = false;
    bool observed_ = false;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> awaiters_;
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <class U = T>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    std::optional<T>& Value() noexcept { return value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

template <class T>
Task<void> RunThen(Task<T> task, bool wasDone, typename Callbacks<T>::OnValue onValue, OnError onError);

}  // namespace detail

template <class T>
class Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or handle");

public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;
    using OnValue = typename detail::Callbacks<T>::OnValue;
    using OnError = detail::OnError;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // False for a default-constructed or moved-from task.
    bool Valid() const noexcept { return static_cast<bool>(handle_); }
    bool IsDone() const noexcept { return handle_ && handle_.promise().IsDone(); }
    bool Failed() const noexcept { return IsDone() && handle_.promise().Error() != nullptr; }

    // The result of a finished task (const T& or void); rethrows its exception.
    // Throws std::logic_error when the task is empty or not finished yet.
    decltype(auto) Result() const {
        if (!handle_) throw std::logic_error("Result() of an empty Task");
        if (!handle_.promise().IsDone()) throw std::logic_error("Result() of a Task that has not finished");
        return Read<false>(handle_);
    }

    // Another handle to the same task (e.g. for a cache of loads in flight). Empty stays empty.
    Task Share() const noexcept {
        if (handle_) handle_.promise().AddRef();
        return Task(handle_);
    }

    auto operator co_await() const& noexcept { return Awaiter<false>{handle_}; }
    auto operator co_await() && noexcept { return Awaiter<true>{handle_}; }

    // Calls onValue with the result, or onError with the failure's message (when onError is
    // empty, the failure is logged). Callbacks run on the main thread, never inside Then().
    void Then(OnValue onValue, OnError onError = {}) const {
        if (!handle_) {
            if (onError) MainThread::Post([onError] { onError("Then() on an empty Task"); });
            return;
        }
        detail::RunThen<T>(Share(), IsDone(), std::move(onValue), std::move(onError));
    }

private:
    friend class detail::TaskPromise<T>;
    explicit Task(Handle handle) noexcept : handle_(handle) {}

    void Reset() noexcept {
        if (handle_ && handle_.promise().Release()) handle_.destroy();
        handle_ = {};
    }

    template <bool Move>
    static decltype(auto) Read(Handle h) {
        auto& p = h.promise();
        p.MarkObserved();
        if (p.Error()) std::rethrow_exception(p.Error());
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (!Move) {
            return static_cast<const T&>(*p.Value());
        } else if constexpr (std::is_copy_constructible_v<T>) {
            // Move only when no other handle (a Then, another copy) can still read the value.
            if (p.RefCount() == 1) return T(std::move(*p.Value()));
            return T(*p.Value());
        } else {
            return T(std::move(*p.Value()));
        }
    }

    template <bool Move>
    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.promise().IsDone(); }
        void await_suspend(std::coroutine_handle<> awaiting) const { h.promise().AddAwaiter(awaiting); }
        decltype(auto) await_resume() const {
            if (!h) throw std::logic_error("co_await on an empty Task");
            return Read<Move>(h);
        }
    };

    Handle handle_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

template <class T>
Task<void> RunThen(Task<T> task, bool wasDone, typename Callbacks<T>::OnValue onValue, OnError onError) {
    if (wasDone) co_await NextDrain{};  // never call back inside Then() itself
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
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
            onValue(task.Result());
    }
}

}  // namespace detail
}  // namespace engine
