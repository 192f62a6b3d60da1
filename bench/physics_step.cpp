// 500 dynamic 2D bodies piling up in a box, stepped 600 times at 0.02 s: our layer (nodes,
// components, placement sync, contact bookkeeping, the whole frame) against Box2D alone with
// the same bodies. Prints "physics_step ratio: X (target <= 1.2)".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Both benchmarks build their scene from these three values, so changing one changes both sides of
// the ratio alike.
constexpr int kBodies = 500;
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;

struct BodySpec {
    float x, y;
    bool circle;
};

// The fixed seed gives the same positions on each call, so the two benchmarks start from the same
// pile.
std::vector<BodySpec> Specs() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    std::vector<BodySpec> out;
    for (int i = 0; i < kBodies; ++i) {
        // Fills rows of 25: body 0 sits near x -9, y 1, and body 499 (column 24, row 19) near x 9,
        // y 15.25. Bodies are 0.5 wide and 0.75 apart, so even with 0.05 of jitter on both sides
        // at least 0.15 stays free between neighbours.
        int col = i % 25, row = i / 25;
        out.push_back({-9.f + col * 0.75f + jitter(rng), 1.f + row * 0.75f, i % 2 == 0});
    }
    return out;
}

// Static walls: floor and two sides, as boxes (centre, half extents).
const float kWalls[3][4] = {{0, -0.5f, 12, 0.5f}, {-11, 10, 0.5f, 10}, {11, 10, 0.5f, 10}};

void BM_Box2DAlone(benchmark::State& state) {
    auto specs = Specs();
    for (auto _ : state) {
        state.PauseTiming();
        b2World world(b2Vec2(0, -9.81f));
        for (auto& w : kWalls) {
            b2BodyDef def;
            def.position.Set(w[0], w[1]);
            b2PolygonShape box;
            // CreateFixture copies the shape, so the box may live on the stack and go out of scope
            // after each wall.
            box.SetAsBox(w[2], w[3]);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (auto& s : specs) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.25f;
            b2PolygonShape box;
            box.SetAsBox(0.25f, 0.25f);
            b2FixtureDef fd;
            fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : &box;
            // Mass is density times area: the circle covers about 0.196, hence a density near
            // 5.09, and the 0.5 by 0.5 box covers 0.25, hence 4.
            fd.density = s.circle ? 1.f / (b2_pi * 0.25f * 0.25f) : 4.f;  // mass 1, as our default
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world.Step(kStep, 8, 3);
        benchmark::DoNotOptimize(world.GetBodyCount());
    }
}

void BM_OurLayer(benchmark::State& state) {
    using namespace engine;
    auto specs = Specs();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from an empty world, because a pile that had already settled would
        // cost a different amount to step.
        World::Reset();
        RegisterCoreTypes(TypeRegistry::Get());
        RegisterPhysicsTypes(TypeRegistry::Get());
        World::Get().SetClock(std::make_unique<VirtualClock>(kStep));
        InstallPhysics(World::Get());
        for (auto& w : kWalls) {
            Node* n = Node::Create("wall");
            n->GetTransform()->SetPosition({w[0], w[1], 0});
            // The table holds half extents and SetSize takes the full size, so the floor's 12 and
            // 0.5 become 24 by 1.
            n->AddComponent<BoxCollider2D>()->SetSize({w[2] * 2, w[3] * 2});
        }
        for (auto& s : specs) {
            Node* n = Node::Create("body");
            n->GetTransform()->SetPosition({s.x, s.y, 0});
            n->AddComponent<Rigidbody2D>();
            if (s.circle) n->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
            else n->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        }
        // Called while timing is paused, so its work is not charged to the first measured frame.
        World::Get().FlushStarts();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) World::Get().Frame();
        state.PauseTiming();
        World::Reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Box2DAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the usual console table and also keeps the time of each run by name, so main can work out
// the ratio afterwards.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The value is per iteration and in the benchmark's own unit, here milliseconds. A second
        // run with the same name overwrites the first.
        for (auto& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double raw = 0, ours = 0;
    for (auto& [name, t] : reporter.seconds) {
        // Matched by prefix, because the library appends text such as "/iterations:3" to the name.
        if (name.find("BM_Box2DAlone") == 0) raw = t;
        if (name.find("BM_OurLayer") == 0) ours = t;
    }
    // A filter on the command line can leave out one of the two; its time then stays 0 and no
    // ratio is printed.
    if (raw > 0 && ours > 0) {
        // One iteration covers all 600 steps, so 1200 ms per iteration prints as 2.000 ms per
        // step.
        std::printf("physics_step: %.3f ms per step (Box2D alone %.3f ms)\n", ours / kSteps, raw / kSteps);
        std::printf("physics_step ratio: %.3f (target <= 1.2)\n", ours / raw);
    }
    benchmark::Shutdown();
    return 0;
}
