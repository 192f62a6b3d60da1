/*
 * Records tracking requests and can fail a set number of them. The route splits the raw query by
 * hand, which keeps the order of the keys, and stores the result under the mutex. Events filters a
 * copy taken through Requests, so it needs no lock of its own.
 */
#include "tests/support/LogServiceDouble.h"

#include <httplib.h>

namespace test_support {

LogServiceDouble::LogServiceDouble() {
    server_.Handle("/logstores/events/track", [this](const LoopRequest& req, LoopReply& reply) {
        Received r;
        r.rawQuery = req.query;
        size_t start = 0;
        // With "<=", a trailing "&" still yields a last empty key: "a=1&" gives the keys "a" and
        // "".
        while (start <= req.query.size()) {
            size_t amp = req.query.find('&', start);
            std::string pair = req.query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            size_t eq = pair.find('=');
            std::string key = pair.substr(0, eq);
            r.keys.push_back(key);
            // A repeated key appears twice in keys, but params keeps its last value.
            r.params[key] = eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true);
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(r));
        // Failed requests have been recorded already, so a test sees them as well.
        if (failCount_ > 0) {
            --failCount_;
            reply.status = failStatus_;
        }
        reply.body = "{}";
    });
}

void LogServiceDouble::FailNext(int count, int status) {
    std::lock_guard lock(mutex_);
    failCount_ = count;
    failStatus_ = status;
}

std::vector<LogServiceDouble::Received> LogServiceDouble::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<LogServiceDouble::Received> LogServiceDouble::Events(const std::string& eventName) const {
    std::vector<Received> out;
    for (auto& r : Requests())
        if (r.params.count("event_name") && r.params.at("event_name") == eventName) out.push_back(r);
    return out;
}

}  // namespace test_support
