// The bundle cache on real zip bundles in the hotfix and packaged folders: lookups, misses,
// release marks, merged loads, cache queues and lower-cased names.
#include <SDL.h>

#include <filesystem>

#include "BundleFixture.h"
#include "content/AssetManager.h"
#include "content/ResMgr.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ZipWriter.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"

namespace fs = std::filesystem;

namespace {

// Loads small zip bundles through the asset manager and checks which copy is used, what is
// remembered and when things are released. A bundle may lie in the packaged folder or in the
// hotfix folder, and a lookup opens it on demand, while LoadBundle and the cache queues create
// records that persist until a release. Loads are tasks that progress with the frames, so the
// tests run frames before reading results. The last part follows damage to a downloaded bundle
// through the update, and a low-memory event from SDL to the store. The component here exists only
// to give templates a reference field to fill.
class Holder : public engine::Component {
    SPROUT_OBJECT(Holder, engine::Component)
public:
    engine::Ref<engine::TextAsset> text;
    static void Reflect(engine::TypeBuilder<Holder>& t) { t.Base<engine::Component>().Field("text", &Holder::text); }
};

class CacheTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        engine::RegisterCoreTypes(engine::TypeRegistry::Get());
        engine::RegisterAssetTypes(engine::TypeRegistry::Get());
        // A template names its component types as text, so Holder must be registered before one
        // that uses it is loaded.
        engine::TypeRegistry::Get().Register<Holder>();
        am = AssetManager::Instance();
        ASSERT_TRUE(am);
    }
    void TearDown() override {
        Settle();
        // The store is a singleton that outlives the fixture; its bundles and assets must not
        // reach the next test.
        engine::AssetStore::Get().Reset();
        BundleTest::TearDown();
    }
    // A zip bundle in the packaged folder (or the hotfix folder).
    void Make(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries, bool hotfix = false) {
        // The name may contain folders, so the parent is created first. A failed ASSERT here
        // leaves only this helper, and the test goes on.
        engine::ZipWriter zip;
        for (auto& [e, b] : entries) zip.Add(e, b);
        std::string path = hotfix ? data.File("game/" + name) : assets.File(name);
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(zip.Write(path));
    }
    template <class T>
    T Run(engine::Task<T>& t) {
        return test_support::Await(t);
    }
    static std::string Text(engine::Object* o) {
        auto* t = dynamic_cast<engine::TextAsset*>(o);
        return t ? t->GetText() : "<none>";
    }
    AssetManager* am = nullptr;
};

TEST_F(CacheTest, TheHotfixCopyComesBeforeThePackagedOne) {
    Make("hall/ui", {{"title.txt", "packaged"}});
    EXPECT_EQ(Text(am->GetAsset("hall/ui", "title")), "packaged");
    // Added after the first lookup on purpose. That lookup kept no record, so the next one
    // searches the folders again and finds the hotfix copy.
    Make("hall/ui", {{"title.txt", "downloaded"}}, true);
    EXPECT_EQ(Text(am->GetAsset("hall/ui", "title")), "downloaded");
    EXPECT_EQ(am->RecordCount(), 0u);  // lookups without a record keep none
    EXPECT_TRUE(log->Contains("【AssetManager】 【 Load Uri :】 " + data.File("game/hall/ui")));
    EXPECT_EQ(am->GetAsset("hall/none", "title"), nullptr);
    EXPECT_EQ(am->GetAsset("../hall/ui", "title"), nullptr);
}

TEST_F(CacheTest, AMissingAssetIsRememberedAsMissing) {
    Make("hall/ui", {{"title.txt", "T"}});
    // Opens the bundle without caching its assets, so the cache entry checked below comes from the
    // failed lookup alone.
    auto load = am->LoadBundle("hall/ui", false);
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(am->GetAsset("hall/ui", "nothing"), nullptr);
    const BundleCacheData* r = am->FindRecord("hall/ui");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Cache.count("nothing"), 1u);
    // The entry exists but never held an object: that is how a known miss differs from a name
    // nobody asked for.
    EXPECT_FALSE(r->Cache.at("nothing").WasSet());
    EXPECT_EQ(Text(am->GetAsset("hall/ui", "title")), "T");
    EXPECT_TRUE(am->isBundleCached("hall/ui"));
}

