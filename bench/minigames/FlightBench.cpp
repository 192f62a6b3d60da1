// The scrolling flight game in full swing: 300 live enemies (in view, moving, firing every 6 s)
// and 500 shots (200 placed, 300 of their first volley), each with a kinematic body and a trigger, one frame at a time — against the
// same 800 bodies and triggers moving at the same speeds with no game logic, stepped alone.
// Prints "flight_frame ratio: X (target <= 2.0)".
#include <memory>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "boot/RunEnv.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenTypes.h"
#include "minigames/FlyEnemy.h"
#include "minigames/FlyHealth.h"
#include "minigames/FlyMove.h"
#include "minigames/FlyShot.h"
#include "minigames/FlyWeapon.h"
#include "minigames/MinigameTypes.h"

namespace {

using namespace engine;

constexpr int kEnemies = 300;
constexpr int kShots = 500;
constexpr int kFrames = 60;

struct FlightScene {
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(4, 4, Color::White());
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture.get(), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 8);
    std::unique_ptr<Node> shotTemplate;
};

void FlightWorld() {
    World::Reset();
    auto& r = TypeRegistry::Get();
    RegisterCoreTypes(r);
    RegisterRenderTypes(r);
    RegisterPhysicsTypes(r);
    RegisterTweenTypes(r);
    RegisterBootTypes(r);
    RegisterMinigameTypes(r);
    World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60));
    Time::SetFixedDeltaTime(1.0f / 60);
    InstallPhysics(World::Get());
    Node* cam = Node::Create("MainCamera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 40;
}

// A moving body with a trigger of half a unit at a random place of the view.
Node* Body(const char* name, std::mt19937& rng, Vector2 velocity) {
    std::uniform_real_distribution<float> x(-30, 30), y(-30, 30);
    Node* n = Node::Create(name);
    n->GetTransform()->SetPosition({x(rng), y(rng), 0});
    auto* body = n->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity(velocity);
    auto* c = n->AddComponent<BoxCollider2D>();
    c->SetSize({0.5f, 0.5f});
    c->SetIsTrigger(true);
    return n;
}

void BuildFlight(FlightScene& s) {
    FlightWorld();
    std::mt19937 rng(11);
    s.shotTemplate = Node::CreateDetached("Shot");
    s.shotTemplate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    s.shotTemplate->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    s.shotTemplate->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    s.shotTemplate->AddComponent<FlyMove>();
    s.shotTemplate->AddComponent<FlyShot>();
    for (int i = 0; i < kEnemies; ++i) {
        Node* n = Body("Poulpi", rng, {});
        n->AddComponent<SpriteRenderer>()->SetSprite(s.sprite.get());
        auto* m = n->AddComponent<FlyMove>();
        m->SpeedConst = {0.1f, 0.1f, 0};
        m->SpeedDir = {-1, 0, 0};
        auto* w = n->AddComponent<FlyWeapon>();
        w->shotTemplate = s.shotTemplate.get();
        w->shootingRate = 6;
        n->AddComponent<FlyEnemy>();
        n->AddComponent<FlyHealth>()->hp = 3;
    }
    // The first volley of the enemies makes 300 of the shots.
    for (int i = 0; i < kShots - kEnemies; ++i) {
        Node* n = Body("Shot", rng, {});
        auto* m = n->AddComponent<FlyMove>();
        m->SpeedConst = {1, 1, 0};
        m->SpeedDir = {1, 0, 0};
        n->AddComponent<FlyShot>()->isEnemyShot = (i % 2) == 0;
    }
    // Every enemy comes into view, wakes and fires its first shot; the next volley is 6 s away.
    for (int i = 0; i < 3; ++i) World::Get().Frame();
}

void BuildBare() {
    FlightWorld();
    std::mt19937 rng(11);
    for (int i = 0; i < kEnemies; ++i) Body("Poulpi", rng, {-0.1f, 0});
    for (int i = 0; i < kShots; ++i) Body("Shot", rng, {1, 0});
    for (int i = 0; i < 3; ++i) World::Get().Frame();
}

void BM_FlightFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FlightScene s;
        BuildFlight(s);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) World::Get().Frame();
        state.PauseTiming();
        World::Reset();
        state.ResumeTiming();
    }
}

void BM_Baseline_BareBodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildBare();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) World::Get().Frame();
        state.PauseTiming();
        World::Reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Baseline_BareBodies)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    return sprout_bench::RunAndReport(argc, argv, {{"flight_frame", "BM_FlightFrame", "BM_Baseline_BareBodies", 2.0}});
}
