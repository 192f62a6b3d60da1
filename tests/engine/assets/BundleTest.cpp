// Bundles on real zip archives: lookup by name and path, asset kinds, loading everything,
// unloading with and without the assets, releasing unused assets, asynchronous loads.
#include <fstream>

#include "AssetTestFixture.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetFactory.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A component with one reference field per asset type, so templates can show which object each
// kind of reference resolves to.
class Skin : public Component {
    SPROUT_OBJECT(Skin, Component)
public:
    Ref<Sprite> sprite;
    Ref<Texture> texture;
    Ref<TextAsset> script;
    Ref<TemplateAsset> part;
    // The quoted names are the keys the JSON templates use under "fields", so renaming one means
    // changing the templates too.
    static void Reflect(TypeBuilder<Skin>& t) {
        t.Base<Component>()
            .Field("sprite", &Skin::sprite)
            .Field("texture", &Skin::texture)
            .Field("script", &Skin::script)
            .Field("part", &Skin::part);
    }
};

// The references name no bundle, so they resolve within the bundle that holds the template. The
// same picture is asked for twice, once as a sprite and once, through "#texture", as its texture.
const char* kHeroTemplate = R"({"name": "Hero", "components": [
    {"type": "Skin", "fields": {"sprite": {"asset": "art/hero.png"}, "texture": {"asset": "art/hero.png#texture"},
                                 "script": {"asset": "logic/hero.lua"}}}]})";

class BundleTest : public AssetTest {
protected:
    void SetUp() override {
        // The base goes first: it creates the folder MakeBundle writes to and registers the core
        // types that Skin builds on.
        AssetTest::SetUp();
        TypeRegistry::Get().Register<Skin>();
        // Entry order matters, because names are listed in it and the first match wins. Two
        // entries share the stem "hero" on purpose, and "jump.WAV" has an upper-case extension to
        // check that case does not matter there.
        path = MakeBundle("hall", {{"logic/hero.lua", "print('hero')"},
                                   {"art/hero.png", MakePng(3, 2, 0xff000080)},
                                   {"sound/jump.WAV", MakeWav()},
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
    // Names drop the folder and extension but keep their case, so "Hero" is distinct from "hero".
    // Duplicates stay in the list.
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"hero", "hero", "jump", "Hero", "Main", "table"}));

    auto* script = b->LoadAsset<TextAsset>("logic/hero.lua");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetText(), "print('hero')");
    EXPECT_EQ(script->GetName(), "hero");

    // "hero" names the script first (archive order); the picture is reached by its path.
    EXPECT_EQ(b->LoadAsset("hero"), script);
    // A picture is a sprite over the whole texture; "#texture" names the texture.
    auto* sprite = b->LoadAsset<Sprite>("art/hero.png");
    ASSERT_TRUE(sprite);
    auto* tex = b->LoadAsset<Texture>("art/hero.png#texture");
    ASSERT_TRUE(tex);
    EXPECT_EQ(sprite->GetTexture(), tex);
    EXPECT_EQ(tex->Width(), 3);
    EXPECT_EQ(tex->Height(), 2);
    // The picture was made from 0xff000080, so the first pixel's byte 0 is red at ff and byte 3 is
    // alpha at 80.
    EXPECT_EQ(tex->Pixels().Data()[0], 0xff);
    EXPECT_EQ(tex->Pixels().Data()[3], 0x80);
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 3, 2));
    std::string error;
    // The entry itself exists; it is the "#texture" suffix that fails, because a script has no
    // texture.
    EXPECT_EQ(b->LoadAsset("logic/hero.lua#texture", &error), nullptr);
    EXPECT_NE(error.find("not a picture"), std::string::npos);

    auto* clip = b->LoadAsset<AudioClip>("jump");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetFormat(), AudioFormat::Wav);
    // Matches the 800 samples MakeWav writes.
    EXPECT_EQ(clip->GetSamples(), 800);
    EXPECT_TRUE(b->LoadAsset<SceneAsset>("Main"));
    EXPECT_TRUE(b->LoadAsset<TextAsset>("table"));
    EXPECT_EQ(b->LoadAsset("table"), b->LoadAsset("data/table.json"));  // loaded once
}

