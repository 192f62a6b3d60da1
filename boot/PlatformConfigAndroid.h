#pragma once
// Android: answers from the native class "com.qyx.plugin.Platform". Game id, channel and bundle
// id are asked once and kept; the language and the plugins on every call.
#include <optional>

#include "boot/IPlatformConfig.h"

class PlatformConfigAndroid : public IPlatformConfig {
public:
    static constexpr const char* kClassName = "com.qyx.plugin.Platform";

    std::shared_ptr<NativeClass> JavaClass() override;
    void SetLogLevel(int level) override;
    int32_t GameId() override;
    std::string Channel() override;
    std::string BundleId() override;
    std::string UmengAppKey() override;
    std::string BuglyAppId() override;
    std::string Plugins(const std::string& type) override;
    std::string Language() override;

private:
    std::shared_ptr<NativeClass> javaClass;
    std::optional<std::string> bundleId;
    std::optional<std::string> channel;
    int32_t gameId = -1;
};
