// The run environment: shared Lua environment, cameras from its children, the camera rule,
// delayed calls on game time, and its face in Lua.
#include <gtest/gtest.h>

#include <memory>

#include "boot/RunEnv.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using namespace engine;

// Stands in for the renderer's camera, which the run environment finds by type name.
class TestCamera : public Component {
    SPROUT_OBJECT(TestCamera, Component)
public:
    static void Reflect(TypeBuilder<TestCamera>& t) { t.Base<Component>(); }
};

class RunEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterBootTypes(r);
        r.Register<TestCamera>("Camera");
        World::Reset();
        RunEnv::ResetForTests();
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
    }
    void TearDown() override {
        World::Reset();
        RunEnv::ResetForTests();
        Log::RemoveSink(log);
    }
    // A run environment node with the named children, each carrying a camera.
    Node* MakeRunEnv(std::initializer_list<const char*> children) {
        auto root = Node::CreateDetached("RunEnv");
        for (const char* c : children) {
            auto child = Node::CreateDetached(c);
            child->AddComponent<TestCamera>();
            Node::Attach(std::move(child), root.get());
        }
        root->AddComponent<RunEnv>();
        return Node::Attach(std::move(root), nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    std::shared_ptr<CaptureSink> log;
};

TEST_F(RunEnvTest, SharedEnvironmentIsMadeOnceAndTheScriptEnvironmentIsSet) {
    EXPECT_FALSE(RunEnv::HasLuaEnv());
    LuaEnv& env = RunEnv::GetLuaEnv();
    EXPECT_EQ(&env, &RunEnv::GetLuaEnv());
    EXPECT_EQ(RunEnv::ScriptEnv(), nullptr);
    RunEnv::SetScriptEnv(&env);
    EXPECT_EQ(RunEnv::ScriptEnv(), &env);
    EXPECT_EQ(RunEnv::PlatformName(), "PC");
}

// Creation finds the cameras of "MainCamera" and "BgCam" and keeps the node across scene loads;
// a missing child is an error line.
TEST_F(RunEnvTest, CreationTakesTheChildCamerasAndSurvivesSceneLoads) {
    Node* node = MakeRunEnv({"MainCamera", "BgCam"});
    EXPECT_EQ(RunEnv::Instance(), node->GetComponent<RunEnv>());
    EXPECT_EQ(RunEnv::MainCamera().Get(), node->Find("MainCamera")->GetComponent<TestCamera>());
    EXPECT_EQ(RunEnv::BgCamera().Get(), node->Find("BgCam")->GetComponent<TestCamera>());
    EXPECT_TRUE(node->GetScene()->IsPersistent());
    World::Get().Scenes().Add(std::make_unique<Scene>("next"));
    EXPECT_TRUE(RunEnv::Instance());

    TearDown();
    SetUp();
    MakeRunEnv({"MainCamera"});
    EXPECT_EQ(log->Count("has no child 'BgCam'"), 1u);
    EXPECT_FALSE(RunEnv::BgCamera());
}

// Own field first, then the scene camera, then the engine's main camera; the result is kept.
TEST_F(RunEnvTest, CameraRule) {
    Node* main = Node::Create("Cam");
    main->SetTag("MainCamera");
    auto* mainCam = main->AddComponent<TestCamera>();
    auto* sceneCam = Node::Create("SCamera_FGO")->AddComponent<TestCamera>();
    auto* own = Node::Create("Own")->AddComponent<TestCamera>();

    Ref<Component> field(own);
    EXPECT_EQ(RunEnv::ResolveCamera(field), own);
    field.Reset();
    EXPECT_EQ(RunEnv::ResolveCamera(field), mainCam);
    EXPECT_EQ(field.Get(), mainCam);
    field.Reset();
    RunEnv::SetSceneCamera(sceneCam);
    EXPECT_EQ(RunEnv::ResolveCamera(field), sceneCam);
    RunEnv::SetSceneCamera(nullptr);
    EXPECT_EQ(RunEnv::ResolveCamera(field), sceneCam);  // kept
}

// DelayCall counts scaled game time, never runs in the frame it was asked in, and its calls
// go with the run environment's node.
TEST_F(RunEnvTest, DelayCallRunsOnGameTimeOnItsComponent) {
    Node* node = MakeRunEnv({"MainCamera", "BgCam"});
    std::vector<long long> ran;
    Time::SetTimeScale(0.5f);
    RunEnv::DelayCall(0.5f, [&] { ran.push_back(Time::frameCount()); });
    RunEnv::DelayCall(0, [&] { ran.push_back(-Time::frameCount()); });
    RunEnv::DelayCall(5, [&] { ran.push_back(0); });
    Frames(61);
    EXPECT_EQ(ran, (std::vector<long long>{-1, 60}));
    Object::Destroy(node);
    Frames(600);
    EXPECT_EQ(ran.size(), 2u);
    RunEnv::DelayCall(0, [] {});
    EXPECT_EQ(log->Count("there is no run environment"), 1u);
}

// Scripts see the run environment and the asset source names.
TEST_F(RunEnvTest, LuaSeesTheRunEnvironment) {
    MakeRunEnv({"MainCamera", "BgCam"});
    LuaEnv& env = RunEnv::GetLuaEnv();
    env.DoString(R"(
        RunEnv.UpdateUrl = "https://cdn.example/1.0.0/"
        RunEnv.AssetSource = ResSourceType.UpdateStreaming
        RunEnv.NeedUpdate = false
        RunEnv.DelayCall(0, function() delayed = RunEnv.PlatformName end)
    )", "test");
    EXPECT_EQ(RunEnv::UpdateUrl(), "https://cdn.example/1.0.0/");
    EXPECT_EQ(RunEnv::AssetSource(), ResSourceType::UpdateStreaming);
    EXPECT_FALSE(RunEnv::NeedUpdate());
    EXPECT_EQ(env.DoString("return RunEnv.MainCamera == RunEnv.Instance.transform:Find('MainCamera').gameObject:GetComponent('Camera')", "test").AsBool(), true);
    Frames(1);
    EXPECT_EQ(env.Get("delayed").AsString(), "PC");
    EXPECT_STREQ(ResSourceTypeName(ResSourceType::LocalStreaming), "LocalStreaming");
}

}  // namespace