TEST_F(CacheTest, AUseClearsAReleaseMarkAndReleasedBundlesTakeTheirAssets) {
    Make("a", {{"x.txt", "X"}});
    Make("b", {{"y.txt", "Y"}});
    auto la = am->LoadBundle("a", true);
    auto lb = am->LoadBundle("b", true);
    ASSERT_TRUE(Run(la));
    ASSERT_TRUE(Run(lb));
    // These references turn false once their object is destroyed, which is how the test sees what
    // was unloaded.
    engine::Ref<engine::Object> x(am->GetAsset("a", "x")), y(am->GetAsset("b", "y"));
    // Only marks the bundle. The removal happens in UnloadAllBundle, and any GetAsset in between
    // takes the mark away.
    am->UnloadBundle("a");
    am->UnloadBundle("b");
    EXPECT_EQ(am->GetAsset("a", "x"), x.Get());  // a is in use again
    am->UnloadAllBundle(true);
    EXPECT_TRUE(x);
    EXPECT_FALSE(y);  // unloaded with its bundle
    EXPECT_TRUE(am->FindRecord("a"));
    EXPECT_FALSE(am->FindRecord("b"));
    EXPECT_TRUE(log->Contains("【AssetManager】 【UnloadAllBundle】 name: b"));
    EXPECT_FALSE(log->Contains("name: a"));
    // The next request of a released bundle starts a fresh record.
    auto again = am->LoadBundle("b", true);
    ASSERT_TRUE(Run(again));
    EXPECT_EQ(Text(am->GetAsset("b", "y")), "Y");
}

TEST_F(CacheTest, TwoLoadsOfOneBundleInOneFrameOpenItOnce) {
    Make("hall/ui", {{"title.txt", "T"}});
    auto first = am->LoadBundle("hall/ui", true);
    auto second = am->LoadBundle("hall/ui", true);
    size_t most = 0;
    ASSERT_TRUE(test_support::RunFrames([&] {
        // Sampled in each frame, because a second copy that was opened and closed again would not
        // show at the end.
        most = std::max(most, engine::AssetStore::Get().OpenBundles().size());
        return first.IsDone() && second.IsDone();
    }));
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    EXPECT_EQ(most, 1u);

    // Both callers of a failing load must get their false; neither may be left waiting.
    auto m1 = am->LoadBundle("hall/missing", false);
    auto m2 = am->LoadBundle("hall/missing", false);
    EXPECT_FALSE(Run(m1));
    EXPECT_FALSE(Run(m2));
}

TEST_F(CacheTest, ACacheQueueWithAMissingBundleReportsFalseAfterTheOthersFinished) {
    Make("a", {{"x.txt", "X"}});
    Make("b", {{"y.txt", "Y"}});
    std::vector<std::pair<std::string, bool>> calls;
    am->BeginCacheQueue("level");
    // The missing bundle sits in the middle so that "b" proves the queue carries on after a
    // failure. The lambda copies name, which changes with each turn, but shares calls.
    for (const char* name : {"a", "missing", "b"})
        am->Push2CacheQueue("level", name, true, [&calls, name](bool ok) { calls.emplace_back(name, ok); });
    auto wait = am->WaitQueueCompeted("level");
    EXPECT_FALSE(Run(wait));
    // The wait may end before the last callback has run, so frames go on until all three have
    // arrived.
    test_support::RunFrames([&] { return calls.size() == 3; });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(am->isBundleCached("a"));
    EXPECT_TRUE(am->isBundleCached("b"));

    am->BeginCacheQueue("level");  // emptied
    am->Push2CacheQueue("level", "a", true, {});
    auto ok = am->WaitQueueCompeted("level");
    EXPECT_TRUE(Run(ok));

    // A queue that was never begun makes the task fail instead of giving false, so the frames are
    // run by hand and Failed is checked without asking for a result.
    auto never = am->WaitQueueCompeted("never begun");
    test_support::RunFrames([&] { return never.IsDone(); });
    EXPECT_TRUE(never.Failed());
}