TEST_F(BundleTest, MissingAssetsAndClosedBundlesGiveNothingWithAReason) {
    auto b = Bundle::Open(path);
    std::string error;
    EXPECT_EQ(b->LoadAsset("nothing", &error), nullptr);
    EXPECT_NE(error.find("no asset 'nothing'"), std::string::npos);
    // Closing leaves the Bundle object usable for calls: later loads return nothing and report
    // that it is closed, even for an entry that is in the archive.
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
    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // reads it.
    std::ofstream(Path("text")) << "this is not a zip archive";
    EXPECT_FALSE(Bundle::Open(Path("text"), &error));
    // A real archive cut short.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A zip keeps its central directory at the end, so the first half has valid entry data but no
    // index to find it by.
    std::ofstream(Path("cut"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(Bundle::Open(Path("cut"), &error));
}

TEST_F(BundleTest, TemplatesResolveAssetsOfTheirBundleAndInstantiate) {
    auto b = Bundle::Open(path);
    auto* tpl = b->LoadAsset<TemplateAsset>("Hero");
    ASSERT_TRUE(tpl);
    auto* skin = tpl->GetRoot()->GetComponent<Skin>();
    ASSERT_TRUE(skin);
    // Pointers are compared, not contents: the template must share the objects that the bundle
    // hands out for the same paths, not load copies of its own.
    EXPECT_EQ(skin->sprite.Get(), b->LoadAsset("art/hero.png"));
    EXPECT_EQ(skin->texture.Get(), b->LoadAsset("art/hero.png#texture"));
    EXPECT_EQ(skin->script.Get(), b->LoadAsset("logic/hero.lua"));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(BundleTest, AReferenceToAnotherBundleGoesToTheResolverGiven) {
    // Stands in for a set of other bundles and answers just for the name "common". It is declared
    // before the bundle that points to it, so it is destroyed after that bundle.
    struct Others : AssetResolver {
        std::shared_ptr<Bundle> common;
        Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override {
            return bundle == "common" ? common->LoadAsset(asset, &error) : nullptr;
        }
    } others;
    others.common = Bundle::Open(MakeBundle("common", {{"skin.png", MakePng(1, 1, 0x00ff00ff)}}));
    auto b = Bundle::Open(MakeBundle("lvl", {{"T.prefab.json", R"({"name": "T", "components": [
        {"type": "Skin", "fields": {"sprite": {"bundle": "common", "asset": "skin"}}}]})"}}));
    // Has to be set before the template is loaded, since loading is what resolves the template's
    // references.
    b->SetOtherBundles(&others);
    auto* tpl = b->LoadAsset<TemplateAsset>("T");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->GetRoot()->GetComponent<Skin>()->sprite.Get(), others.common->LoadAsset("skin"));
}

// While "Loop" is loading, its own "part" field asks for "Loop" again. That inner reference is
// left empty and logged, and the outer load still succeeds.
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
    // "table" is a real entry but a text one, so the scene load returns null and logs why.
    EXPECT_EQ(b->LoadScene("table"), nullptr);
    EXPECT_TRUE(log->Contains("is not a scene"));
}

TEST_F(BundleTest, LoadAllRefusesTwoAssetsOfOneNameAndSkipsFilesThatDoNotDecode) {
    auto b = Bundle::Open(path);
    std::string error;
    // "logic/hero.lua" and "art/hero.png" both shorten to "hero", and such a clash refuses the
    // whole load instead of picking one.
    EXPECT_FALSE(b->LoadAllAssets(&error));
    EXPECT_NE(error.find("two assets named 'hero'"), std::string::npos);

    // The broken picture sits between two good entries, so the result shows that loading goes on
    // past it and that the rest keep archive order.
    auto c = Bundle::Open(MakeBundle("c", {{"a.txt", "A"}, {"bad.png", "not a png"}, {"b.png", MakePng(2, 2, 0xffffffff)}}));
    auto all = c->LoadAllAssets(&error);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0]->GetName(), "a");
    EXPECT_EQ((*all)[1]->GetName(), "b");
    EXPECT_TRUE(log->Contains("bad.png"));
}

// A Ref keeps an asset from being released as unused, but it does not stop Unload(true), which
// destroys the asset and leaves the Ref empty.
TEST_F(BundleTest, UnloadWithAssetsEmptiesHandlesWithoutKeepsThemAlive) {
    auto b = Bundle::Open(path);
    Ref<Object> text(b->LoadAsset("table"));
    b->Unload(true);
    EXPECT_FALSE(text);

    auto c = Bundle::Open(path);
    Ref<Object> kept(c->LoadAsset("table"));
    Object* unheld = c->LoadAsset("jump");
    Ref<Object> probe(unheld);
    // Once its one Ref is dropped, the clip counts as unheld, although the raw pointer remains.
    probe.Reset();
    c.reset();  // destroying an open bundle keeps what it loaded
    EXPECT_TRUE(kept);
    // The destroyed bundle passed both the text and the clip to the store. Being unheld does not
    // free the clip until ReleaseUnused runs.
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 2u);
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);  // the clip nobody holds
    EXPECT_TRUE(kept);
    kept.Reset();
    // With the last Ref gone, the text is the one asset left to release.
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 0u);
}

