/*
 * Works out the event URL from a host that is set by hand or read once from the environment.
 */
#include "online/StatisticsCfg.h"

#include <cstdlib>
#include <optional>

namespace {
// No value means the environment has not been read yet; an empty string means sending is off.
std::optional<std::string> g_host;
}

std::string StatisticsCfg::URI() {
    if (!g_host) {
        const char* env = std::getenv("SPROUT_STATISTICS_HOST");
        g_host = env ? env : "";
    }
    if (g_host->empty()) return "";
    std::string root = *g_host;
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (root.find("://") == std::string::npos) root = "https://" + root;
    return root + kPath;
}

void StatisticsCfg::SetHost(const std::string& host) { g_host = host; }
void StatisticsCfg::ResetForTests() { g_host.reset(); }
