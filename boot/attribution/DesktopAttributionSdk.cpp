/*
 * Keeps what the boot hands to the SDK in public fields, where a test can read it back. The calls
 * depend on order: Start needs an earlier Configure, and TrackEvent an earlier Start. A call made
 * too early logs a warning and leaves the state as it was.
 */
#include "boot/attribution/DesktopAttributionSdk.h"

#include "engine/core/Log.h"

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

void DesktopAttributionSdk::Configure(const AttributionConfig& c) {
    config = c;
    configured = true;
}

void DesktopAttributionSdk::SetAppSecret(const AttributionSecret& s) {
    secret = s;
    secretSet = true;
}

// A missing app secret does not stop the start; secretSet just stays false.
void DesktopAttributionSdk::Start() {
    if (!configured) {
        engine::Log::Warning("attribution: start without a configuration; nothing is tracked");
        return;
    }
    started = true;
    if (config.logLevel == AttributionLogLevel::Verbose)
        engine::Log::Info(std::string("attribution: started (desktop, ") + AttributionEnvironmentName(config.environment) +
                          " environment)");
}

void DesktopAttributionSdk::TrackEvent(const AttributionEvent& event) {
    if (!started) {
        engine::Log::Warning("attribution: event before start; dropped");
        return;
    }
    events.push_back(event);
}
