// 500 draggable world items (3D box colliders) registered with MultiTouchManager, five fingers
// each dragging one of them in circles: one whole headless frame (input, physics step with the
// dragged items' trigger overlaps, touch routing, drags), against 500 bare ray casts of the
// collision layer through the same camera into the same world (as many casts as items).
// Prints the ratio and the C++ allocations per frame in steady state.
#include <cmath>
#include <cstdio>
#include <vector>

#include "../services/AllocCounter.h"
#include "BenchRatio.h"
#include "boot/RunEnv.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "interaction/Controller.h"
#include "interaction/InteractionTypes.h"
#include "interaction/MultiTouchManager.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"

namespace {

using namespace engine;

// The grid and the fingers depend on this count: the last finger presses item 4 * 97 + 40 = 428,
// which must stay below it.
constexpr int kItems = 500;
constexpr int kFingers = 5;
constexpr int kWidth = 1280, kHeight = 720;

// Builds the scene once for the report and both benchmarks. The types are registered before any
// node is created, and the clock, input and physics are in place before the first frame.
struct Setup {
    Setup() {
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
        PlatformOptions po;
        po.headless = true;
        po.width = kWidth;
        po.height = kHeight;
        Platform::Start(po);
        // Game time advances by a fixed 1/60 s per frame however long the frame takes, so the
        // simulated steps do not depend on the machine's speed.
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        input.Install(World::Get());
        InstallPhysics(World::Get());
        MultiTouchManager::SetTouchPlatform(true);
        Node* camNode = Node::Create("MainCamera");
        camNode->SetTag("MainCamera");
        camNode->GetTransform()->SetPosition({0, 0, -10});
        cam = camNode->AddComponent<Camera>();
        // A 25 x 20 grid over the view (16 x 9 units); the fingers start on items of the middle.
        for (int i = 0; i < kItems; ++i) {
            // The spacing is 16 / 25 = 0.64 across and 9 / 20 = 0.45 up. Item 40 is in column 15
            // of row 1, at x = -8 + 9.6 + 0.32 = 1.92 and y = -4.5 + 0.45 + 0.22 = -3.83.
            Node* n = Node::Create("Item" + std::to_string(i));
            n->GetTransform()->SetPosition({-8.f + 0.64f * static_cast<float>(i % 25) + 0.32f,
                                            -4.5f + 0.45f * static_cast<float>(i / 25) + 0.22f, 0});
            // Smaller than the grid spacing in both directions, which leaves gaps between
            // neighbours.
            n->GetTransform()->SetLocalScale({0.4f, 0.35f, 0.4f});
            n->AddComponent<BoxCollider>();
            auto* c = n->AddComponent<Controller>();
            c->isMultiTouchEnable = true;
            c->isDragEnable = true;
            c->playTapSound = false;
            items.push_back(n);
        }
        // Takes the new nodes through one whole frame before a finger presses them.
        World::Get().Frame();
        for (int f = 0; f < kFingers; ++f) {
            // Picks items 40, 137, 234, 331 and 428, which lie in different rows and columns, so
            // no two fingers press the same item.
            Vector3 p = items[static_cast<size_t>(f * 97 + 40)]->GetTransform()->GetPosition();
            Vector3 s = cam->WorldToScreenPoint(p);
            centre[f] = Vector2(s.x, s.y);
            // Touch ids run from 1 to 5 while the array index starts at 0. Later moves must use
            // the same id to continue this touch.
            Input::InjectTouch(f + 1, PlatformEventType::TouchDown, centre[f]);
        }
        // Handles the presses in a frame of their own, before any move is queued.
        World::Get().Frame();
    }
    // The fingers' positions in frame `frame`: small circles around where they pressed.
    Vector2 Finger(int f, long long frame) const {
        // A tenth of a radian per frame makes a full circle in about 63 frames, and adding f keeps
        // the fingers one radian apart. Finger 0 in frame 1 is at angle 0.1, about (29.9, 3.0)
        // pixels from its centre.
        const float a = static_cast<float>(frame) * 0.1f + static_cast<float>(f);
        return centre[f] + Vector2(std::cos(a), std::sin(a)) * 30.f;
    }
    InputSystem input{false};
    Camera* cam = nullptr;
    std::vector<Node*> items;
    Vector2 centre[kFingers];
    // Counts up through the report and both benchmarks and is not reset between them.
    long long frame = 0;
};

// The first call comes from ReportSteadyState, so building the scene is not part of a benchmark's
// time.
Setup& S() {
    static Setup s;
    return s;
}

// The moves must be queued before Frame, which then processes them; all five fingers move in each
// frame.
void MoveFingersAndFrame(Setup& s) {
    ++s.frame;
    for (int f = 0; f < kFingers; ++f) Input::InjectTouch(f + 1, PlatformEventType::TouchMove, s.Finger(f, s.frame));
    World::Get().Frame();
}

void BM_InteractionFrame(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state) MoveFingersAndFrame(s);
}

// Casts 500 rays per iteration, 100 through each finger's position. No frame runs here, so the
// items stay where the last one left them.
void BM_Baseline_BareRayCasts(benchmark::State& state) {
    Setup& s = S();
    long long hits = 0;
    for (auto _ : state) {
        ++s.frame;
        for (int i = 0; i < kItems; ++i) {
            Ray ray = s.cam->ScreenPointToRay(Vector3(s.Finger(i % kFingers, s.frame)));
            RaycastHit h;
            hits += Physics::Raycast(ray.origin, ray.direction, h) ? 1 : 0;
        }
        // Makes the hit count observable, so the compiler cannot drop the casts.
        benchmark::DoNotOptimize(hits);
    }
}

BENCHMARK(BM_InteractionFrame)->MinTime(0.2);
BENCHMARK(BM_Baseline_BareRayCasts)->MinTime(0.2);

void ReportSteadyState() {
    Setup& s = S();
    // Two seconds of game time let the drags begin and containers reach their working size before
    // anything is counted.
    for (int i = 0; i < 120; ++i) MoveFingersAndFrame(s);
    int dragging = 0;
    for (Node* n : s.items) dragging += n->GetComponent<Controller>()->dragInited ? 1 : 0;
    // Only the frames are counted: queueing the injected touches is the test driver's work.
    constexpr int kFrames = 600;
    size_t allocations = 0;
    for (int i = 0; i < kFrames; ++i) {
        ++s.frame;
        for (int f = 0; f < kFingers; ++f) Input::InjectTouch(f + 1, PlatformEventType::TouchMove, s.Finger(f, s.frame));
        // Reading the counter on both sides of Frame leaves out what InjectTouch allocates.
        const size_t before = sprout_bench::AllocationCount();
        World::Get().Frame();
        allocations += sprout_bench::AllocationCount() - before;
    }
    // An average over 600 frames: six allocations in total would print as 0.010.
    std::printf("items dragged by %d fingers: %d; C++ allocations per frame with %d items: %.3f\n", kFingers, dragging,
                kItems, static_cast<double>(allocations) / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs first, so its counts come from a fresh scene that the benchmarks have not yet moved.
    ReportSteadyState();
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"multitouch_500_items", "BM_InteractionFrame", "BM_Baseline_BareRayCasts", 1.5}});
}
