// The road runner's endless road: 200 recycled road segments with their markers, 200 ground
// tiles under the camera and 500 cheese items laid out ahead and taken back behind the runner.
// One frame of the road's logic (the character's move, the ground tiles, recycling the segment
// whose marker was reached, laying out the items that fell behind) against a plain component
// that moves the same transforms by the same rules written out by hand, both ticked by the same
// world. The marker contacts are fed in directly (the physics step is not the road's logic).
// Prints the ratio and the C++ allocations per frame in steady state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "../services/AllocCounter.h"
#include "BenchRatio.h"
#include "boot/RunEnv.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "minigames/CharacterMove.h"
#include "minigames/MinigameTypes.h"
#include "minigames/RoadCreator.h"
#include "minigames/RoadLoop.h"
#include "services/ServiceTypes.h"

namespace {

using namespace engine;

// Measures two identical roads living in one world, with only one active at a time. Setup builds
// both, puts the game components on one and PlainRoad on the other, and Use switches their roots.
// LogicFrame feeds markers and items to the components before ticking the world, while PlainFrame
// only ticks, since PlainRoad does all its work in OnTick. The report and both benchmarks share
// one Setup, so positions, queues and marker indices carry on from one run to the next.
constexpr int kSegments = 200;
constexpr int kTiles = 200;
constexpr int kItems = 500;
// Segments are spaced by a literal 26, so changing this alone would move the tiles out of step
// with them.
constexpr float kTile = 26.f;
constexpr float kSpeed = 30.f;

// The same road written as one plain loop over the transforms.
class PlainRoad : public Component {
    SPROUT_OBJECT(PlainRoad, Component)
public:
    Transform* runner = nullptr;
    Transform* cam = nullptr;
    std::vector<Transform*> segments, markers, tiles;
    std::deque<Transform*> items;
    size_t nextMarker = 0;
    static void Reflect(TypeBuilder<PlainRoad>& t) { t.Base<Component>(); }

protected:
    // The runner moves first and everything after uses its new x. A frame of 1/60 s at speed 30
    // gives 0.5 units, so a 26-unit segment takes 52 frames.
    void OnTick() override {
        const float dt = Time::deltaTime();
        runner->SetPosition(runner->GetPosition() + Vector3(kSpeed * dt, 0, 0));
        const float x = runner->GetPosition().x;
        cam->SetPosition(Vector3(x, 0, -10));
        // Keeps the tiles nearest the runner in place, using them as a ring. At x = 40, a is 1 and
        // the offset 14 is past half a tile, so tile 1 goes to 26; at x = 30 the offset is 4, so
        // tile 2 goes to 52. x must not be negative, or the remainder could give a negative index.
        const int a = static_cast<int>(std::floor(x / kTile));
        const int nn = a % kTiles;
        if (x - kTile * a > kTile * 0.5f)
            tiles[nn]->SetPosition(Vector3(kTile * a, -3, 0));
        else
            tiles[(nn + 1) % kTiles]->SetPosition(Vector3(kTile * (a + 1), -3, 0));
        // The passed segment goes 26 beyond its predecessor in the ring, which is the one farthest
        // ahead. The first time, segment 0 follows segment 199 from 5174 to 5200. One test per
        // frame is enough while a frame's move is far shorter than a segment.
        if (markers[nextMarker]->GetPosition().x < x) {
            const size_t p = nextMarker == 0 ? segments.size() - 1 : nextMarker - 1;
            segments[nextMarker]->SetPosition(segments[p]->GetPosition() + Vector3(26, 0, 0));
            nextMarker = (nextMarker + 1) % markers.size();
        }
        // The front item is the rearmost. A moved item lands 40 ahead and joins the back, which
        // keeps the queue in order and ends the loop.
        while (!items.empty() && items.front()->GetPosition().x < x - 10) {
            Transform* it = items.front();
            items.pop_front();
            it->SetLocalScale(Vector3(0.3f, 0.3f, 1));
            it->SetPosition(Vector3(x + 40, 3.5f * static_cast<float>(items.size() % 3) - 4, 0));
            items.push_back(it);
        }
    }
};

// Everything hangs under root, so switching that one node turns the whole road on or off. segments
// and markers share indices.
struct Road {
    Node* root = nullptr;
    Transform* runner = nullptr;
    Transform* cam = nullptr;
    std::vector<Transform*> segments, markers, tiles, items;

