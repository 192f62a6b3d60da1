// LuaCall's operations on bundle content: resource lists, templates, bundle sets, configuration.
#include <filesystem>
#include <fstream>

#include "LuaCallWorld.h"

#include "boot/Logger.h"
#include "content/ContentTypes.h"
#include "content/RemoteBundleManager.h"
#include "content/SceneResMgr.h"
#include "engine/async/MainThread.h"
#include "engine/async/MainThreadSystem.h"
#include "engine/core/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace luacall_test {
namespace {

// Runs LuaCall's content operations from script snippets and checks what reaches the native side:
// sprites on nodes, error and information lines in the log, files on disk. Callbacks given to
// LuaCall are Lua functions that write through note into the global list heard, which the tests
// then read back with Heard. The sprite test builds its own scene first, while the bundle and
// configuration tests first point the application paths at fresh temporary folders. The log is
// shared by a whole test, so it is cleared before each step whose lines are compared exactly.
class LuaCallContentTest : public LuaCallWorld {
protected:
    // The base set-up comes first because it provides the script environment used here. The
    // content types are registered before RefreshTypes, so that the refresh can take them in.
    void SetUp() override {
        LuaCallWorld::SetUp();
        RegisterContentTypes(TypeRegistry::Get());
        Env().RefreshTypes();
        MainThread::BindToCurrentThread();
        MainThreadSystem::Install(World::Get());
        // tostring matters for nil: storing nil itself would add no entry, while the text "nil"
        // can be checked.
        Run("heard = {}; function note(s) heard[#heard + 1] = tostring(s) end");
    }
    // Joins the notes with commas and empties the list, so a call returns only what was noted
    // since the previous one.
    std::string Heard() { return Run("local s = table.concat(heard, ','); heard = {}; return s").AsString(); }

    // A resource list with two sprites and one texture, and a target with an image child and a
    // sprite renderer child.
    void ResourceScene() {
        for (int i = 0; i < 2; ++i) textures.push_back(std::make_unique<Texture>(64, 32));
        // The first sprite covers 30x20 of its 64x32 texture, so a size taken from the texture by
        // mistake would show.
        sprites.push_back(Sprite::Create(textures[0].get(), Rect{0, 0, 30, 20}));
        sprites.push_back(Sprite::Create(textures[1].get(), Rect{0, 0, 64, 32}));
        Node* root = Load(R"({ "nodes": [ { "name": "Mgr", "components": [ { "type": "SceneResMgr" } ] },
            { "name": "Target", "children": [
                { "name": "Icon", "transform": { "type": "RectTransform", "fields": { "sizeDelta": [5, 5] } },
                  "components": [ { "type": "Image" } ] },
                { "name": "Body", "components": [ { "type": "SpriteRenderer" } ] } ] } ] })");
        mgr = root->GetComponent<SceneResMgr>();
        // List order gives the indices the scripts use: sprites 0 and 1 are valid, but only
        // texture 0.
        for (auto& s : sprites) mgr->sprList.emplace_back(s.get());
        mgr->texList.emplace_back(textures[0].get());
        target = root->GetScene()->Roots()[1].get();
        Env().Set("mgr", Value(root));
        Env().Set("target", Value(target));
    }

    // Sprites are created from raw texture pointers. Members are destroyed in reverse order, so
    // the fixture lets go of its sprites before the textures go.
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Sprite>> sprites;
    SceneResMgr* mgr = nullptr;
    Node* target = nullptr;
    std::string test_dir;
};

// SetSprite and GetTex check the list, the index and the child, and say which failed.
TEST_F(LuaCallContentTest, SpritesAndTexturesFromAResourceList) {
    ResourceScene();
    Image* icon = target->Find("Icon")->GetComponent<Image>();
    auto* body = target->Find("Body")->GetComponent<SpriteRenderer>();
    struct Case {
        const char* call;
        const char* error;  // "" = none
    };
    // Each row breaks one requirement. Indices start at 0, so 2 is the first bad sprite index and
    // 1 the first bad texture index. GetTex writes the same SetSprFromMgr and sprList wording as
    // SetSprite, so the text alone does not tell which operation failed.
    const Case cases[] = {
        {"LuaCall.SetSprite(target, target, 'Icon', 0)", "SetSprFromMgr Has No SceneResMgr Component"},
        {"LuaCall.SetSprite(nil, target, 'Icon', 0)", "SetSprFromMgr Has No SceneResMgr Component"},
        {"LuaCall.SetSprite(mgr, target, 'Icon', 2)", "SetSprFromMgr sprList out of range"},
        {"LuaCall.SetSprite(mgr, target, 'Nobody', 0)", "SetSprFromMgr No Find ChildNobody"},
        {"assert(LuaCall.GetTex(mgr, 1) == nil)", "SetSprFromMgr sprList out of range"},
        {"assert(LuaCall.GetTex(mgr, -1) == nil)", "SetSprFromMgr sprList out of range"},
        {"assert(LuaCall.GetTex(target, 0) == nil)", "SetSprFromMgr Has No SceneResMgr Component"},
    };
    for (const Case& c : cases) {
        log->Clear();
        Run(c.call);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.call;
    }
    EXPECT_EQ(icon->GetSprite(), nullptr);  // nothing changed by the failures
    EXPECT_TRUE(Run("return LuaCall.GetTex(mgr, 0) ~= nil").AsBool());

    log->Clear();
    Run("LuaCall.SetSprite(mgr, target, 'Icon', 0)");
    EXPECT_EQ(icon->GetSprite(), sprites[0].get());
    auto* rect = dynamic_cast<RectTransform*>(icon->GetTransform());
    // The width was 5 in the scene; it becomes the sprite's 30 pixels divided by the image's
    // pixels per unit.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 30 / icon->PixelsPerUnit());  // the sprite's own size
    // For SetSprite, -1 hides the child and logs no error, whereas GetTex treats -1 as out of
    // range.
    Run("LuaCall.SetSprite(mgr, target, 'Body', -1)");
    EXPECT_FALSE(target->Find("Body")->GetActiveSelf());
    // A valid index shows the hidden node again. GetChild still finds it while it is inactive.
    Run("LuaCall.SetSprite(mgr, LuaCall.GetChild(target, 'Body'), '', 1)");
    EXPECT_TRUE(target->Find("Body")->GetActiveSelf());
    EXPECT_EQ(body->GetSprite(), sprites[1].get());
    EXPECT_TRUE(Errors().empty());
}

