/*
 * Builds the exception for Lua failures and joins its message and traceback into one text, leaving
 * out an empty traceback.
 */
#include "engine/lua/LuaError.h"

namespace engine {

LuaError::LuaError(std::string message, std::string chunkName, std::string traceback)
    : message_(std::move(message)), chunkName_(std::move(chunkName)), traceback_(std::move(traceback)) {}

std::string LuaError::Describe() const {
    if (traceback_.empty()) return message_;
    return message_ + "\n" + traceback_;
}

}  // namespace engine
