/*
 * Builds the common ground for the content tests: each test gets its own temporary folders, two
 * loopback servers, a log capture and a statistics recorder. SetUp clears the process-wide state
 * and then points the engine at these objects; TearDown detaches them again, so one test cannot
 * influence the next. A test usually writes the service file, loads ApiServer and serves or breaks
 * addresses on the two servers. Background downloads may outlast the call that started them, so a
 * test calls Settle before it checks their results or ends.
 */
#pragma once
// A headless world with a data folder, a packaged assets folder, two loopback content networks
// (the "cn" and "en" regions), captured log lines and recorded statistics.
#include <gtest/gtest.h>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/PlatformConfig.h"
#include "boot/PlatformConfigPC.h"
#include "boot/StatisticsSink.h"
#include "boot/TimeEx.h"
#include "content/ApiServer.h"
#include "content/ConfigBase.h"
#include "content/ConfigManager.h"
#include "content/RemoteConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/async/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLoop.h"

// Keeps the records in the order they arrive, so the last element belongs to the latest download.
// The fourth argument of Resource is dropped because no test compares it.
struct RecordingStatistics : StatisticsSink {
    struct Resource_ {
        std::string name;
        int32_t code;
        int64_t size;
    };
    std::vector<Resource_> resources;
    std::vector<std::pair<std::string, std::string>> errors;
    void Resource(const std::string& name, int32_t code, int64_t size, int64_t) override { resources.push_back({name, code, size}); }
    void Error(const std::string& type, const std::string& data) override { errors.emplace_back(type, data); }
};

// The desktop configuration with a chosen platform language.
struct LanguageConfig : PlatformConfigPC {
    std::string language;
    explicit LanguageConfig(std::string l) : language(std::move(l)) {}
    std::string Language() override { return language; }
};

class ContentTest : public ::testing::Test {
protected:
    // The singletons outlive a test object, so each is reset here. The recorder and the log sink
    // are attached after the resets and therefore start without lines from them.
    void SetUp() override {
        test_support::ResetWorld();
        engine::Application::SetPersistentDataPath(data.Path());
        engine::Application::SetAssetsPath(assets.Path());
        engine::Application::SetVersion("1.0");
        LocalStorage::Instance().ClearAll();
        ApiServer::ResetForTests();
        ConfigManager::Instance().ResetForTests();
        RemoteConfig::Instance().ResetForTests();
        Platform::ResetForTests();
        PlatformConfig::Set(nullptr);
        StatisticsSink::Install(stats);
        engine::Log::AddSink(log);
        Logger::level = 1;
        engine::HttpSettings::SetDefaultTimeout(3);
    }
    // The clock, the timeout, the log level and the installed sinks are process-wide and would
    // otherwise leak into the next test.
    void TearDown() override {
        engine::Log::RemoveSink(log);
        StatisticsSink::Install(nullptr);
        PlatformConfig::Set(nullptr);
        Logger::level = -1;
        TimeEx::SetClockForTests(nullptr);
        engine::HttpSettings::SetDefaultTimeout(0);
        LocalStorage::Instance().ClearAll();
        test_support::ResetWorld();
    }
    // The packaged "service.json" pointing at the two loopback networks.
    void WriteService() {
        assets.Write("Config/service.json", ServiceText(cn.Root(), en.Root()));
    }
    // Builds the address file from two roots. A root R gives a region the "cdn" address R and the
    // "api" address R followed by "/api".
    static std::string ServiceText(const std::string& cnRoot, const std::string& enRoot) {
        return R"({"cn":{"cdn":")" + cnRoot + R"(","api":")" + cnRoot + R"(/api"},"en":{"cdn":")" + enRoot +
               R"(","api":")" + enRoot + R"(/api"}})";
    }
    // Both conditions are needed: a finished request can still have a callback waiting for the
    // main thread.
    void Settle() { test_support::RunFrames([] { return engine::HttpClient::Get().Active() == 0 && engine::MainThread::Pending() == 0; }); }

    test_support::TempDir data;
    test_support::TempDir assets;
    test_support::LoopbackServer cn;
    test_support::LoopbackServer en;
    std::shared_ptr<RecordingStatistics> stats = std::make_shared<RecordingStatistics>();
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};
