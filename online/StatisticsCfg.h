#pragma once
// Where statistics events go: "https://" + the log service host + "/logstores/events/track".
// The host is a deployment setting (no value is built in): the environment variable
// SPROUT_STATISTICS_HOST, a host name with an optional port, or a whole root URL with its scheme
// ("http://127.0.0.1:8080" for a loopback service). Without one, events are logged, not sent.
#include <string>

class StatisticsCfg {
public:
    static constexpr const char* kPath = "/logstores/events/track";
    // The fixed part of the event URL, "" when no host is set.
    static std::string URI();
    // Overrides the setting (tests, the command line); "" turns sending off.
    static void SetHost(const std::string& host);
    static void ResetForTests();
};
