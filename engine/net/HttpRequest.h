#pragma once
// One HTTP request: GET or form POST, to memory or to a file.
//
// Protocols: http, https and file (a file:// URL reads a local file; redirects may only lead to
// http or https). TLS peers and host names are always verified, against the CA bundle of
// HttpSettings when one is set, else the system's.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/CancelToken.h"

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;

    // POST body: `form` pairs are sent url-encoded ("a=1&b=x%20y"); otherwise `body` as it is,
    // with `contentType` (default "application/x-www-form-urlencoded").
    std::vector<std::pair<std::string, std::string>> form;
    std::string body;
    std::string contentType;
    // Extra header lines ("Name: value").
    std::vector<std::string> headers;

    // Time-out in seconds; <= 0 uses HttpSettings::DefaultTimeout(). By default it caps the
    // whole request; with `stallTimeout` it is a stall limit instead: the connection must be
    // made within it, and the transfer fails only when no byte arrived for that long, however
    // long the whole body takes.
    double timeoutSeconds = 0;
    bool stallTimeout = false;

    // Called with the downloaded fraction (0..1; 0 while the size is unknown). Asynchronous
    // requests call it on the main thread once per frame while they run; blocking fetches call it
    // on the fetching thread.
    std::function<void(float)> onProgress;

    // When set, the body goes to this file instead of memory: it is written to a temporary file
    // beside it and renamed over it only when the transfer succeeded and passed the checks below,
    // so an earlier copy survives any failure. Parent folders are created.
    std::string saveToFile;
    // When set (and `saveToFile` is not), the body streams straight into this file from the
    // first byte, without a temporary copy, and a transfer that breaks keeps what arrived. When
    // the file already holds N bytes, the request asks for the rest ("Range: bytes=N-"): a 206
    // answer starting at N is appended, a 200 answer replaces the file from its first byte. The
    // MD5 covers the whole file either way. A failed check below removes the file. A complete
    // body is written out but not synced: the caller makes a batch of them durable at once (the
    // bundle commit syncs the file system before it makes them current).
    std::string resumableFile;
    // Checks of the body; a failed check is HttpError::Verify and nothing is kept.
    std::string expectMd5;    // hexadecimal, any letter case; "" for no check
    int64_t expectSize = -1;  // bytes; < 0 for no check

    // Bodies kept in memory larger than this fail (HttpError::TooLarge); files are not limited.
    int64_t maxBodyBytes = int64_t{512} << 20;

    CancelToken cancel;
};

}  // namespace engine
