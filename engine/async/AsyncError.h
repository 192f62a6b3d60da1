#pragma once
// The exception that awaiting a rejected Promise/Future raises; what() is the rejection message.
#include <stdexcept>
#include <string>

namespace engine {

class AsyncError : public std::runtime_error {
public:
    explicit AsyncError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
