/*
 * Emulates the online API on top of the loopback server. The constructor routes four fixed paths,
 * so a call to another path gets that server's 404. A routed request is decoded and recorded
 * first, then answered by the handler OnCall stored for its path, or by a default reply. The mutex
 * covers both the records and the handler table, since requests arrive on server threads.
 */
#include "tests/support/ApiServerDouble.h"

#include <httplib.h>

namespace test_support {

ApiServerDouble::ApiServerDouble() {
    for (const char* api : {"userlogin", "remotedata", "userlogin_debug", "remotedata_debug"}) Route(std::string("/api/") + api);
}

void ApiServerDouble::Route(const std::string& path) {
    server_.Handle(path, [this, path](const LoopRequest& req, LoopReply& reply) {
        Received r;
        r.path = path;
        r.rawBody = req.body;
        // The false keeps "+" as it is; "data=%7B%22cmd%22%3A5%7D" decodes to "data={"cmd":5}".
        std::string decoded = httplib::detail::decode_url(req.body, false);
        if (decoded.rfind("data=", 0) == 0)
            r.request = nlohmann::ordered_json::parse(decoded.substr(5), nullptr, false);
        if (r.request.is_discarded()) r.request = nullptr;
        // Copied under the lock but run after it is released, so a handler may itself call Count
        // or OnCall without deadlock.
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(r);
            auto it = handlers_.find(path);
            if (it != handlers_.end()) handler = it->second;
        }
        Answer a = handler ? handler(r.request) : Reply(r.request, 0, "{}");
        reply.status = a.status;
        reply.body = a.body;
        reply.contentType = "application/json";
    });
}

void ApiServerDouble::OnCall(const std::string& api, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_["/api/" + api] = std::move(handler);
}

std::string ApiServerDouble::Package(const std::vector<Message>& messages) {
    nlohmann::ordered_json p;
    p["Count"] = messages.size();
    p["Data"] = nlohmann::ordered_json::array();
    for (auto& m : messages) {
        nlohmann::ordered_json j;
        j["cmd"] = m.cmd;
        j["code"] = m.code;
        j["body"] = m.body;
        // Data holds strings of JSON text, not nested objects.
        p["Data"].push_back(j.dump());
    }
    return p.dump();
}

ApiServerDouble::Answer ApiServerDouble::Reply(const nlohmann::ordered_json& request, int code, const std::string& body) {
    // A null or odd request counts as cmd 0, so its reply has cmd 1.
    int cmd = request.is_object() && request.contains("cmd") && request["cmd"].is_number() ? request["cmd"].get<int>() : 0;
    return Answer{200, Package({{cmd + 1, code, body}})};
}

std::vector<ApiServerDouble::Received> ApiServerDouble::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int ApiServerDouble::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(received_.size());
}

}  // namespace test_support
