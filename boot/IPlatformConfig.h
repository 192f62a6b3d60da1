#pragma once
// What the build and the platform say about this product and device.
#include <cstdint>
#include <memory>
#include <string>

#include "boot/NativeClass.h"

class IPlatformConfig {
public:
    virtual ~IPlatformConfig() = default;
    // The native platform class, or empty.
    virtual std::shared_ptr<NativeClass> JavaClass() = 0;
    // Passes the log switch to the native side (1 on, 0 off).
    virtual void SetLogLevel(int level) = 0;
    // Game number of this product on the maker's services.
    virtual int32_t GameId() = 0;
    virtual std::string Channel() = 0;
    virtual std::string BundleId() = 0;
    virtual std::string UmengAppKey() = 0;
    virtual std::string BuglyAppId() = 0;
    // JSON object text: the native plugins of kind `type` the platform offers.
    virtual std::string Plugins(const std::string& type) = 0;
    virtual std::string Language() = 0;
};