TEST_F(CacheTest, ABundleOpenedByALookupStillCompletesAQueue) {
    Make("a", {{"x.txt", "X"}});
    am->BuildBundleCacheData("a");
    EXPECT_EQ(Text(am->GetAsset("a", "x")), "X");  // opens the bundle without resolving its signal
    am->BeginCacheQueue("q");
    am->Push2CacheQueue("q", "a", false, {});
    // The queue has to notice that the bundle is already open; waiting for the signal alone would
    // never end.
    auto wait = am->WaitQueueCompeted("q");
    EXPECT_TRUE(Run(wait));
}

TEST_F(CacheTest, AFailedFirstLoadStaysFailedForTheQueuesThatSawIt) {
    // Asset names drop folder and extension, so both entries are called "x" and caching the whole
    // bundle fails.
    Make("dup", {{"x.txt", "X"}, {"sub/x.lua", "also x"}});
    am->BeginCacheQueue("q");
    am->Push2CacheQueue("q", "dup", true, {});
    auto wait = am->WaitQueueCompeted("q");
    EXPECT_FALSE(Run(wait));
    EXPECT_TRUE(log->Contains("two assets named 'x'"));
    auto plain = am->LoadBundle("dup", false);  // opening without caching succeeds
    EXPECT_TRUE(Run(plain));
    // The later success of the plain load does not change the queue's answer, which stays with the
    // first outcome.
    auto again = am->WaitQueueCompeted("q");
    EXPECT_FALSE(Run(again));
}

TEST_F(CacheTest, ResMgrLowerCasesBundleNamesButNotForIsBundleCached) {
    Make("hall/ui", {{"title.txt", "T"}});
    bool result = false, called = false;
    ResMgr::Instance().LoadBundleAsync("Hall/UI", [&](bool ok) {
        result = ok;
        called = true;
    });
    ASSERT_TRUE(test_support::RunFrames([&] { return called; }));
    EXPECT_TRUE(result);
    // This query compares the name as given, while loading and GetAsset lower-case it first.
    EXPECT_FALSE(ResMgr::Instance().isBundleCached("Hall/UI"));
    EXPECT_TRUE(ResMgr::Instance().isBundleCached("hall/ui"));
    EXPECT_EQ(Text(ResMgr::Instance().GetAsset("HALL/ui", "title")), "T");

    // The result starts as true, so the false below can only come from the callback. No frames run
    // in between because the answer arrives within the call.
    bool emptyCalled = false, emptyResult = true;
    ResMgr::Instance().LoadBundleAsync("", [&](bool ok) {
        emptyCalled = true;
        emptyResult = ok;
    });
    EXPECT_TRUE(emptyCalled);  // at once
    EXPECT_FALSE(emptyResult);
}

TEST_F(CacheTest, LowMemoryReleasesOnlyWhatNothingHolds) {
    Make("a", {{"x.txt", "X"}, {"y.txt", "Y"}});
    am->Load();
    auto load = am->LoadBundle("a", true);
    ASSERT_TRUE(Run(load));
    Make("b", {{"z.txt", "Z"}});
    engine::Ref<engine::Object> loose(am->GetAsset("b", "z"));  // no record: kept by the store
    engine::Ref<engine::Object> probe(am->GetAsset("b", "z"));
    EXPECT_TRUE(loose);
    // With both references gone, nothing but the store holds the asset of "b", so the notice may
    // drop it. The assets of "a" are held by its record and stay.
    loose.Reset();
    probe.Reset();
    engine::AssetStore::Get().NotifyLowMemory();
    EXPECT_EQ(engine::AssetStore::Get().AdoptedCount(), 0u);
    const BundleCacheData* r = am->FindRecord("a");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Cache.size(), 2u);
    EXPECT_EQ(Text(am->GetAsset("a", "x")), "X");
}