// Templates of bundles that are not there give nil; bundle sets that cannot be brought up to
// date call fail with "" later, and a set without callbacks reports nothing.
TEST_F(LuaCallContentTest, MissingBundlesAndSets) {
    test_dir = ::testing::TempDir() + "/luacall_content";
    std::filesystem::remove_all(test_dir);
    std::filesystem::create_directories(test_dir + "/assets");
    std::filesystem::create_directories(test_dir + "/data");
    Application::SetAssetsPath(test_dir + "/assets");
    Application::SetPersistentDataPath(test_dir + "/data");
    // The manager is a single instance, so state left by earlier tests is dropped before the
    // lookups.
    RemoteBundleManager::Instance().ResetForTests();

    EXPECT_TRUE(Run("return LuaCall.CreateFromTemplate('nowhere', 'Hall')").IsNil());
    EXPECT_TRUE(Run("return LuaCall.GetAsset('nowhere', 'Hall')").IsNil());
    EXPECT_FALSE(Run("return LuaCall.isBundleCached('nowhere')").AsBool());
    // Concatenating s would raise an error on nil, so the expected note also shows that the
    // callback got a value. The single note shows that the second call, which has no callbacks,
    // added nothing.
    Run(R"(
        LuaCall.StartUpdateBundle(nil, 'nowhere', function(s) note('ok[' .. s .. ']') end,
                                  function(s) note('fail[' .. s .. ']') end)
        LuaCall.StartUpdateBundle(nil, 'nowhere')
    )");
    EXPECT_EQ(Heard(), "");  // never inside the call
    RunUntil(0.5);
    EXPECT_EQ(Heard(), "fail[]");

    Logger::level = 1;  // information lines on
    log->Clear();
    EXPECT_DOUBLE_EQ(Run("return LuaCall.GetBundlePackLoadProgress('nowhere')").AsNumber(), 0);
    // The level is static and would carry over into later tests, so it is lowered as soon as the
    // call is done.
    Logger::level = -1;
    auto infos = log->Texts(LogLevel::Info);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), "【QYX】【RemoteBundleManager】 【GetBundlePackLoadProgress】 [GetBundlePackLoadProgress] 0");
}

// Local configuration files: saved under the hotfix folder, read back at once; names that leave
// the folder are refused and give nil.
TEST_F(LuaCallContentTest, LocalConfigurationFiles) {
    test_dir = ::testing::TempDir() + "/luacall_config";
    std::filesystem::remove_all(test_dir);
    std::filesystem::create_directories(test_dir + "/assets");
    std::filesystem::create_directories(test_dir + "/data");
    Application::SetAssetsPath(test_dir + "/assets");
    Application::SetPersistentDataPath(test_dir + "/data");
    // The notes are read without advancing any frame, so the load callbacks must run inside the
    // call. Only two loads have a callback: the first notes the saved text, the refused one notes
    // nil.
    Run(R"(
        LuaCall.SaveLocalConfig('levels', 'progress.json', '{"level":3}')
        LuaCall.LoadLocalConfig('levels', 'progress.json', function(text) note(text) end)
        LuaCall.LoadLocalConfig('levels', 'progress.json')        -- no callback: nothing
        LuaCall.SaveLocalConfig('..', 'escape.txt', 'x')
        LuaCall.LoadLocalConfig('../..', 'etc/passwd', function(text) note(tostring(text)) end)
    )");
    EXPECT_EQ(Heard(), "{\"level\":3},nil");
    EXPECT_FALSE(std::filesystem::exists(test_dir + "/data/escape.txt"));
}

}  // namespace
}  // namespace luacall_test
