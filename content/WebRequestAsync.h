#pragma once
// The content download: an HTTP GET with the HTTP settings' time-out (10 s by default), up to
// three attempts, the region switch applied before each attempt and recorded after each failure,
// and one statistics record per download. Completes with the body, or with nothing when every
// attempt failed (403 and 404 end at once); failures are logged, never thrown.
//
//   std::optional<WebResponse> r = co_await WebRequestAsync::Get(url, progress);
//
// A path without "://" is read as a file:// URL. Progress callbacks run on the main thread once
// per frame while an attempt runs. Options add a download straight to a file (replaced only
// when complete and checked), size and MD5 checks (a failed check counts as a failed attempt),
// and cancellation (ends at once with nothing, without further attempts).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/WebResponse.h"
#include "engine/async/Task.h"
#include "engine/net/CancelToken.h"

struct WebRequestOptions {
    std::string saveToFile;
    std::string expectMd5;    // any letter case; "" for no check
    int64_t expectSize = -1;  // < 0 for no check
    engine::CancelToken cancel;
    double timeoutSeconds = 0;  // <= 0: the HTTP settings' default
};

class WebRequestAsync : public std::enable_shared_from_this<WebRequestAsync> {
public:
    static constexpr int kAttempts = 3;

    std::function<void(float)> progressAction;
    void OnProgress(float val);

    static engine::Task<std::optional<WebResponse>> Get(std::string uri, std::function<void(float)> progress = {},
                                                        WebRequestOptions options = {});
    // The download itself; the object must be owned by a shared_ptr (Get makes one).
    engine::Task<std::optional<WebResponse>> GetAsync(std::string uri, std::function<void(float)> progress,
                                                      WebRequestOptions options = {});

private:
    // The coroutine itself takes only the URL; the options live in the object.
    static engine::Task<std::optional<WebResponse>> RunOwned(std::shared_ptr<WebRequestAsync> self, std::string uri);
    engine::Task<std::optional<WebResponse>> Run(std::string uri);
    WebRequestOptions options_;
};
