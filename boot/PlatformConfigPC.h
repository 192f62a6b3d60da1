/*
 * Supplies constant answers for desktop builds. JavaClass is null, so native calls made through it
 * end in their callers' defaults.
 */
#pragma once
// Desktop: fixed values of the build.
#include "boot/IPlatformConfig.h"

class PlatformConfigPC : public IPlatformConfig {
public:
    std::shared_ptr<NativeClass> JavaClass() override { return nullptr; }
    void SetLogLevel(int) override {}
    int32_t GameId() override { return 1058; }
    std::string Channel() override { return "pc"; }
    std::string BundleId() override { return "com.tovirel.pc"; }
    std::string UmengAppKey() override { return ""; }
    std::string BuglyAppId() override { return ""; }
    // Keeps the form of a JSON object for callers that parse it, whatever type is asked for.
    std::string Plugins(const std::string&) override { return "{\"pc\":{} }"; }
    std::string Language() override { return "CN"; }
};
