#pragma once
// The outcome of an HttpRequest. A failure is a value, never an exception.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class HttpError {
    None,       // completed with a status below 400
    Network,    // no response: connection, DNS, TLS verification, read error, missing local file
    Timeout,    // the time-out passed before completion (no response)
    Http,       // the server answered with a status of 400 or more
    Cancelled,  // the request's CancelToken was cancelled
    Verify,     // the body failed the expected size or MD5
    TooLarge,   // a body kept in memory exceeded maxBodyBytes
    File,       // the target file could not be written
    Invalid,    // the request could not be made (empty URL, unsupported scheme)
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    // The HTTP status; 0 when there was no response (and for file:// reads).
    long status = 0;
    // What went wrong, for logs ("" on success).
    std::string errorText;
    // The body (empty when saved to a file). Shared, so copies of the response are cheap.
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    // Bytes received (also when saved to a file).
    int64_t size = 0;
    // MD5 of the body as 32 lower-case hexadecimal digits (computed while receiving).
    std::string md5;
    // Wall-clock duration in seconds.
    double seconds = 0;

    bool Ok() const { return error == HttpError::None; }
    bool IsHttpError() const { return error == HttpError::Http; }
    // A failure without an HTTP error status.
    bool IsNetworkError() const { return error != HttpError::None && error != HttpError::Http; }
    const std::string& Text() const { return *body; }
};

}  // namespace engine
