/*
 * Builds and dismantles the world a bundle test runs in, and stages content for it. SetUp points
 * process-wide singletons at two temp folders and a loopback server, and TearDown drains pending
 * work before resetting them. Publish and Package both go through Describe, so a version file
 * agrees with the bytes beside it. Update and Settle run frames, because the tick registered in
 * SetUp is what advances the download queue.
 */
#include "BundleFixture.h"

#include "boot/Platform.h"
#include "boot/PlatformConfig.h"
#include "content/ConfigManager.h"
#include "engine/core/Application.h"
#include "engine/async/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Md5.h"

void BundleTest::SetUp() {
    test_support::ResetWorld();
    engine::World::Get().AddSystem(engine::FramePhase::Input, &tick);
    engine::Application::SetPersistentDataPath(data.Path());
    engine::Application::SetAssetsPath(assets.Path());
    engine::Application::SetVersion("1.0");
    LocalStorage::Instance().ClearAll();
    ApiServer::ResetForTests();
    ConfigManager::Instance().ResetForTests();
    Platform::ResetForTests();
    PlatformConfig::Set(nullptr);
    StatisticsSink::Install(stats);
    engine::Log::AddSink(log);
    Logger::level = 1;
    engine::HttpSettings::SetDefaultTimeout(5);
    // Must be on disk before ApiServer::Load below, so both regions already name the loopback
    // server.
    assets.Write("Config/service.json", R"({"cn":{"cdn":")" + cdn.Root() + R"(","api":")" + cdn.Root() + R"(/api"},"en":{"cdn":")" +
                                            cdn.Root() + R"(","api":")" + cdn.Root() + R"(/api"}})");
    ApiServer::Load();
    // Lets the requests and posted callbacks of the load finish first, so the log cleared below
    // holds only lines from the test itself.
    test_support::RunFrames([] { return engine::HttpClient::Get().Active() == 0 && engine::MainThread::Pending() == 0; });
    RemoteBundleManager::Instance().ResetForTests();
    log->Clear();
}

void BundleTest::TearDown() {
    // Comes first, so that no download is still running when the manager is reset.
    Settle();
    RemoteBundleManager::Instance().ResetForTests();
    engine::Log::RemoveSink(log);
    StatisticsSink::Install(nullptr);
    Logger::level = -1;
    TimeEx::SetClockForTests(nullptr);
    engine::HttpSettings::SetDefaultTimeout(0);
    LocalStorage::Instance().ClearAll();
    ApiServer::ResetForTests();
    test_support::ResetWorld();
}

VersionConfig BundleTest::Describe(int version, const Files& files) {
    VersionConfig v;
    v.Version = version;
    v.CodeVersion = 1;
    for (auto& [name, bytes] : files)
        v.FileInfoDict[name] = FileVersionInfo{name, engine::Md5::Hex(bytes), static_cast<int64_t>(bytes.size())};
    v.ReSize();
    return v;
}

VersionConfig BundleTest::Publish(const std::string& set, int version, const Files& files) {
    VersionConfig v = Describe(version, files);
    cdn.Serve(RemotePath(set + "/Version.txt"), v.ToJson());
    for (auto& [name, bytes] : files) cdn.Serve(RemotePath(name), bytes);
    return v;
}

VersionConfig BundleTest::Package(const std::string& set, int version, const Files& files) {
    VersionConfig v = Describe(version, files);
    assets.Write(set + "/Version.txt", v.ToJson());
    for (auto& [name, bytes] : files) assets.Write(name, bytes);
    return v;
}

bool BundleTest::Update(const std::string& set, int priority) {
    auto task = RemoteBundleManager::Instance().LoadBundleSet(set, priority);
    return test_support::Await(task, 20);
}

int BundleTest::BundleHits(const Files& files) const {
    int n = 0;
    // Hits add up over the whole test and leave out the version file, so a test with two updates
    // compares differences.
    for (auto& [name, bytes] : files) n += cdn.Hits(RemotePath(name));
    return n;
}

void BundleTest::Settle() {
    auto& m = RemoteBundleManager::Instance();
    test_support::RunFrames([&] {
        // All four must be idle in the same frame: with an empty queue, a version file request or
        // a posted callback can still be outstanding.
        return m.RunningCount() == 0 && m.QueuedCount() == 0 && engine::HttpClient::Get().Active() == 0 &&
               engine::MainThread::Pending() == 0;
    });
}
