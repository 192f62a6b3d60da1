#pragma once
// One transfer on a libcurl easy handle: option set-up, receiving into memory or a temporary
// file, the body checks and the final rename. Used by HttpClient (asynchronous, main thread)
// and HttpClient::Fetch (blocking, any thread). Not thread-safe itself.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/Md5.h"

namespace engine {

class HttpTransfer {
public:
    // `reportProgressInline`: call onProgress from curl's progress callback (blocking fetches).
    HttpTransfer(HttpRequest request, bool reportProgressInline);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sets the handle up; false when the request cannot be made (then Finish gives the reason).
    bool Prepare();
    CURL* Handle() const { return easy_; }
    const HttpRequest& Request() const { return request_; }
    // Downloaded fraction, 0 while the size is unknown.
    float Progress() const { return progress_; }

    // Completes the transfer after libcurl reported `code` (or after Prepare failed).
    HttpResponse Finish(CURLcode code);
    // Completes a transfer that was stopped before libcurl finished it.
    HttpResponse Abort(HttpError error, std::string text);

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    bool OpenTarget();
    bool OpenResumable();
    // At the first body bytes of a resumed request: keep appending (206) or start over (200).
    bool BeginResumedBody();
    void DiscardTemp();
    void DiscardResumable();
    HttpResponse Result(HttpError error, std::string text);

    HttpRequest request_;
    bool progressInline_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string postBody_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::chrono::steady_clock::time_point start_;

    std::string body_;
    std::FILE* file_ = nullptr;
    std::string tempPath_;
    Md5 md5_;
    int64_t received_ = 0;
    float progress_ = 0;
    bool tooLarge_ = false;
    bool fileFailed_ = false;
    std::string prepareError_;
    // Resumable downloads: bytes already in the file when the request started, whether the
    // first body bytes were seen, and the start of the answer's Content-Range (-1: none).
    int64_t resumeFrom_ = 0;
    bool bodyStarted_ = false;
    int64_t rangeStart_ = -1;
    bool rangeMismatch_ = false;
};

}  // namespace engine