TEST_F(CacheTest, TemplatesReachAssetsOfOtherBundlesThroughTheCache) {
    Make("common", {{"greeting.txt", "hello"}});
    // The template refers to "common", which nobody has loaded; resolving the field has to open
    // it. The file is asked for as "Hero", without its double extension.
    Make("level", {{"Hero.prefab.json", R"({"name": "Hero", "components": [
        {"type": "Holder", "fields": {"text": {"bundle": "common", "asset": "greeting"}}}]})"}});
    auto load = am->LoadBundle("level", true);
    ASSERT_TRUE(Run(load));
    auto* tpl = dynamic_cast<engine::TemplateAsset*>(am->GetAsset("level", "Hero"));
    ASSERT_TRUE(tpl);
    auto* h = tpl->GetRoot()->GetComponent<Holder>();
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->text);
    EXPECT_EQ(h->text->GetText(), "hello");
}

// A hotfix bundle whose bytes were damaged without changing its size: the update cannot tell,
// the failed read is logged and marks the bundle, and the next start downloads it again.
TEST_F(CacheTest, AFlippedByteInAHotfixBundleIsRepairedByTheNextStart) {
    engine::ZipWriter zip;
    zip.Add("greeting.txt", std::string(2000, 'g'), false);  // stored: the flipped byte is in the data
    // Built outside game/ so that it is not itself a hotfix bundle; only its bytes are published.
    const std::string path = data.File("zip/hall.bin");
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(zip.Write(path));
    const std::string bundle = test_support::ReadAll(path);
    Publish("hall", 1, {{"hall/words", bundle}});
    ASSERT_TRUE(Update("hall"));
    std::string damaged = bundle;
    // The zip header before the data takes 30 bytes plus 12 for the name, so offset 100 lies
    // inside the run of 'g'. Flipping this bit turns one 'g' (0x67) into 'G' (0x47) and leaves the
    // size alone.
    damaged[100] = static_cast<char>(damaged[100] ^ 0x20);
    data.Write("game/hall/words", damaged);

    // The next start: the set looks up to date, the asset cannot be read.
    RemoteBundleManager::Instance().ResetForTests();
    ASSERT_TRUE(Update("hall"));
    // Still the single request of the first update: the size matches, so nothing was downloaded
    // again.
    EXPECT_EQ(cdn.Hits(RemotePath("hall/words")), 1);
    log->Clear();
    EXPECT_EQ(am->GetAsset("hall/words", "greeting"), nullptr);
    EXPECT_TRUE(log->Contains("【AssetManager】 【GetAsset】 'greeting.txt' in '" + Hotfix("hall/words") + "'"));
    EXPECT_TRUE(log->Contains("hall/words is damaged; the next update downloads it again"));
    EXPECT_TRUE(RemoteBundleManager::Instance().IsMarkedDamaged("hall/words"));

    // The start after that repairs it.
    am->UnloadBundle("hall/words");
    // Releases what the cache kept of the damaged bundle, so the last lookup reads the repaired
    // file.
    am->UnloadAllBundle(true);
    RemoteBundleManager::Instance().ResetForTests();
    ASSERT_TRUE(Update("hall"));
    EXPECT_EQ(cdn.Hits(RemotePath("hall/words")), 2);
    EXPECT_EQ(test_support::ReadAll(Hotfix("hall/words")), bundle);
    EXPECT_FALSE(RemoteBundleManager::Instance().IsMarkedDamaged("hall/words"));
    EXPECT_EQ(Text(am->GetAsset("hall/words", "greeting")), std::string(2000, 'g'));
}

TEST_F(CacheTest, TheSystemsLowMemoryEventReachesTheCache) {
    am->Load();
    int notices = 0;
    // The callback refers to a local variable, so it must be unsubscribed before the test returns.
    int id = engine::AssetStore::Get().SubscribeLowMemory([&] { ++notices; });
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    // SDL returns 1 when the event was queued; 0 would mean it was filtered out.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    engine::Platform::Get().PumpEvents();
    EXPECT_EQ(notices, 1);
    bool seen = false;
    // Other events may arrive in the same pump, so the list is searched instead of compared.
    for (auto& ev : engine::Platform::Get().Events()) seen = seen || ev.type == engine::PlatformEventType::LowMemory;
    EXPECT_TRUE(seen);
    engine::AssetStore::Get().UnsubscribeLowMemory(id);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
