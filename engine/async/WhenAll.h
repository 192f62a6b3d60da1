#pragma once
// WhenAll: one task that waits for several tasks, futures or promises (DESIGN §6).
//
// The result lists the values in the order of the input (Task<void> for void inputs); an empty
// input finishes at once. It always waits for every input; when some failed, it then rethrows
// the failure of the first failed input (by position) and logs the others through Log::Error.
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Future.h"
#include "engine/async/Promise.h"
#include "engine/async/Task.h"

namespace engine {
namespace detail {

void LogFurtherWhenAllFailure(const std::exception_ptr& error);

template <class T, class Awaitable>
Task<std::vector<T>> WhenAllValues(std::vector<Awaitable> inputs) {
    std::vector<T> results;
    results.reserve(inputs.size());
    std::exception_ptr first;
    for (auto& input : inputs) {
        try {
            results.push_back(co_await std::move(input));
        } catch (...) {
            if (first)
                LogFurtherWhenAllFailure(std::current_exception());
            else
                first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

template <class Awaitable>
Task<void> WhenAllVoid(std::vector<Awaitable> inputs) {
    std::exception_ptr first;
    for (auto& input : inputs) {
        try {
            co_await std::move(input);
        } catch (...) {
            if (first)
                LogFurtherWhenAllFailure(std::current_exception());
            else
                first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace detail

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
    requires(!std::is_void_v<T>)
{
    return detail::WhenAllValues<T>(std::move(tasks));
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) { return detail::WhenAllVoid(std::move(tasks)); }

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Future<T>> futures)
    requires(!std::is_void_v<T>)
{
    return detail::WhenAllValues<T>(std::move(futures));
}

inline Task<void> WhenAll(std::vector<Future<void>> futures) { return detail::WhenAllVoid(std::move(futures)); }

// Waits on the promises' future sides, so the sources are not kept alive by the wait.
template <class T>
auto WhenAll(const std::vector<Promise<T>>& promises) {
    std::vector<Future<T>> futures;
    futures.reserve(promises.size());
    for (const auto& p : promises) futures.push_back(p.GetFuture());
    return WhenAll(std::move(futures));
}

}  // namespace engine
