#pragma once
// A Lua compile or run error, raised to C++ callers of the binding (chunks, functions, table
// access with metamethods). what() is the Lua message as Lua formats it ("chunk:3: message").
#include <exception>
#include <string>

#include "engine/core/TracedError.h"

namespace engine {

class LuaError : public std::exception, public TracedError {
public:
    LuaError(std::string message, std::string chunkName, std::string traceback);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }
    // The chunk the error came from (the failing Lua function's chunk, else the one being run).
    const std::string& ChunkName() const { return chunkName_; }
    // Lua's stack traceback at the error, "" for compile errors.
    const std::string& Traceback() const override { return traceback_; }
    // Message and traceback, for log lines.
    std::string Describe() const;

private:
    std::string message_;
    std::string chunkName_;
    std::string traceback_;
};

}  // namespace engine
