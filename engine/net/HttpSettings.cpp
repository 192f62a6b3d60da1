/*
 * Holds a default time-out and a CA bundle path in one shared object, built on first use from two
 * environment variables. The getters return copies made under its mutex.
 */
#include "engine/net/HttpSettings.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

constexpr double kDefaultTimeout = 10.0;

struct Settings {
    std::mutex mutex;
    double timeout = kDefaultTimeout;
    std::string caBundle;
    Settings() {
        if (const char* t = std::getenv("SPROUT_HTTP_TIMEOUT")) {
            char* end = nullptr;
            double v = std::strtod(t, &end);
            // Takes a plain number below one day: "2.5" passes, "10s" fails on its trailing letter
            // and leaves 10.
            if (end != t && *end == '\0' && v > 0 && v < 86400) timeout = v;
        }
        if (const char* ca = std::getenv("SPROUT_CA_BUNDLE")) caBundle = ca;
    }
};

Settings& S() {
    // Never deleted, so calls during program shutdown still find it.
    static Settings* s = new Settings();
    return *s;
}

}  // namespace

double HttpSettings::DefaultTimeout() {
    std::lock_guard lock(S().mutex);
    return S().timeout;
}

void HttpSettings::SetDefaultTimeout(double seconds) {
    std::lock_guard lock(S().mutex);
    S().timeout = seconds > 0 ? seconds : kDefaultTimeout;
}

std::string HttpSettings::CaBundlePath() {
    std::lock_guard lock(S().mutex);
    return S().caBundle;
}

void HttpSettings::SetCaBundlePath(std::string path) {
    std::lock_guard lock(S().mutex);
    S().caBundle = std::move(path);
}

}  // namespace engine
