#pragma once
#include <stdexcept>
#include <string>

// Raised by Singleton when a second instance of a plain singleton is constructed.
class SingletonException : public std::runtime_error {
public:
    explicit SingletonException(const std::string& message) : std::runtime_error(message) {}
};
