/*
 * Runs one download as a coroutine and turns its outcome into an optional WebResponse. Get and
 * GetAsync only store the progress callback and the options in the object and hand the URL on to
 * Run. Run sends the request, judges the answer and, after a failure worth retrying, switches
 * region and goes round again. Success, cancellation, a final refusal and running out of tries all
 * lead to the same profiler end and statistics record.
 */
#include "content/WebRequestAsync.h"

#include "boot/Logger.h"
#include "boot/Profiler.h"
#include "boot/StatisticsSink.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "content/CertHandler.h"
#include "engine/net/HttpClient.h"

void WebRequestAsync::OnProgress(float val) {
    if (progressAction) progressAction(val);
}

engine::Task<std::optional<WebResponse>> WebRequestAsync::Get(std::string uri, std::function<void(float)> progress,
                                                              WebRequestOptions options) {
    auto self = std::make_shared<WebRequestAsync>();
    self->progressAction = std::move(progress);
    self->options_ = std::move(options);
    return RunOwned(std::move(self), std::move(uri));
}

// The by-value self sits in the coroutine frame and so keeps the object alive until the awaited
// Run has ended; Get itself returns long before that.
engine::Task<std::optional<WebResponse>> WebRequestAsync::RunOwned(std::shared_ptr<WebRequestAsync> self, std::string uri) {
    auto run = self->Run(std::move(uri));
    co_return co_await std::move(run);
}

engine::Task<std::optional<WebResponse>> WebRequestAsync::GetAsync(std::string uri, std::function<void(float)> progress,
                                                                   WebRequestOptions options) {
    progressAction = std::move(progress);
    options_ = std::move(options);
    return Run(std::move(uri));
}

engine::Task<std::optional<WebResponse>> WebRequestAsync::Run(std::string uri) {
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the object. The options reference
    // below points into the object, so it relies on this pointer across each co_await.
    auto keepAlive = shared_from_this();
    const WebRequestOptions& options = options_;
    if (uri.find("://") == std::string::npos) uri = "file://" + uri;
    Profiler::Instance().Begin("WebRequestAsync:GetAsync", uri);
    int64_t code = 0;
    int tryTimes = kAttempts;
    std::optional<engine::HttpResponse> last;
    while (tryTimes > 0) {
        std::string error;
        try {
            engine::HttpRequest request;
            // Asked again on each attempt, so that a ChangeRegion after a failure can affect the
            // next one.
            request.url = ApiServer::CheckRegion(uri);
            request.timeoutSeconds = options.timeoutSeconds;
            request.saveToFile = options.saveToFile;
            request.expectMd5 = options.expectMd5;
            request.expectSize = options.expectSize;
            request.cancel = options.cancel;
            CertHandler().Apply(request);
            if (progressAction) {
                // A weak pointer, so a progress callback still held by the request neither keeps
                // the object alive nor touches a destroyed one.
                std::weak_ptr<WebRequestAsync> weak = keepAlive;
                request.onProgress = [weak](float p) {
                    if (auto s = weak.lock()) s->OnProgress(p);
                };
            }
            auto sent = engine::HttpClient::Get().Send(std::move(request));
            engine::HttpResponse r = co_await sent;
            if (r.Ok()) {
                last = std::move(r);
                break;
            }
            if (r.error == engine::HttpError::Cancelled) {
                code = -1;
                break;
            }
            // HTTP, network and time-out failures report the response's status; other failures
            // report -1.
            const bool transportFailure = r.IsHttpError() || r.error == engine::HttpError::Network || r.error == engine::HttpError::Timeout;
            code = transportFailure ? r.status : -1;
            // These two answers leave before the region switch, since another try is not expected
            // to change them.
            if (r.status == 403 || r.status == 404) break;
            error = r.errorText;
        } catch (const std::exception& e) {
            code = -1;
            error = e.what();
        }
        Logger::Error<WebRequestAsync>("GetAsync", StringHelper::Fmt("Exception [{0}]: {1}, trytimes: {2}", uri, error, tryTimes));
        Logger::Log<WebRequestAsync>("GetAsync", StringHelper::Fmt("Retry [{0}] times: {1}", uri, tryTimes));
        ApiServer::ChangeRegion(uri);
        --tryTimes;
    }
    const int64_t elapsed = Profiler::Instance().End("WebRequestAsync:GetAsync", uri);
    std::optional<WebResponse> result;
    int64_t size = 0;
    // Without a successful response the result stays empty and size stays 0, but the statistics
    // record below is still written.
    if (last) {
        WebResponse w;
        w.body = last->body;
        w.size = last->size;
        w.md5 = last->md5;
        w.savedPath = options.saveToFile;
        size = last->size;
        result = std::move(w);
    }
    StatisticsSink::Current().Resource(uri, static_cast<int32_t>(code), size, elapsed);
    co_return result;
}
