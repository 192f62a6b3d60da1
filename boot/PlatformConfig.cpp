#include "boot/PlatformConfig.h"

#include "boot/PlatformConfigAndroid.h"
#include "boot/PlatformConfigPC.h"
#include "boot/PlatformConfigiOS.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

std::unique_ptr<IPlatformConfig> PlatformConfig::config;

IPlatformConfig& PlatformConfig::Instance() {
    if (!config) {
#if defined(__ANDROID__)
        config = std::make_unique<PlatformConfigAndroid>();
#elif defined(__APPLE__) && TARGET_OS_IOS
        config = std::make_unique<PlatformConfigiOS>();
#else
        config = std::make_unique<PlatformConfigPC>();
#endif
    }
    return *config;
}

void PlatformConfig::Set(std::unique_ptr<IPlatformConfig> c) { config = std::move(c); }
