/*
 * Downloads one bundle through a coroutine that hands each blocking attempt to a small pool of
 * detached threads and awaits its future. On the worker, a staged file that is already whole ends
 * the attempt without a request; otherwise the HTTP client fetches into that file. Progress
 * travels back through a shared relay that posts to the main thread. After the last attempt,
 * successful or not, Get closes the profiler sample and records the statistics.
 */
#include "content/BundleFetcher.h"

#include <atomic>
#include <filesystem>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "boot/Logger.h"
#include "boot/Profiler.h"
#include "boot/StatisticsSink.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "content/CertHandler.h"
#include "engine/async/MainThread.h"
#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Md5.h"

namespace {

// A fixed set of threads running blocking fetches in arrival order. Never destroyed: a thread
// may still be waiting when static destructors run.
class Workers {
public:
    // Allocated once and never deleted, so the mutex and queue stay valid for the detached threads
    // until the process ends.
    static Workers& Get() {
        static Workers* w = new Workers();
        return *w;
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // A thread is added only when none is waiting, up to kWorkers. Further jobs stay in
            // the queue until a thread returns to it.
            if (threads_ < BundleFetcher::kWorkers && idle_ == 0) {
                ++threads_;
                std::thread([this] { Loop(); }).detach();
            }
        }
        wake_.notify_one();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // `idle_` changes only under the mutex, so Post reads a consistent count when it
            // decides whether to start a thread.
            ++idle_;
            wake_.wait(lock, [&] { return !jobs_.empty(); });
            --idle_;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            // Destroys what the job captured while the lock is free; otherwise it would live on
            // until this thread took another job.
            job = nullptr;
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    int threads_ = 0;
    int idle_ = 0;
};

// Progress from a worker, handed to the main thread at most once per drain.
struct ProgressRelay {
    std::function<void(float)> target;
    std::atomic<float> value{0};
    std::atomic<bool> posted{false};

    static void Report(const std::shared_ptr<ProgressRelay>& self, float p) {
        self->value.store(p, std::memory_order_relaxed);
        // A hand-over is already waiting and will read the value just stored: reports of 0.2, 0.3
        // and 0.4 before it runs give one call with 0.4.
        if (self->posted.exchange(true)) return;
        engine::MainThread::Post([self] {
            // Cleared before the value is read, so a report arriving after the read posts again.
            // Clearing it afterwards could lose the last value.
            self->posted.store(false);
            if (self->target) self->target(self->value.load(std::memory_order_relaxed));
        });
    }
};

// One attempt on a worker: a staged file that is already whole is used as it is; otherwise the
// body streams into it (resumed when part of it is there).
engine::Future<engine::HttpResponse> FetchOnWorker(engine::HttpRequest request, int64_t size, std::string md5) {
    engine::Promise<engine::HttpResponse> promise;
    Workers::Get().Post([promise, request = std::move(request), size, md5 = std::move(md5)]() mutable {
        // Reads and hashes the staged file, which is why it belongs on the worker. On a match the
        // response is built by hand from the size and the file's MD5.
        if (BundleFetcher::ReuseStaged(request.resumableFile, size, md5)) {
            engine::HttpResponse r;
            r.size = size;
            r.md5 = engine::Md5::FileHex(request.resumableFile);
            promise.Resolve(std::move(r));
            return;
        }
        promise.Resolve(engine::HttpClient::Fetch(std::move(request)));
    });
    return promise.GetFuture();
}

}  // namespace

// For a size of 100, a 60-byte file is kept and gives false, a 100-byte file with the right MD5
// gives true, and a 100-byte file with another MD5 or one of 120 bytes is removed. A missing or
// unreadable file gives false through `ec`.
bool BundleFetcher::ReuseStaged(const std::string& staged, int64_t size, const std::string& md5) {
    std::error_code ec;
    const auto have = std::filesystem::file_size(staged, ec);
    if (ec) return false;
    if (static_cast<int64_t>(have) < size) return false;  // part of it: resumed
    if (static_cast<int64_t>(have) == size && engine::Md5::SameHex(engine::Md5::FileHex(staged), md5)) return true;
    std::filesystem::remove(staged, ec);  // longer than the bundle, or other bytes
    return false;
}

engine::Task<std::optional<engine::HttpResponse>> BundleFetcher::Get(std::string uri, std::string staged, int64_t size,
                                                                     std::string md5, std::function<void(float)> progress) {
    const std::string_view tag = "WebRequestAsync";
    if (uri.find("://") == std::string::npos) uri = "file://" + uri;
    Profiler::Instance().Begin("WebRequestAsync:GetAsync", uri);
    auto relay = std::make_shared<ProgressRelay>();
    relay->target = std::move(progress);
    int64_t code = 0;
    std::optional<engine::HttpResponse> result;
    for (int tryTimes = kAttempts; tryTimes > 0; --tryTimes) {
        std::string error;
        try {
            engine::HttpRequest request;
            // Worked out again in each attempt, so a region change made after the previous failure
            // can take effect.
            request.url = ApiServer::CheckRegion(uri);
            request.resumableFile = staged;
            request.stallTimeout = true;
            CertHandler().Apply(request);
            if (relay->target) request.onProgress = [relay](float p) { ProgressRelay::Report(relay, p); };
            engine::Future<engine::HttpResponse> fetched = FetchOnWorker(std::move(request), size, md5);
            engine::HttpResponse r = co_await fetched;
            if (r.Ok()) {
                result = std::move(r);
                break;
            }
            const bool transportFailure = r.IsHttpError() || r.error == engine::HttpError::Network || r.error == engine::HttpError::Timeout;
            // The statistics get the HTTP status for a transport failure and -1 for other errors;
            // the code is 0 when the first attempt succeeds.
            code = transportFailure ? r.status : -1;
            // Leaves before the retry log and the region change; `code` already holds the status
            // for the statistics.
            if (r.status == 403 || r.status == 404) break;
            error = r.errorText;
        } catch (const std::exception& e) {
            // An exception counts as a failed attempt and takes the same path of logging, region
            // change and retry.
            code = -1;
            error = e.what();
        }
        Logger::Error(tag, "GetAsync", StringHelper::Fmt("Exception [{0}]: {1}, trytimes: {2}", uri, error, tryTimes));
        Logger::Log(tag, "GetAsync", StringHelper::Fmt("Retry [{0}] times: {1}", uri, tryTimes));
        ApiServer::ChangeRegion(uri);
    }
    // Both outcomes reach this point, because the loop is left with break and never with a return,
    // so each Begin gets its End.
    const int64_t elapsed = Profiler::Instance().End("WebRequestAsync:GetAsync", uri);
    StatisticsSink::Current().Resource(uri, static_cast<int32_t>(code), result ? result->size : 0, elapsed);
    co_return result;
}
