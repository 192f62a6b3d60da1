#pragma once
// The configuration of the platform the application is built for, made on first use:
// PlatformConfigAndroid on Android, PlatformConfigiOS on iOS, PlatformConfigPC elsewhere.
#include <memory>

#include "boot/IPlatformConfig.h"

class PlatformConfig {
public:
    static IPlatformConfig& Instance();
    // Replaces the configuration (tests; nullptr returns to the build's own).
    static void Set(std::unique_ptr<IPlatformConfig> config);

private:
    static std::unique_ptr<IPlatformConfig> config;
};