    explicit Road(const char* name) {
        root = Node::Create(name);
        Transform* r = root->GetTransform();
        runner = Node::Create("Runner", r)->GetTransform();
        cam = Node::Create("Cam", r)->GetTransform();
        for (int i = 0; i < kSegments; ++i) {
            Node* seg = Node::Create("Seg", r);
            seg->GetTransform()->SetPosition({26.f * i, 0, 0});
            Node* m = Node::Create("Pos", seg->GetTransform());
            // The marker sits in the middle of its 26-unit segment and, as its child, travels with
            // it when the segment is recycled.
            m->GetTransform()->SetLocalPosition({13, 0, 0});
            segments.push_back(seg->GetTransform());
            markers.push_back(m->GetTransform());
        }
        for (int i = 0; i < kTiles; ++i) {
            Node* t = Node::Create("Tile", r);
            t->GetTransform()->SetPosition({kTile * i, -3, 0});
            tiles.push_back(t->GetTransform());
        }
        for (int i = 0; i < kItems; ++i) {
            Node* it = Node::Create("cheese", r);
            // Items run from 0 to 39.92 in rising x, the order both queues rely on.
            it->GetTransform()->SetPosition({0.08f * i, 0, 0});
            items.push_back(it->GetTransform());
        }
    }
};

struct Setup {
    Setup() {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterInputTypes(r);
        RegisterRenderTypes(r);
        RegisterPhysicsTypes(r);
        RegisterTweenTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterMinigameTypes(r);
        r.Register<PlainRoad>();
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));

        // The components' road.
        Road& a = logic;
        road = a.root->AddComponent<RoadLoop>();
        // The two lists are filled in step, so a marker and its segment have the same index.
        for (size_t i = 0; i < a.segments.size(); ++i) {
            road->roadList.emplace_back(a.segments[i]);
            road->arrivePosList.emplace_back(a.markers[i]);
        }
        ground = a.root->AddComponent<RoadCreator>();
        ground->length = kTile;
        ground->y = -3;
        ground->SetCamera(a.cam);
        for (Transform* t : a.tiles) ground->loop.emplace_back(t);
        runner = a.runner->GetNode()->AddComponent<CharacterMove>();
        runner->roadLoop = road;
        runner->movespeed = kSpeed;
        runner->isMove = true;
        runner->isSmall = 3;
        for (Transform* it : a.items) laid.push_back(it);

