#pragma once
// What the boot hands the install-attribution SDK. The app token, the app secret and the
// event tokens are credentials: they come from settings (AttributionSettings) and are never
// written to a log.
#include <array>
#include <cstdint>
#include <string>

enum class AttributionEnvironment { Production, Sandbox };

// Suppress: no SDK output at all (production); Verbose: everything (the test environment).
enum class AttributionLogLevel { Verbose, Suppress };

struct AttributionConfig {
    std::string appToken;  // 12 lower-case letters and digits
    AttributionEnvironment environment = AttributionEnvironment::Production;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Suppress;
};

struct AttributionSecret {
    int64_t secretId = 0;
    std::array<uint32_t, 4> info{};
};

struct AttributionEvent {
    std::string eventToken;     // 6 lower-case letters and digits
    std::string transactionId;  // free text (the boot puts a JSON record here)
};

const char* AttributionEnvironmentName(AttributionEnvironment environment);  // "production", "sandbox"
