// Bundles on real zip archives: lookup by name and path, asset kinds, loading everything,
// unloading with and without the assets, releasing unused assets, asynchronous loads.
#include <fstream>

#include "AssetTestFixture.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

class Skin : public Component {
    SPROUT_OBJECT(Skin, Component)
public:
    Ref<Texture2D> texture;
    Ref<TextAsset> script;
    Ref<TemplateAsset> part;
    static void Reflect(TypeBuilder<Skin>& t) {
        t.Base<Component>().Field("texture", &Skin::texture).Field("script", &Skin::script).Field("part", &Skin::part);
    }
};

const char* kHeroTemplate = R"({"name": "Hero", "components": [
    {"type": "Skin", "fields": {"texture": {"asset": "art/hero.png"}, "script": {"asset": "logic/hero.lua"}}}]})";

class BundleTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        TypeRegistry::Get().Register<Skin>();
        path = MakeBundle("hall", {{"logic/hero.lua", "print('hero')"},
                                   {"art/hero.png", MakePng(3, 2, 0xff000080)},
                                   {"sound/jump.WAV", "RIFF....WAVE"},
                                   {"Hero.prefab.json", kHeroTemplate},
                                   {"Main.scene.json", R"({"scene": "Main", "nodes": [{"name": "A"}, {"name": "B"}]})"},
                                   {"data/table.json", "{\"a\": 1}"}});
    }
    std::string path;
};

TEST_F(BundleTest, FindsAssetsByNameOrPathAndGivesEachKindItsType) {
    auto b = Bundle::Open(path);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetName(), "hall");
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"hero", "hero", "jump", "Hero", "Main", "table"}));

    auto* script = b->LoadAsset<TextAsset>("logic/hero.lua");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetText(), "print('hero')");
    EXPECT_EQ(script->GetName(), "hero");

    // "hero" names the script first (archive order); the picture is reached by its path.
    EXPECT_EQ(b->LoadAsset("hero"), script);
    auto* tex = b->LoadAsset<Texture2D>("art/hero.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetWidth(), 3);
    EXPECT_EQ(tex->GetHeight(), 2);
    EXPECT_EQ(tex->GetPixels()[0], 0xff);
    EXPECT_EQ(tex->GetPixels()[3], 0x80);
    EXPECT_EQ(tex->GetSprite()->GetTexture(), tex);
    EXPECT_EQ(tex->GetSprite()->GetRect(), Rect(0, 0, 3, 2));

    auto* clip = b->LoadAsset<AudioClip>("jump");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetFormat(), "wav");
    EXPECT_EQ(clip->GetBytes(), "RIFF....WAVE");
    EXPECT_TRUE(b->LoadAsset<SceneAsset>("Main"));
    EXPECT_TRUE(b->LoadAsset<TextAsset>("table"));
    EXPECT_EQ(b->LoadAsset("table"), b->LoadAsset("data/table.json"));  // loaded once
}

TEST_F(BundleTest, MissingAssetsAndClosedBundlesGiveNothingWithAReason) {
    auto b = Bundle::Open(path);
    std::string error;
    EXPECT_EQ(b->LoadAsset("nothing", &error), nullptr);
    EXPECT_NE(error.find("no asset 'nothing'"), std::string::npos);
    b->Unload(false);
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(b->LoadAsset("table", &error), nullptr);
    EXPECT_NE(error.find("closed"), std::string::npos);
    EXPECT_FALSE(b->LoadAllAssets(&error));
}

TEST_F(BundleTest, FilesThatAreNotBundlesAreRefused) {
    std::string error;
    EXPECT_FALSE(Bundle::Open(Path("absent"), &error));
    EXPECT_FALSE(error.empty());
    std::ofstream(Path("text")) << "this is not a zip archive";
    EXPECT_FALSE(Bundle::Open(Path("text"), &error));
    // A real archive cut short.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(Path("cut"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(Bundle::Open(Path("cut"), &error));
}

TEST_F(BundleTest, TemplatesResolveAssetsOfTheirBundleAndInstantiate) {
    auto b = Bundle::Open(path);
    auto* tpl = b->LoadAsset<TemplateAsset>("Hero");
    ASSERT_TRUE(tpl);
    auto* skin = tpl->GetRoot()->GetComponent<Skin>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->texture.Get(), b->LoadAsset("art/hero.png"));
    EXPECT_EQ(skin->script.Get(), b->LoadAsset("logic/hero.lua"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(BundleTest, AReferenceToAnotherBundleGoesToTheResolverGiven) {
    struct Others : AssetResolver {
        std::shared_ptr<Bundle> common;
        Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override {
            return bundle == "common" ? common->LoadAsset(asset, &error) : nullptr;
        }
    } others;
    others.common = Bundle::Open(MakeBundle("common", {{"skin.png", MakePng(1, 1, 0x00ff00ff)}}));
    auto b = Bundle::Open(MakeBundle("lvl", {{"T.prefab.json", R"({"name": "T", "components": [
        {"type": "Skin", "fields": {"texture": {"bundle": "common", "asset": "skin"}}}]})"}}));
    b->SetOtherBundles(&others);
    auto* tpl = b->LoadAsset<TemplateAsset>("T");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->GetRoot()->GetComponent<Skin>()->texture.Get(), others.common->LoadAsset("skin"));
}

TEST_F(BundleTest, ATemplateThatRefersToItselfLoadsWithAnErrorInsteadOfRecursing) {
    auto b = Bundle::Open(MakeBundle("loop", {{"Loop.prefab.json", R"({"name": "Loop", "components": [
        {"type": "Skin", "fields": {"part": {"asset": "Loop"}}}]})"}}));
    auto* tpl = b->LoadAsset<TemplateAsset>("Loop");
    ASSERT_TRUE(tpl);
    EXPECT_FALSE(tpl->GetRoot()->GetComponent<Skin>()->part);
    EXPECT_TRUE(log->Contains("refers to itself"));
}

TEST_F(BundleTest, ScenesOfABundleBuild) {
    auto b = Bundle::Open(path);
    auto scene = b->LoadScene("Main");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetName(), "Main");
    EXPECT_EQ(b->LoadScene("table"), nullptr);
    EXPECT_TRUE(log->Contains("is not a scene"));
}

TEST_F(BundleTest, LoadAllRefusesTwoAssetsOfOneNameAndSkipsFilesThatDoNotDecode) {
    auto b = Bundle::Open(path);
    std::string error;
    EXPECT_FALSE(b->LoadAllAssets(&error));
    EXPECT_NE(error.find("two assets named 'hero'"), std::string::npos);

    auto c = Bundle::Open(MakeBundle("c", {{"a.txt", "A"}, {"bad.png", "not a png"}, {"b.png", MakePng(2, 2, 0xffffffff)}}));
    auto all = c->LoadAllAssets(&error);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0]->GetName(), "a");
    EXPECT_EQ((*all)[1]->GetName(), "b");
    EXPECT_TRUE(log->Contains("bad.png"));
}