TEST_F(BundleTest, ReleaseUnusedReachesOpenBundlesWhichLoadAgainOnRequest) {
    auto b = Bundle::Open(path);
    Ref<Sprite> held(b->LoadAsset<Sprite>("art/hero.png"));
    b->LoadAsset("table");
    // Of the loaded assets, just the text has no holder. The texture has no Ref of its own, but
    // the held sprite uses it.
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);  // the text; the sprite keeps its texture
    EXPECT_TRUE(held);
    ASSERT_TRUE(held->GetTexture());
    // A sprite and its texture count as one loaded entry.
    EXPECT_EQ(b->LoadedCount(), 1u);
    EXPECT_TRUE(b->LoadAsset("table"));  // read again from the archive

    // Someone keeps only the texture: the sprite goes, the texture stays alive.
    Ref<Texture> texture(held->GetTexture());
    held.Reset();
    // The two are the sprite and the text, which was loaded again above without a Ref. The texture
    // outlives its sprite and moves from the bundle to the store, hence the adopted count of 1.
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 2u);
    EXPECT_TRUE(texture);
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 1u);
    texture.Reset();
    EXPECT_EQ(AssetStore::Get().ReleaseUnused(), 1u);
    EXPECT_EQ(AssetStore::Get().AdoptedCount(), 0u);
    // The picture was dropped in full, so this decodes it from the still open archive.
    EXPECT_TRUE(b->LoadAsset<Sprite>("art/hero.png"));  // and loads anew
}

TEST_F(BundleTest, AsynchronousOpenAndLoadAllFinishOnTheMainThread) {
    auto c = MakeBundle("c", {{"a.txt", "A"}, {"b.png", MakePng(4, 4, 0x102030ff)}, {"T.prefab.json", R"({"name": "T"})"}});
    auto opening = Bundle::OpenAsync(c);
    // Completion arrives through the main-thread queue, so something has to drain it; a plain wait
    // here would not finish.
    ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }));
    std::shared_ptr<Bundle> b = opening.Result();
    ASSERT_TRUE(b);
    Object* early = b->LoadAsset("a");  // loaded before: the asynchronous load keeps it
    auto loading = b->LoadAllAssetsAsync();
    ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
    const auto& all = loading.Result();
    ASSERT_EQ(all.size(), 3u);
    // Results follow archive order, and the text loaded earlier is reused rather than replaced by
    // a second object.
    EXPECT_EQ(all[0].Get(), early);
    auto* sprite = dynamic_cast<Sprite*>(all[1].Get());
    ASSERT_TRUE(sprite);
    // 0x102030ff splits into 10, 20, 30 and ff, and each byte is divided by 255.
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), Color(0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1));
    EXPECT_TRUE(dynamic_cast<TemplateAsset*>(all[2].Get()));

    auto missing = Bundle::OpenAsync(Path("absent"));
    ASSERT_TRUE(RunUntil([&] { return missing.IsDone(); }));
    // A failed operation still becomes done; the error comes out as an exception when the result
    // is asked for.
    EXPECT_THROW(missing.Result(), AssetError);

    auto dups = Bundle::Open(path)->LoadAllAssetsAsync();
    // Nothing drains the queue here, so the operation has to be finished by the time the statement
    // ends.
    ASSERT_TRUE(dups.IsDone());
    EXPECT_THROW(dups.Result(), AssetError);
}

