#pragma once
// The engine's HTTP client (DESIGN §6, §8).
//
//   Future<HttpResponse> f = HttpClient::Get().Send(request);   // main thread
//   HttpResponse r = co_await f;                                 // continues on the main thread
//
// Send() starts the transfer on libcurl's multi interface; the client pumps it once per frame in
// FramePhase::Platform (it adds itself to the World on first use; Install does it explicitly).
// Progress callbacks run from that pump, results are delivered through Promise, so no request
// callback ever runs inside libcurl. Any number of requests may run at once.
//
// Fetch() is the blocking form for worker threads (one easy handle, no frame loop involved).
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/core/World.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpTransfer;

class HttpClient : public FrameSystem {
public:
    static HttpClient& Get();
    // Adds the client's pump to `world` (once per world).
    static void Install(World& world);

    // Starts `request`. Main thread. The future always resolves (failures are values).
    Future<HttpResponse> Send(HttpRequest request);

    // Advances every transfer, reports progress, completes finished ones. Main thread.
    void Pump();
    // Waits up to `maxMs` milliseconds for network activity (headless loops and tests).
    void Wait(int maxMs);
    // Transfers in flight.
    size_t Active() const { return transfers_.size(); }
    // Completes every transfer in flight as cancelled.
    void CancelAll();

    // Blocking request on the calling thread; progress is reported on that thread.
    static HttpResponse Fetch(HttpRequest request);

    void RunPhase(FramePhase phase) override;

private:
    HttpClient();
    ~HttpClient() override;
    struct Running {
        std::shared_ptr<HttpTransfer> transfer;
        Promise<HttpResponse> promise;
    };
    void EnsureInstalled();
    void Complete(void* easy, HttpResponse response);

    void* multi_ = nullptr;
    std::unordered_map<void*, Running> transfers_;
    std::vector<std::shared_ptr<HttpTransfer>> progressScratch_;
    bool installed_ = false;
    bool pumping_ = false;
};

}  // namespace engine
