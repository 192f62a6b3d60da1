// An update killed in the middle of a download: the old set stays whole, and a fresh start
// completes the update.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BundleFixture.h"
#include "boot/PlatformConfig.h"
#include "content/ConfigManager.h"
#include "engine/core/Application.h"

extern char** environ;

using test_support::ReadAll;
namespace fs = std::filesystem;

namespace {

const BundleTest::Files kOld = {{"hall/se", "old effects"}, {"hall/ui", "old interface"}, {"hall/big", "old big"}};

BundleTest::Files NewSet() {
    return {{"hall/se", "new effects"}, {"hall/ui", "new interface"}, {"hall/big", std::string(256 * 1024, 'b')}};
}

// Run by the parent test as a child process: updates "hall" from the parent's content network
// into the parent's data folder, and is killed while doing so.
TEST_F(BundleTest, DISABLED_ChildProcessUpdatingUntilKilled) {
    const char* dataDir = std::getenv("SPROUT_KILL_DATA");
    const char* root = std::getenv("SPROUT_KILL_CDN");
    if (!dataDir || !root) GTEST_SKIP() << "run by BundleTest.AnUpdateKilledMidDownloadIsCompletedByTheNextStart";
    engine::Application::SetPersistentDataPath(dataDir);
    assets.Write("Config/service.json", std::string(R"({"cn":{"cdn":")") + root + R"(","api":"x"},"en":{"cdn":")" + root + R"(","api":"x"}})");
    ApiServer::ResetForTests();
    ConfigManager::Instance().ResetForTests();
    ApiServer::Load();
    Update("hall");
    ADD_FAILURE() << "the child was not killed";
}

TEST_F(BundleTest, AnUpdateKilledMidDownloadIsCompletedByTheNextStart) {
    VersionConfig v1 = Publish("hall", 1, kOld);
    ASSERT_TRUE(Update("hall"));
    Files next = NewSet();
    VersionConfig v2 = Publish("hall", 2, next);
    // The big bundle trickles, so the child is killed in the middle of it.
    cdn.Handle(RemotePath("hall/big"), [body = next["hall/big"]](const test_support::LoopRequest&, test_support::LoopReply& r) {
        r.body = body;
        r.chunkSize = 4096;
        r.chunkDelayMs = 50;
    });

    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=BundleTest.DISABLED_ChildProcessUpdatingUntilKilled";
    std::vector<std::string> args = {self, filter, "--gtest_also_run_disabled_tests"};
    std::vector<std::string> env = {"SPROUT_KILL_DATA=" + data.Path(), "SPROUT_KILL_CDN=" + cdn.Root()};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

    // Kill it once the small bundles arrived and the big one is on its way.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           !(cdn.Hits(RemotePath("hall/big")) >= 2 && fs::exists(Hotfix("hall/se.download")) && fs::exists(Hotfix("hall/ui.download"))))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
    ASSERT_GE(cdn.Hits(RemotePath("hall/big")), 2);

    // The old set is whole: nothing of the new one is in use.
    for (auto& [name, bytes] : kOld) EXPECT_EQ(ReadAll(Hotfix(name)), bytes) << name;
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v1.ToJson());

    // A fresh start completes the update.
    cdn.Serve(RemotePath("hall/big"), next["hall/big"]);
    RemoteBundleManager::Instance().ResetForTests();
    ASSERT_TRUE(Update("hall"));
    for (auto& [name, bytes] : next) EXPECT_EQ(ReadAll(Hotfix(name)), bytes) << name;
    EXPECT_EQ(ReadAll(Hotfix("hall/Version.txt")), v2.ToJson());
    for (auto& [name, bytes] : next) EXPECT_FALSE(fs::exists(Hotfix(name + ".download"))) << name;
}

}  // namespace
