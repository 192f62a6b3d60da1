/*
 * Runs HTTP requests on one curl multi handle that the frame loop drives. Send prepares a
 * transfer, adds it to the handle and stores it with its promise in transfers_; Pump, run in the
 * Platform phase, moves data and resolves promises through Complete. No lock guards multi_ or
 * transfers_, so these calls belong on one thread. Fetch stands apart: it performs a single
 * transfer on the calling thread and touches neither.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpTransfer.h"

namespace engine {
namespace {

// Both the constructor and Fetch come here, possibly from different threads, so call_once keeps
// curl's setup to a single run.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient* client = new HttpClient();  // lives until exit; never torn down mid-transfer
    return *client;
}

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handles must leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Install(World& world) {
    HttpClient& c = Get();
    // Removing first keeps a repeated Install from registering the client twice.
    world.RemoveSystem(&c);
    world.AddSystem(FramePhase::Platform, &c);
    // Lets the next Send install the client again after the world has quit.
    world.OnQuit([&c] { c.installed_ = false; });
    c.installed_ = true;
}

void HttpClient::EnsureInstalled() {
    if (!installed_) Install(World::Get());
}

void HttpClient::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Platform) Pump();
}

Future<HttpResponse> HttpClient::Send(HttpRequest request) {
    EnsureInstalled();
    Promise<HttpResponse> promise;
    auto transfer = std::make_shared<HttpTransfer>(std::move(request), false);
    if (!multi_ || !transfer->Prepare()) {
        promise.Resolve(transfer->Finish(CURLE_OK));
        return promise.GetFuture();
    }
    CURL* easy = transfer->Handle();
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        promise.Resolve(transfer->Abort(HttpError::Invalid, "could not start the transfer"));
        return promise.GetFuture();
    }
    transfers_.emplace(easy, Running{std::move(transfer), promise});
    return promise.GetFuture();
}

void HttpClient::Complete(void* easy, HttpResponse response) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    // The entry leaves the map before the promise is resolved, because code waiting on it may
    // start or cancel requests. The local keeps the transfer alive until its handle is removed
    // from curl.
    Running running = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
    running.promise.Resolve(std::move(response));
}

void HttpClient::Pump() {
    if (pumping_ || transfers_.empty()) return;
    pumping_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out now, since msg is no longer valid once Complete removes
        // the handle.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        HttpResponse r = it->second.transfer->Finish(code);
        Complete(easy, std::move(r));
    }
    // Cancelled transfers end now, even when no data moved this frame.
    std::vector<void*> cancelled;
    for (auto& [easy, r] : transfers_)
        if (r.transfer->Request().cancel.IsCancelled()) cancelled.push_back(easy);
    for (void* easy : cancelled) {
        // Looked up again, as resolving an earlier promise may have removed this transfer.
        auto it = transfers_.find(easy);
        if (it != transfers_.end()) Complete(easy, it->second.transfer->Abort(HttpError::Cancelled, "cancelled"));
    }
    // Progress, once per frame. A callback may start or cancel requests: work on a snapshot.
    progressScratch_.clear();
    for (auto& [easy, r] : transfers_)
        if (r.transfer->Request().onProgress) progressScratch_.push_back(r.transfer);
    for (auto& t : progressScratch_) {
        // Keeps a throwing callback from skipping the remaining ones and leaving pumping_ set.
        try {
            t->Request().onProgress(t->Progress());
        } catch (const std::exception& e) {
            Log::Error(std::string("HttpClient: progress callback threw: ") + e.what());
        }
    }
    progressScratch_.clear();
    pumping_ = false;
}

void HttpClient::Wait(int maxMs) {
    if (maxMs < 0) maxMs = 0;
    if (transfers_.empty()) {
        // With no transfer to wait for, the sleep is at most 1 ms, even for a maxMs of 50.
        std::this_thread::sleep_for(std::chrono::milliseconds(maxMs < 1 ? maxMs : 1));
        return;
    }
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, nullptr);
}

void HttpClient::CancelAll() {
    std::vector<void*> all;
    // The keys are collected first because Complete erases from the map.
    for (auto& [easy, r] : transfers_) all.push_back(easy);
    for (void* easy : all) {
        auto it = transfers_.find(easy);
        if (it != transfers_.end()) Complete(easy, it->second.transfer->Abort(HttpError::Cancelled, "cancelled"));
    }
}

HttpResponse HttpClient::Fetch(HttpRequest request) {
    GlobalInit();
    HttpTransfer transfer(std::move(request), true);
    if (!transfer.Prepare()) return transfer.Finish(CURLE_OK);
    const CURLcode code = curl_easy_perform(transfer.Handle());
    return transfer.Finish(code);
}

}  // namespace engine
