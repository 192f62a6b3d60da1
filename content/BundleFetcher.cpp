#include "content/BundleFetcher.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

namespace {

// A fixed set of threads running blocking fetches in arrival order. Never destroyed: a thread
// may still be waiting when static destructors run.
class Workers {
public:
    static Workers& Get() {
        static Workers* w = new Workers();
        return *w;
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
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
            ++idle_;
            wake_.wait(lock, [&] { return !jobs_.empty(); });
            --idle_;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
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
        if (self->posted.exchange(true)) return;
        engine::MainThread::Post([self] {
            self->posted.store(false);
            if (self->target) self->target(self->value.load(std::memory_order_relaxed));
        });
    }
};

// Writes a body that passed the transfer to `path` (no flush to disk: see the header).
bool WriteBody(const std::string& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return error = "could not create '" + path + "': " + std::strerror(errno), false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::filesystem::remove(path, ec);
        return error = "could not write '" + path + "'", false;
    }
    return true;
}

// One attempt on a worker. Bodies up to kInMemory bytes are received into memory and written
// out by the worker; larger ones stream into the file through the transfer itself.
engine::Future<engine::HttpResponse> FetchOnWorker(engine::HttpRequest request, std::string saveToFile) {
    engine::Promise<engine::HttpResponse> promise;
    Workers::Get().Post([promise, request = std::move(request), saveToFile = std::move(saveToFile)]() mutable {
        request.maxBodyBytes = BundleFetcher::kInMemory;
        engine::HttpResponse r = engine::HttpClient::Fetch(request);
        if (r.error == engine::HttpError::TooLarge) {
            request.saveToFile = saveToFile;
            r = engine::HttpClient::Fetch(std::move(request));
        } else if (r.Ok()) {
            std::string error;
            if (!WriteBody(saveToFile, *r.body, error)) {
                r.error = engine::HttpError::File;
                r.errorText = error;
            }
            r.body = std::make_shared<const std::string>();
        }
        promise.Resolve(std::move(r));
    });
    return promise.GetFuture();
}

}  // namespace

engine::Task<std::optional<engine::HttpResponse>> BundleFetcher::Get(std::string uri, std::string saveToFile,
                                                                     std::function<void(float)> progress) {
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
            request.url = ApiServer::CheckRegion(uri);
            CertHandler().Apply(request);
            if (relay->target) request.onProgress = [relay](float p) { ProgressRelay::Report(relay, p); };
            engine::Future<engine::HttpResponse> fetched = FetchOnWorker(std::move(request), saveToFile);
            engine::HttpResponse r = co_await fetched;
            if (r.Ok()) {
                result = std::move(r);
                break;
            }
            const bool transportFailure = r.IsHttpError() || r.error == engine::HttpError::Network || r.error == engine::HttpError::Timeout;
            code = transportFailure ? r.status : -1;
            if (r.status == 403 || r.status == 404) break;
            error = r.errorText;
        } catch (const std::exception& e) {
            code = -1;
            error = e.what();
        }
        Logger::Error(tag, "GetAsync", StringHelper::Fmt("Exception [{0}]: {1}, trytimes: {2}", uri, error, tryTimes));
        Logger::Log(tag, "GetAsync", StringHelper::Fmt("Retry [{0}] times: {1}", uri, tryTimes));
        ApiServer::ChangeRegion(uri);
    }
    const int64_t elapsed = Profiler::Instance().End("WebRequestAsync:GetAsync", uri);
    StatisticsSink::Current().Resource(uri, static_cast<int32_t>(code), result ? result->size : 0, elapsed);
    co_return result;
}
