/*
 * Picks the configuration class at compile time through Built() and creates its single object on
 * the first Instance() call.
 */
#include "boot/PlatformConfig.h"

#include "boot/PlatformConfigAndroid.h"
#include "boot/PlatformConfigPC.h"
#include "boot/PlatformConfigiOS.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

std::unique_ptr<IPlatformConfig> PlatformConfig::config;

BuildPlatform PlatformConfig::Built() {
#if defined(__ANDROID__)
    return BuildPlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IOS
    // TARGET_OS_IOS comes from TargetConditionals.h, so that include must precede this test. A Mac
    // build falls through to PC.
    return BuildPlatform::IOS;
#else
    return BuildPlatform::PC;
#endif
}

IPlatformConfig& PlatformConfig::Instance() {
    if (!config) {
        switch (Built()) {
            case BuildPlatform::Android: config = std::make_unique<PlatformConfigAndroid>(); break;
            case BuildPlatform::IOS: config = std::make_unique<PlatformConfigiOS>(); break;
            case BuildPlatform::PC: config = std::make_unique<PlatformConfigPC>(); break;
        }
    }
    return *config;
}

// Destroys the previous configuration, so references obtained earlier from Instance() must not be
// used afterwards.
void PlatformConfig::Set(std::unique_ptr<IPlatformConfig> c) { config = std::move(c); }
