/*
 * Turns captured exceptions into text for error callbacks and the log.
 */
#include "engine/async/Task.h"

#include "engine/core/Log.h"

namespace engine::detail {

std::string DescribeException(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so it must be caught before the rethrow that
    // reveals the message.
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogUnobservedFailure(const std::exception_ptr& error) {
    Log::Error("Task failed and nobody awaited it: " + DescribeException(error));
}

}  // namespace engine::detail
