#pragma once
// One queued request of HttpLoader.
#include <functional>
#include <optional>
#include <string>

#include "boot/Message.h"

// Called with the result message (see HttpLoader).
using HttpLoadAction = std::function<void(const Message&)>;

struct HttpLoadTask {
    std::string Url;
    // Expected MD5 of the body, 32 upper-case hexadecimal digits (compared exactly); none: no check.
    std::optional<std::string> RemoteMd5;
    // Path relative to the persistent data folder to store the body in; none: return it as text.
    std::optional<std::string> SavePath;
    HttpLoadAction Callback;
};
