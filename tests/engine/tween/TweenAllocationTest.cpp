// Running tweens must not allocate once warm: no per-frame garbage on the hot path.
// Replacing the global allocation functions confuses GCC's matching of new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

#include "TweenFixture.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace tween_test;

namespace {

class TweenAllocationTest : public TweenFixture {};

TEST_F(TweenAllocationTest, SteadyStateFramesDoNotAllocate) {
    Node* n = MakeNode();
    auto* h = n->AddComponent<Holder>();
    std::vector<Transform*> nodes;
    for (int i = 0; i < 50; ++i) nodes.push_back(Node::Create("m")->GetTransform());
    int steps = 0;
    // Kinds that run straight, with callbacks, in sequences, and tweens that finish and recycle.
    for (int i = 0; i < 50; ++i) {
        TransformTweens::Move(nodes[static_cast<size_t>(i)], {1, 2, 3}, 100.f);
        Tweens::Delay(0.1f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    }
    Tweens::To(h, &h->value, 1.f, 100.f).OnUpdate([&] { ++steps; });
    const Vector3 path[] = {{1, 0, 0}, {2, 2, 0}};
    TransformTweens::Path(n->GetTransform(), path, 100.f, PathType::CatmullRom);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Delay(0.2f)).AppendCallback([&] { ++steps; }).SetLoops(-1);
    Frames(30);  // warm up
    g_allocations = 0;
    g_counting = true;
    Frames(120);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(steps, 100);
}

}  // namespace
