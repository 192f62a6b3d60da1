#pragma once
// An HTTP or HTTPS server on 127.0.0.1 (a free port), run on its own threads for one test.
//
//   LoopbackServer server;                        // or LoopbackServer server(ca.Issue());
//   server.Serve("/Config/service.json", text);
//   server.Status("/missing", 404);
//   server.Hang("/slow");                          // answers only when the server stops
//   ... server.Url("/Config/service.json") ...
//   EXPECT_EQ(server.Hits("/slow"), 3);
//
// Routes match the path exactly (the query is ignored); other paths answer 404.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestCa.h"

namespace test_support {

struct LoopRequest {
    std::string method;
    std::string path;
    std::string range;  // the Range header ("" when none)
    std::string query;  // the raw query, without "?"
    std::map<std::string, std::string> params;
    std::string body;
};

struct LoopReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string location;  // sets a Location header (redirects)
    // When > 0 the body is sent in pieces of `chunkSize` bytes with this pause between them.
    int chunkDelayMs = 0;
    size_t chunkSize = 4096;
    // Answers every request with the whole body and status 200, as a server that does not
    // support ranges does (the body is sent chunked, so no range is applied to it).
    bool ignoreRange = false;
    // When > 0, the connection is cut after this many bytes of the body.
    size_t cutAfter = 0;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const LoopRequest&, LoopReply&)>;

    LoopbackServer();                             // plain HTTP
    explicit LoopbackServer(const ServerCert& cert);  // HTTPS
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" (or https), without a trailing slash.
    std::string Root() const;
    std::string Url(const std::string& path) const { return Root() + path; }

    void Serve(const std::string& path, std::string body, int status = 200);
    void Status(const std::string& path, int status);
    void Handle(const std::string& path, Handler handler);
    // Requests to `path` get no answer until the server stops (at most 10 s).
    void Hang(const std::string& path);

    // Requests received for `path`, and every request in arrival order.
    int Hits(const std::string& path) const;
    std::vector<LoopRequest> Requests() const;

    // Stops serving; the port stays taken (bound, not listening) until the server goes, so
    // requests to it are refused rather than answered by another test's server.
    void Stop();

private:
    void WaitUntilRunning();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace test_support
