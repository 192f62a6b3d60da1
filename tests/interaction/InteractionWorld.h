#pragma once
// A fresh headless world per interaction test: every layer the mechanics stand on registered,
// physics and the collider pointer events installed, a virtual clock at 60 frames per second,
// an orthographic camera at (0, 0, -10) of size 5 on a 400×200 screen (20 pixels per unit,
// the world origin at screen (200, 100)), a new shared Lua environment and captured log lines.
// Input is injected: mouse presses, moves and releases, and touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/RunEnv.h"
#include "engine/assets/AssetTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/lua/LuaEnv.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderPointerRouter.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UiTypes.h"
#include "interaction/InteractionSound.h"
#include "interaction/InteractionTypes.h"
#include "interaction/MultiTouchManager.h"
#include "script/LuaCall.h"
#include "script/ScriptTypes.h"
#include "services/ObjectPoolManager.h"
#include "services/ServiceTypes.h"
#include "tests/support/TempDir.h"
#include "tests/support/SceneSteps.h"

namespace interaction_test {

using namespace engine;

class InteractionWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAssetTypes(r);
        RegisterPlatformTypes(r);
        RegisterInputTypes(r);
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        RegisterPhysicsTypes(r);
        RegisterTweenTypes(r);
        RegisterAnimTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        RegisterInteractionTypes(r);
        World::Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        InteractionSound::ResetForTests();
        // Taps are counted, not played: the test world has no sound bundles.
        InteractionSound::Install([](const std::string&, const std::string&) {});
        MultiTouchManager::SetTouchPlatform(std::nullopt);
        Application::SetPersistentDataPath(data.Path());
        World::Get().SetClock(std::make_unique<VirtualClock>(kStep));
        Time::SetFixedDeltaTime(static_cast<float>(kStep));
        PresentationOptions o;
        o.headless = true;
        o.width = 400;
        o.height = 200;
        o.readPlatformEvents = false;
        ASSERT_TRUE(Presentation::Start(o));
        InstallPhysics(World::Get());
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
        Node* camNode = Node::Create("MainCamera");
        camNode->SetTag("MainCamera");
        camNode->GetTransform()->SetPosition({0, 0, -10});
        camera = camNode->AddComponent<Camera>();
        ColliderPointerRouter::Get().SetRaySource([](const Vector2& screen, Vector3& origin, Vector3& direction) {
            Camera* cam = Camera::Main();
            if (!cam) return false;
            Ray ray = cam->ScreenPointToRay(Vector3(screen));
            origin = ray.origin;
            direction = ray.direction;
            return true;
        });
        Env().RefreshTypes();
    }
    void TearDown() override {
        ColliderPointerRouter::Get().SetRaySource(nullptr);
        Presentation::Stop();
        World::Reset();
        Input::State().Reset();
        RunEnv::ResetForTests();
        LuaCall::ResetForTests();
        MultiTouchManager::SetTouchPlatform(std::nullopt);
        Log::RemoveSink(log);
    }

    static LuaEnv& Env() { return RunEnv::GetLuaEnv(); }
    Value Run(std::string_view code) { return Env().DoString(code, "test"); }

    // Screen pixels of a world point (20 px per unit, origin at (200, 100)).
    static Vector2 Screen(float x, float y) { return {200 + 20 * x, 100 + 20 * y}; }

    // A node with a 2D box collider of `size` at the world point.
    Node* Box(const std::string& name, Vector2 at, Vector2 size = {2, 2}, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        n->GetTransform()->SetPosition({at.x, at.y, 0});
        n->AddComponent<BoxCollider2D>()->SetSize(size);
        return n;
    }

    Node* Load(const std::string& json) {
        return test_support::LoadTestScene(json, nullptr, LoadMode::Additive, "test.scene.json");
    }

    void Frames(int n) { test_support::StepFrames(n); }
    // Runs frames until `seconds` of game time have passed since the world started.
    void RunUntil(double seconds) { test_support::StepUntil(seconds); }

    // Mouse: press at a world point, move in steps to another, release there. The frame after
    // the press starts the drag where the pointer is, so the grab offset is the press point's.
    void Press(Vector2 world) {
        Input::InjectMouseButton(0, true, Screen(world.x, world.y));
        Frames(2);
    }
    void MoveTo(Vector2 from, Vector2 to, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            float f = static_cast<float>(i) / steps;
            Input::InjectMouseMove(Screen(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
            Frames(1);
        }
        Frames(2);  // the physics step reports the overlaps of the last position
    }
    void Release(Vector2 world) {
        Input::InjectMouseButton(0, false, Screen(world.x, world.y));
        Frames(1);
    }
    void DragMouse(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo(from, to);
        Release(to);
    }

    static Node* ObjectPoolManagerNode() { return ObjectPoolManager::Instance()->GetNode(); }

    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }
    bool HasLine(std::string_view part) const {
        for (auto& e : log->Texts(LogLevel::Info))
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    test_support::TempDir data;
    Camera* camera = nullptr;
    std::shared_ptr<CaptureSink> log;
};

}  // namespace interaction_test
