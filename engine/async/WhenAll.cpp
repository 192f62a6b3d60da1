/*
 * Logs failures of WhenAll inputs beyond the first, which WhenAll itself rethrows.
 */
#include "engine/async/WhenAll.h"

#include "engine/core/Log.h"

namespace engine::detail {

void LogFurtherWhenAllFailure(const std::exception_ptr& error) {
    Log::Error("WhenAll: a further input failed too: " + DescribeException(error));
}

}  // namespace engine::detail