        // The plain loop's road.
        Road& b = plain;
        plainRoad = b.root->AddComponent<PlainRoad>();
        plainRoad->runner = b.runner;
        plainRoad->cam = b.cam;
        plainRoad->segments = b.segments;
        plainRoad->markers = b.markers;
        plainRoad->tiles = b.tiles;
        for (Transform* it : b.items) plainRoad->items.push_back(it);
        // Only the components' road is active for this first frame; the plain one first ticks
        // after Use(false).
        b.root->SetActive(false);
        World::Get().Frame();
    }
    void Use(bool useLogic) {
        logic.root->SetActive(useLogic);
        plain.root->SetActive(!useLogic);
    }
    // One frame of the road: the marker reached and the items passed are fed to the road (as
    // the contacts and the level script would), then the world ticks the components.
    void LogicFrame() {
        // x is where the previous frame left the runner, so these checks come one frame later than
        // PlainRoad's, which moves first.
        const float x = logic.runner->GetPosition().x;
        logic.cam->SetPosition(Vector3(x, 0, -10));
        if (logic.markers[nextMarker]->GetPosition().x < x) {
            road->changeRoad(logic.markers[nextMarker]);
            nextMarker = (nextMarker + 1) % logic.markers.size();
        }
        // The loop ends only if AddCake places the item ahead of x - 10; one left behind would
        // come round to the front again without end.
        while (!laid.empty() && laid.front()->GetPosition().x < x - 10) {
            Transform* it = laid.front();
            laid.pop_front();
            runner->AddCake(it);
            laid.push_back(it);
        }
        World::Get().Frame();
    }
    void PlainFrame() { World::Get().Frame(); }

    // Both node trees are built by these initialisers, before the constructor body registers the
    // types and adds the components.
    Road logic{"LogicRoad"};
    Road plain{"PlainRoad"};
    RoadLoop* road = nullptr;
    RoadCreator* ground = nullptr;
    CharacterMove* runner = nullptr;
    PlainRoad* plainRoad = nullptr;
    std::deque<Transform*> laid;
    size_t nextMarker = 0;
};

Setup& S() {
    static Setup s;
    return s;
}

// The library may call this several times to settle the iteration count; each call resumes the
// road where it stopped. The switch stays outside the timed loop.
void BM_RoadFrame(benchmark::State& state) {
    Setup& s = S();
    s.Use(true);
    for (auto _ : state) s.LogicFrame();
}

void BM_Baseline_PlainLoop(benchmark::State& state) {
    Setup& s = S();
    s.Use(false);
    for (auto _ : state) s.PlainFrame();
}

BENCHMARK(BM_RoadFrame)->MinTime(0.2);
BENCHMARK(BM_Baseline_PlainLoop)->MinTime(0.2);

// Counts allocations over 1200 frames of each road after 600 warm-up frames. At 0.5 units a frame
// the warm-up covers 300 units, enough for segments and items to be recycling already.
void ReportSteadyState() {
    Setup& s = S();
    s.Use(true);
    for (int i = 0; i < 600; ++i) s.LogicFrame();
    constexpr int kFrames = 1200;
    size_t allocations = 0;
    const float x0 = s.logic.runner->GetPosition().x;
    for (int i = 0; i < kFrames; ++i) {
        const size_t before = sprout_bench::AllocationCount();
        s.LogicFrame();
        allocations += sprout_bench::AllocationCount() - before;
    }
    // An unbroken road gives 26.0 here after sorting; a segment left behind or put too far ahead
    // would show as a wider step. This vector's own allocations fall outside the counted frames.
    float gap = 0;
    std::vector<float> xs;
    for (Transform* t : s.logic.segments) xs.push_back(t->GetPosition().x);
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); ++i) gap = std::max(gap, xs[i] - xs[i - 1]);
    s.Use(false);
    for (int i = 0; i < 600; ++i) s.PlainFrame();
    size_t plainAllocations = 0;
    for (int i = 0; i < kFrames; ++i) {
        const size_t before = sprout_bench::AllocationCount();
        s.PlainFrame();
        plainAllocations += sprout_bench::AllocationCount() - before;
    }
    std::printf("the same world ticking the plain loop instead (its own frame work): %.3f\n", static_cast<double>(plainAllocations) / kFrames);
    // The logic runner has stood still since Use(false), so the difference is still the distance
    // of its 1200 counted frames, about 600 units.
    std::printf("road: ran %.0f units, widest step between segments %.1f; C++ allocations per frame: %.3f\n",
                s.logic.runner->GetPosition().x - x0, gap, static_cast<double>(allocations) / kFrames);
}

}  // namespace

// The report goes first, so Setup is built and both roads are warmed up before any timing starts.
int main(int argc, char** argv) {
    ReportSteadyState();
    return sprout_bench::RunAndReport(argc, argv, {{"road_200_segments_500_items", "BM_RoadFrame", "BM_Baseline_PlainLoop", 2.0}});
}
