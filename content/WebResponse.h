#pragma once
// The body of a completed download: bytes and text are the same buffer.
#include <cstdint>
#include <memory>
#include <string>

struct WebResponse {
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    int64_t size = 0;       // bytes received (also when the body went to a file)
    std::string md5;        // of the body, 32 lower-case hexadecimal digits
    std::string savedPath;  // the file written, when the download was saved to one

    const std::string& Text() const { return *body; }
    const std::string& Bytes() const { return *body; }
};
