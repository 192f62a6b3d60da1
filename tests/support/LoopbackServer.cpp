/*
 * Runs an httplib server on its own thread and sends all GET and POST requests through one
 * Dispatch. Dispatch records the request, looks up the handler by path, lets it fill a LoopReply
 * and then turns that reply into a plain, delayed, chunked or cut response. One mutex and
 * condition variable in Impl are shared by the server threads and the test's thread. Stop raises
 * the stopping flag, wakes the waiting handlers, joins the listener and then takes the port again.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test_support {

// The mutex guards routes, requests and stopping; the condition variable is notified once stopping
// turns true.
struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    int heldPort = -1;  // the stopped server's port, bound but not listening
    std::map<std::string, Handler> routes;
    std::vector<LoopRequest> requests;

    void Dispatch(const httplib::Request& req, httplib::Response& res) {
        LoopRequest in;
        in.method = req.method;
        in.path = req.path;
        auto q = req.target.find('?');
        if (q != std::string::npos) in.query = req.target.substr(q + 1);
        // A parameter given more than once keeps only the value that comes last.
        for (auto& [k, v] : req.params) in.params[k] = v;
        in.body = req.body;
        if (req.has_header("Range")) in.range = req.get_header_value("Range");
        Handler handler;
        {
            // The request is recorded before the route is known, so Hits counts 404s too. The
            // handler is copied out and called without the lock because Hang's handler takes the
            // same mutex and would deadlock.
            std::lock_guard lock(mutex);
            requests.push_back(in);
            auto it = routes.find(req.path);
            if (it != routes.end()) handler = it->second;
        }
        LoopReply out;
        if (handler)
            handler(in, out);
        else
            out.status = 404;
        res.status = out.status;
        if (!out.location.empty()) res.set_header("Location", out.location);
        if (out.ignoreRange || out.cutAfter > 0) {
            // httplib calls the content provider after Dispatch has returned and `out` is gone, so
            // the lambdas share ownership of the body.
            auto body = std::make_shared<std::string>(std::move(out.body));
            const size_t chunk = out.chunkSize ? out.chunkSize : 4096;
            const size_t cut = out.cutAfter;
            const int delay = out.chunkDelayMs;
            // True means carry on, false means the server is stopping. The wait ends early on
            // Stop, so a long delay doesn't hold up the join.
            auto pause = [this, delay] {
                if (delay <= 0) return true;
                std::unique_lock lock(mutex);
                return !stopped.wait_for(lock, std::chrono::milliseconds(delay), [this] { return stopping; });
            };
            if (cut > 0) {
                // Sized as the whole body, then the connection drops after `cut` bytes.
                res.set_content_provider(body->size(), out.contentType.c_str(),
                                         [body, chunk, cut, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                                             if (!pause() || offset >= cut) return false;
                                             // With 10000 bytes, a chunk of 4096 and a cut at
                                             // 5000, the pieces are 4096 and 904 bytes; the next
                                             // call has offset 5000 and returns false, which makes
                                             // httplib drop the connection. A cut at or past the
                                             // body's size has no effect.
                                             const size_t n = std::min({chunk, length, cut - offset});
                                             sink.write(body->data() + offset, n);
                                             return true;
                                         });
            } else {
                // Progress is kept behind a pointer because the lambda's own captures are const
                // when it is called.
                auto sent = std::make_shared<size_t>(0);
                res.set_chunked_content_provider(out.contentType.c_str(), [body, chunk, sent, pause](size_t, httplib::DataSink& sink) {
                    if (!pause()) return false;
                    const size_t n = std::min(chunk, body->size() - *sent);
                    if (n > 0) sink.write(body->data() + *sent, n);
                    *sent += n;
                    // A chunked body has no length, so done() is what ends it. An empty body gets
                    // here on the first call with n at 0.
                    if (*sent >= body->size()) sink.done();
                    return true;
                });
            }
            return;
        }
        if (out.chunkDelayMs <= 0) {
            // httplib applies a Range header to this body by itself.
            res.set_content(out.body, out.contentType.c_str());
            return;
        }
        auto body = std::make_shared<std::string>(std::move(out.body));
        const size_t chunk = out.chunkSize ? out.chunkSize : 4096;
        const int delay = out.chunkDelayMs;
        res.set_content_provider(body->size(), out.contentType.c_str(),
                                 [this, body, chunk, delay](size_t offset, size_t length, httplib::DataSink& sink) {
                                     {
                                         // The inner scope frees the mutex before the write, so a
                                         // slow client doesn't block other requests.
                                         std::unique_lock lock(mutex);
                                         // The pause precedes the first piece as well: 10000 bytes
                                         // in chunks of 4096 with 50 ms take three pieces and at
                                         // least 150 ms.
                                         if (stopped.wait_for(lock, std::chrono::milliseconds(delay), [this] { return stopping; }))
                                             return false;
                                     }
                                     // For a range request, offset and length describe the
                                     // requested part, so the copy must start at offset.
                                     const size_t n = std::min(chunk, length);
                                     sink.write(body->data() + offset, n);
                                     return true;
                                 });
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    // One request per connection, so no worker waits on an idle connection while Stop joins the
    // thread.
    impl_->server->set_keep_alive_max_count(1);
    impl_->server->Get(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->Dispatch(q, r); });
    impl_->server->Post(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->Dispatch(q, r); });
    // Binding before the thread starts makes the port known, and a failure throwable, in the
    // constructor.
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no port");
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    WaitUntilRunning();
}

LoopbackServer::LoopbackServer(const ServerCert& cert) : impl_(std::make_unique<Impl>()), tls_(true) {
    auto server = std::make_unique<httplib::SSLServer>(cert.certPath.c_str(), cert.keyPath.c_str());
    // Unreadable certificate or key files show up only here, as the SSLServer constructor doesn't
    // throw for them.
    if (!server->is_valid()) throw std::runtime_error("loopback server: bad certificate files");
    impl_->server = std::move(server);
    impl_->server->set_keep_alive_max_count(1);
    impl_->server->Get(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->Dispatch(q, r); });
    impl_->server->Post(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->Dispatch(q, r); });
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no port");
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    WaitUntilRunning();
}

LoopbackServer::~LoopbackServer() {
    // Stop must run before the check, since it is what sets heldPort.
    Stop();
    if (impl_->heldPort >= 0) ::close(impl_->heldPort);
}

void LoopbackServer::WaitUntilRunning() {
    // Polls every millisecond, at most 5000 times, until the listener runs; httplib's stop() acts
    // on a running server, so Stop relies on this wait.
    for (int i = 0; i < 5000 && !impl_->server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        // Makes a second call harmless, such as the destructor's after a test has called Stop.
        if (impl_->stopping) return;
        impl_->stopping = true;
    }
    // Must come before the join, which would otherwise wait for hanging handlers to time out.
    impl_->stopped.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    // A stopped server keeps its port bound without listening, so requests to it are refused
    // and no server of a test running beside this one can take the port and answer them.
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    if (held < 0) return;
    // Lets the bind succeed although connections just closed may still linger on the port.
    const int on = 1;
    ::setsockopt(held, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        impl_->heldPort = held;
    else
        ::close(held);
}

std::string LoopbackServer::Root() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[path] = std::move(handler);
}

void LoopbackServer::Serve(const std::string& path, std::string body, int status) {
    Handle(path, [body = std::move(body), status](const LoopRequest&, LoopReply& r) {
        r.status = status;
        r.body = body;
    });
}

void LoopbackServer::Status(const std::string& path, int status) { Serve(path, "status " + std::to_string(status), status); }

void LoopbackServer::Hang(const std::string& path) {
    // The route is stored inside Impl, so this raw pointer doesn't outlive its target.
    Impl* impl = impl_.get();
    Handle(path, [impl](const LoopRequest&, LoopReply& r) {
        std::unique_lock lock(impl->mutex);
        // Waiting releases the mutex, so other requests are still dispatched while this one hangs.
        impl->stopped.wait_for(lock, std::chrono::seconds(10), [impl] { return impl->stopping; });
        r.status = 503;
    });
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (auto& r : impl_->requests)
        if (r.path == path) ++n;
    return n;
}

std::vector<LoopRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace test_support
