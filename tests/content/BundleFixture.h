#pragma once
// A headless world with a data folder, a packaged assets folder and one loopback content network
// (both regions point at it), captured log lines, recorded statistics, and the download queue
// advanced on every frame as the boot component's frame tick does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/StatisticsSink.h"
#include "boot/TimeEx.h"
#include "content/ApiServer.h"
#include "content/RemoteBundleManager.h"
#include "content/VersionConfig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLoop.h"

struct BundleStatistics : StatisticsSink {
    std::vector<std::pair<std::string, std::string>> errors;
    void Error(const std::string& type, const std::string& data) override { errors.emplace_back(type, data); }
};

// The boot component's frame tick, as far as bundles go.
struct BundleQueueTick : engine::FrameSystem {
    void RunPhase(engine::FramePhase) override { RemoteBundleManager::Instance().Update(); }
};

class BundleTest : public ::testing::Test {
public:
    using Files = std::map<std::string, std::string>;  // bundle name ("set/x") -> bytes

protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `files` and their version file as set `set` on the content network.
    VersionConfig Publish(const std::string& set, int version, const Files& files);
    // Writes them as the packaged copy of the set.
    VersionConfig Package(const std::string& set, int version, const Files& files);
    static VersionConfig Describe(int version, const Files& files);
    static std::string RemotePath(const std::string& name) { return "/PC/StreamingAssets/" + name; }

    bool Update(const std::string& set, int priority = 0);
    std::string Hotfix(const std::string& name) const { return data.File("game/" + name); }
    int BundleHits(const Files& files) const;
    // Waits until no download runs and nothing is queued.
    void Settle();

    test_support::TempDir data;
    test_support::TempDir assets;
    test_support::LoopbackServer cdn;
    std::shared_ptr<BundleStatistics> stats = std::make_shared<BundleStatistics>();
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    BundleQueueTick tick;
};
