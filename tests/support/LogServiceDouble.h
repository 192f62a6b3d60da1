#pragma once
// A loopback log service: records every statistics request (raw query and decoded parameters)
// and answers 200, or a chosen status for the next N requests.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace test_support {

class LogServiceDouble {
public:
    struct Received {
        std::string rawQuery;
        std::vector<std::string> keys;  // in the order sent
        std::map<std::string, std::string> params;  // decoded ("+" as space)
    };
    LogServiceDouble();
    // The root to configure ("http://127.0.0.1:PORT").
    std::string Root() const { return server_.Root(); }
    // The next `count` requests get `status`.
    void FailNext(int count, int status);
    std::vector<Received> Requests() const;
    // The requests of one event name.
    std::vector<Received> Events(const std::string& eventName) const;

private:
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    int failCount_ = 0;
    int failStatus_ = 500;
    // Last, so it stops (and its handler threads end) before the records go.
    LoopbackServer server_;
};

}  // namespace test_support
