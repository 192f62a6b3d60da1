/*
 * Brings process-wide state to a known start before each test and clears it again afterwards.
 * SetUp registers the types, points the application at temporary folders, writes the service file
 * from the API double's run-time address and then loads it. A test body makes its calls, drives
 * frames with Settle or WaitForLogs so that replies get delivered, and inspects what the doubles
 * and the log sink recorded. UsePlugins may be called again in mid-test to swap the plugin list.
 */
#pragma once
// A headless world whose "service.json" points at a loopback API server and whose statistics go
// to a loopback log service; captured log lines; a platform with chosen login plugins.
#include <gtest/gtest.h>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/PlatformConfig.h"
#include "boot/PlatformConfigPC.h"
#include "boot/RunEnv.h"
#include "engine/core/CoreTypes.h"
#include "boot/StatisticsSink.h"
#include "content/ApiServer.h"
#include "engine/async/MainThread.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeRegistry.h"
#include "online/Api.h"
#include "online/OnlineTypes.h"
#include "online/PluginManager.h"
#include "online/StatisticsCfg.h"
#include "online/StatisticsManager.h"
#include "services/ServiceTypes.h"
#include "tests/support/ApiServerDouble.h"
#include "tests/support/LogServiceDouble.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLoop.h"

// The desktop values with a chosen login plugin list.
struct PluginListConfig : PlatformConfigPC {
    std::string plugins;
    explicit PluginListConfig(std::string p) : plugins(std::move(p)) {}
    // The argument is ignored, so each caller gets the list the test chose.
    std::string Plugins(const std::string&) override { return plugins; }
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetWorld();
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterOnlineTypes(r);
        engine::Application::SetPersistentDataPath(data.Path());
        engine::Application::SetAssetsPath(assets.Path());
        engine::Application::SetVersion("1.2.3");
        LocalStorage::Instance().ClearAll();
        ApiServer::ResetForTests();
        Platform::ResetForTests();
        UsePlugins(R"({"pc":{}})");
        // Both regions get the same root, so the tests do not depend on which one is selected. The
        // file must exist before ApiServer::Load below.
        assets.Write("Config/service.json", R"({"cn":{"cdn":")" + api.Root() + R"(","api":")" + api.Root() +
                                                R"("},"en":{"cdn":")" + api.Root() + R"(","api":")" + api.Root() + R"("}})");
        ApiServer::Load();
        StatisticsCfg::SetHost(logs.Root());
        // The session fields are statics that outlive a test, hence a logout here and again in
        // TearDown.
        online::Api::Logout();
        PluginManager::Instance().userPlugins.clear();
        engine::Log::AddSink(log);
        Logger::level = 1;
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        Logger::level = -1;
        StatisticsCfg::ResetForTests();
        online::Api::Logout();
        online::Api::onSessionError = nullptr;
        PlatformConfig::Set(nullptr);
        AndroidRuntime::Install(nullptr);
        LocalStorage::Instance().ClearAll();
        test_support::ResetWorld();
    }
    void UsePlugins(const std::string& list) {
        // The config is installed before LoadPlugin so that the reload sees the new list.
        PlatformConfig::Set(std::make_unique<PluginListConfig>(list));
        PluginManager::Instance().LoadPlugin();
    }
    // Runs frames until nothing is in flight (bounded).
    void Settle() {
        // Both counts must be zero: a finished request can still have its callback queued for the
        // main thread.
        test_support::RunFrames([] { return engine::HttpClient::Get().Active() == 0 && engine::MainThread::Pending() == 0; });
    }
    // Runs frames until `n` log requests arrived.
    bool WaitForLogs(size_t n) {
        return test_support::RunFrames([&] { return logs.Requests().size() >= n; }, 5);
    }

    // As members, the folders and doubles exist before SetUp asks for their paths and roots, and
    // outlast TearDown.
    test_support::TempDir data;
    test_support::TempDir assets;
    test_support::ApiServerDouble api;
    test_support::LogServiceDouble logs;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};
