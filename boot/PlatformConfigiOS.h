/*
 * Supplies constant answers for iOS, with no native class and no log level to forward; the two
 * service keys are defined in the source file because they come from build macros.
 */
#pragma once
// iOS: fixed values of the build.
#include "boot/IPlatformConfig.h"

class PlatformConfigiOS : public IPlatformConfig {
public:
    std::shared_ptr<NativeClass> JavaClass() override { return nullptr; }
    void SetLogLevel(int) override {}
    int32_t GameId() override { return 2000; }
    std::string Channel() override { return "apple"; }
    std::string BundleId() override { return "com.tovirel.math"; }
    std::string UmengAppKey() override;
    std::string BuglyAppId() override;
    std::string Plugins(const std::string&) override { return "{\"apple\":{} }"; }
    std::string Language() override { return "EN"; }
};