TEST_F(BundleTest, ABundleDestroyedWhileItsAssetsLoadFailsTheLoadSafely) {
    auto b = Bundle::Open(MakeBundle("c", {{"a.txt", "A"}, {"b.png", MakePng(64, 64, 0xffffffff)}}));
    auto loading = b->LoadAllAssetsAsync();
    // The bundle goes before the queue is drained, so the load has to end with an error instead of
    // staying pending or reaching into a bundle that is gone.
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
    // Over a second passes so that a time taken from the clock could differ between the two
    // archives. Equal bytes then show that neither the time nor the archive's own file name gets
    // in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string two = read(MakeBundle("two", {{"a.txt", "A"}, {"b/c.lua", "x = 1"}}));
    EXPECT_EQ(one, two);

    auto empty = Bundle::Open(MakeBundle("empty", {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->GetAllAssetNames().empty());
    auto all = empty->LoadAllAssets();
    // An empty bundle yields an empty list, which is not the same as the null result of a failed
    // load.
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->empty());
}

TEST_F(BundleTest, TheLowMemoryNoticeReachesItsSubscribersUntilTheyLeave) {
    auto& store = AssetStore::Get();
    int a = 0, b = 0;
    int ida = store.SubscribeLowMemory([&] { ++a; });
    store.SubscribeLowMemory([&] { ++b; });
    store.NotifyLowMemory();
    // The id from subscribing removes just that callback: a hears the first notice, b hears both.
    store.UnsubscribeLowMemory(ida);
    store.NotifyLowMemory();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// Big-endian width and height sit at bytes 16..23 of a PNG (the IHDR chunk).
std::string WithSize(std::string png, uint32_t w, uint32_t h) {
    // Works on a copy of the picture, which must have at least 24 bytes. For 2000 (0x7d0) the
    // bytes are 00 00 07 d0. The chunk's checksum is left as it was.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

TEST_F(BundleTest, PicturesAndSoundsThatDoNotDecodeAreRefusedWithAReason) {
    std::string good = MakePng(2, 2, 0xffffffff);
    // "header.png" keeps the 8-byte signature and the 25-byte IHDR chunk but no pixel data;
    // "cut.png" loses the 12-byte IEND chunk. The resized ones claim more than they hold: 16000 by
    // 16000 is 256 million pixels, about 1 GB at four bytes each, and "claims.png" has data for 2
    // by 2.
    struct Case {
        const char* entry;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "hello"},
        {"header.png", good.substr(0, 33)},
        {"cut.png", good.substr(0, good.size() - 12)},
        {"huge.png", WithSize(good, 100000, 1)},
        {"many.png", WithSize(good, 16000, 16000)},
        {"claims.png", WithSize(good, 2000, 2000)},
        {"noise.wav", "RIFF....WAVE"},
        {"short.ogg", "OggS"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AssetFactory::Create(c.entry, c.bytes, nullptr, error)) << c.entry;
        // The reason has to name the entry, so that a log line leads back to the file.
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.entry << ": " << error;
    }
}

TEST(AssetFactory, NamesAndKindsComeFromTheFileNameAndOtherLayersAddKinds) {
    struct Case {
        const char* entry;
        const char* name;
        AssetKind kind;
    } cases[] = {
        {"a/b/Title.png", "Title", AssetKind::Picture}, {"x.JPG", "x", AssetKind::Picture},
        {"s/Hit.Mp3", "Hit", AssetKind::Audio},         {"Boss.prefab.json", "Boss", AssetKind::Template},
        {"lv/Map.scene.json", "Map", AssetKind::Scene}, {"boot.lua", "boot", AssetKind::Text},
        {"noext", "noext", AssetKind::Text},            {".hidden", ".hidden", AssetKind::Text},
        {"a.tar.gz", "a.tar", AssetKind::Text},
    };
    // Extensions match in any case, and known double ones such as ".prefab.json" come off whole.
    // Otherwise just the last part goes, so "a.tar.gz" becomes "a.tar". A leading dot is not an
    // extension, and unknown kinds fall back to text.
    for (auto& c : cases) {
        EXPECT_EQ(AssetFactory::NameOf(c.entry), c.name) << c.entry;
        EXPECT_EQ(AssetFactory::KindOf(c.entry), c.kind) << c.entry;
    }
    // The creator receives the shortened name and the bytes. Its "anim:" prefix lets the check
    // below tell its result from a plain text asset.
    AssetFactory::Register(".anim.json", [](const std::string& name, const std::string&, std::string bytes, AssetResolver*,
                                            std::string&) -> std::shared_ptr<Object> {
        return std::make_shared<TextAsset>(name, "anim:" + bytes);
    });
    EXPECT_EQ(AssetFactory::NameOf("Walk.anim.json"), "Walk");
    EXPECT_EQ(AssetFactory::KindOf("Walk.anim.json"), AssetKind::Custom);
    std::string error;
    auto a = AssetFactory::Create("Walk.anim.json", "{}", nullptr, error);
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<TextAsset*>(a.asset.get())->GetText(), "anim:{}");
    // The registration is shared by the whole process, so leaving it in place would change how
    // later tests see ".anim.json" files.
    AssetFactory::Unregister(".anim.json");
    EXPECT_EQ(AssetFactory::KindOf("Walk.anim.json"), AssetKind::Text);
}

}  // namespace
