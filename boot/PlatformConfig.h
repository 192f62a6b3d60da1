#pragma once
// The configuration of the platform the application is built for, made on first use:
// PlatformConfigAndroid on Android, PlatformConfigiOS on iOS, PlatformConfigPC elsewhere.
#include <memory>

#include "boot/IPlatformConfig.h"

// The platform this build is for; the one test of it that every answer follows.
enum class BuildPlatform { Android, IOS, PC };

class PlatformConfig {
public:
    // Android on Android, IOS on iPhone and iPad builds, PC everywhere else.
    static BuildPlatform Built();
    static IPlatformConfig& Instance();
    // Replaces the configuration (tests; nullptr returns to the build's own).
    static void Set(std::unique_ptr<IPlatformConfig> config);

private:
    static std::unique_ptr<IPlatformConfig> config;
};
