#pragma once
// A loopback API server for the online layer's tests. It decodes the envelope (the whole body
// percent-decoded, then "data=" stripped, then JSON), records every request, and answers with a
// package of messages: by default the reply (request cmd + 1, code 0, body "{}"). A handler per
// path decides otherwise; helpers build packages, garbage and HTTP errors.
//
//   ApiServerDouble api;             // paths are "/api/<name>" under api.Root()
//   api.OnCall("userlogin", [](const nlohmann::json& req) { return ApiServerDouble::Reply(req, 0, body); });
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/LoopbackServer.h"

namespace test_support {

class ApiServerDouble {
public:
    struct Answer {
        int status = 200;
        std::string body;  // the package text, or anything else to test decoding
    };
    struct Message {
        int cmd = 0;
        int code = 0;
        std::string body;
    };
    struct Received {
        std::string path;
        std::string rawBody;      // exactly as sent
        nlohmann::ordered_json request;  // decoded; null when the body did not decode
    };
    using Handler = std::function<Answer(const nlohmann::ordered_json& request)>;

    ApiServerDouble();
    // The API root for "service.json" ("http://127.0.0.1:PORT/api").
    std::string Root() const { return server_.Root() + "/api"; }
    // Answers calls of `api` ("userlogin", "remotedata"; with the environment suffix if used).
    void OnCall(const std::string& api, Handler handler);

    // A package of these messages.
    static std::string Package(const std::vector<Message>& messages);
    // The usual answer: one reply message for the request's cmd + 1.
    static Answer Reply(const nlohmann::ordered_json& request, int code, const std::string& body);

    std::vector<Received> Requests() const;
    int Count() const;
    // Stops answering: later calls fail as network errors.
    void Stop() { server_.Stop(); }

private:
    void Route(const std::string& path);
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::map<std::string, Handler> handlers_;
    // Last, so it stops (and its handler threads end) before the records go.
    LoopbackServer server_;
};

}  // namespace test_support