TEST_F(BundleTest, UnloadWithAssetsEmptiesHandlesWithoutKeepsThemAlive) {
    auto b = Bundle::Open(path);
    Ref<Object> text(b->LoadAsset("table"));
    b->Unload(true);
    EXPECT_FALSE(text);

    auto c = Bundle::Open(path);
    Ref<Object> kept(c->LoadAsset("table"));
    Object* unheld = c->LoadAsset("jump");
    Ref<Object> probe(unheld);
    probe.Reset();
    c.reset();  // destroying an open bundle keeps what it loaded
    EXPECT_TRUE(kept);
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 2u);
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);  // the clip nobody holds
    EXPECT_TRUE(kept);
    kept.Reset();
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 0u);
}

TEST_F(BundleTest, ReleaseUnusedReachesOpenBundlesWhichLoadAgainOnRequest) {
    auto b = Bundle::Open(path);
    Ref<Texture2D> held(b->LoadAsset<Texture2D>("art/hero.png"));
    held->GetSprite();  // the texture's own sprite does not count as a user
    b->LoadAsset("table");
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);
    EXPECT_TRUE(held);
    EXPECT_EQ(b->LoadedCount(), 1u);
    EXPECT_TRUE(b->LoadAsset("table"));  // read again from the archive

    Ref<Sprite> sprite(held->GetSprite());
    held.Reset();
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);  // only the text: the sprite keeps its texture
    EXPECT_TRUE(sprite);
    sprite.Reset();
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);
}

TEST_F(BundleTest, AsynchronousOpenAndLoadAllFinishOnTheMainThread) {
    auto c = MakeBundle("c", {{"a.txt", "A"}, {"b.png", MakePng(4, 4, 0x102030ff)}, {"T.prefab.json", R"({"name": "T"})"}});
    auto opening = Bundle::OpenAsync(c);
    ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }));
    std::shared_ptr<Bundle> b = opening.Result();
    ASSERT_TRUE(b);
    Object* early = b->LoadAsset("a");  // loaded before: the asynchronous load keeps it
    auto loading = b->LoadAllAssetsAsync();
    ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
    const auto& all = loading.Result();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Get(), early);
    EXPECT_EQ(dynamic_cast<Texture2D*>(all[1].Get())->GetPixel(0, 0), Color(0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1));
    EXPECT_TRUE(dynamic_cast<TemplateAsset*>(all[2].Get()));

    auto missing = Bundle::OpenAsync(Path("absent"));
    ASSERT_TRUE(RunUntil([&] { return missing.IsDone(); }));
    EXPECT_THROW(missing.Result(), AssetError);

    auto dups = Bundle::Open(path)->LoadAllAssetsAsync();
    ASSERT_TRUE(dups.IsDone());
    EXPECT_THROW(dups.Result(), AssetError);
}

TEST_F(BundleTest, ABundleDestroyedWhileItsAssetsLoadFailsTheLoadSafely) {
    auto b = Bundle::Open(MakeBundle("c", {{"a.txt", "A"}, {"b.png", MakePng(64, 64, 0xffffffff)}}));
    auto loading = b->LoadAllAssetsAsync();
    b.reset();
    ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
    EXPECT_THROW(loading.Result(), AssetError);
}

TEST_F(BundleTest, ThePackerWritesTheSameBytesForTheSameFilesAndEmptyBundlesOpen) {
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    std::string one = read(MakeBundle("one", {{"a.txt", "A"}, {"b/c.lua", "x = 1"}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string two = read(MakeBundle("two", {{"a.txt", "A"}, {"b/c.lua", "x = 1"}}));
    EXPECT_EQ(one, two);

    auto empty = Bundle::Open(MakeBundle("empty", {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->GetAllAssetNames().empty());
    auto all = empty->LoadAllAssets();
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->empty());
}

TEST_F(BundleTest, TheLowMemoryNoticeReachesItsSubscribersUntilTheyLeave) {
    auto& store = AssetStore::Get();
    int a = 0, b = 0;
    int ida = store.SubscribeLowMemory([&] { ++a; });
    store.SubscribeLowMemory([&] { ++b; });
    store.NotifyLowMemory();
    store.UnsubscribeLowMemory(ida);
    store.NotifyLowMemory();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

}  // namespace
