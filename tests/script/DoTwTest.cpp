// The facade's timing, movement, scale and rotation operations: fixed durations, eases and
// orders, and what a missing or destroyed node does.
#include <algorithm>

#include "DoTwFixture.h"
#include "engine/core/Transform.h"

namespace dotw_test {
namespace {

// Drives the timing, move, scale, rotation, jump, path and shake operations and compares nodes
// with hand-worked results. A typical test starts an operation, steps the virtual clock past its
// duration and reads the transform, with Record lists showing when and how often callbacks ran.
// The clock keeps running within a test, so RunUntil takes times since the world started, and
// loops over several cases measure from a saved start. Operations that cannot begin are recognised
// by a handle that is not active.
class DoTwTest : public DoTwFixture {};

// LoopCall(0.5, act, 3) calls act at 0.5, 1.0 and 1.5 s; DelayCall once after its time.
TEST_F(DoTwTest, DelayAndLoopCallTimings) {
    // The clock steps by 1/60 s, so 0.5 s is frame 30 and 0.75 s is frame 45. Both fall exactly on
    // a frame, which permits the tight tolerance.
    std::vector<double> loops, delayed;
    DoTw::LoopCall(0.5f, Record(loops), 3);
    DoTw::DelayCall(0.75f, Record(delayed));
    RunUntil(3.0);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_NEAR(loops[0], 0.5, 1e-9);
    EXPECT_NEAR(loops[1], 1.0, 1e-9);
    EXPECT_NEAR(loops[2], 1.5, 1e-9);
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_NEAR(delayed[0], 0.75, 1e-9);
}

TEST_F(DoTwTest, EndlessLoopCallUntilPausedAndKilled) {
    std::vector<double> calls;
    // A count of -1 repeats without end. By 1.0 s the calls have come at 0.25, 0.5, 0.75 and 1.0.
    Tween t = DoTw::LoopCall(0.25f, Record(calls), -1);
    RunUntil(1.0);
    EXPECT_EQ(calls.size(), 4u);
    // With false the tween is merely held and PlayTween can resume it; with true, further down, it
    // is killed for good.
    DoTw::PauseTween(t, false);
    RunUntil(2.0);
    EXPECT_EQ(calls.size(), 4u);
    DoTw::PlayTween(t);
    // The second spent paused is not made up for: half a second after resuming brings two more
    // calls, 4 + 2 = 6.
    RunUntil(2.5);
    EXPECT_EQ(calls.size(), 6u);
    DoTw::PauseTween(t, true);
    EXPECT_FALSE(t.IsActive());
    DoTw::PauseTween(Tween(), true);  // none: nothing
    DoTw::PlayTween(t);               // killed: nothing
    RunUntil(4.0);
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(DoTwTest, DoWithFloatReportsValuesThenEnds) {
    std::vector<double> ends;
    std::vector<float> values;
    DoTw::DoWithFloat(2.f, 4.f, 0.5f, [&](Value v) { values.push_back(static_cast<float>(v.AsNumber())); },
                      Record(ends));
    RunUntil(1.0);
    ASSERT_FALSE(values.empty());
    // One value per frame: 0.5 s * 60 = 30. The start value 2 is not reported, since the first
    // report comes after a step, and the last report is exactly 4.
    EXPECT_EQ(values.size(), 30u);
    EXPECT_FLOAT_EQ(values.back(), 4.f);
    for (float v : values) EXPECT_TRUE(v > 2.f && v <= 4.f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 0.5, 1e-9);
}

// DoScale multiplies the scale it finds: 1 → 1.2 twice leaves 1.44; 0 → 1 pops in from nothing.
TEST_F(DoTwTest, DoScaleCompounds) {
    Node* n = MakeNode();
    n->GetTransform()->SetLocalScale({2, 2, 2});
    DoTw::DoScale(n->GetTransform(), 1.f, 1.2f, 0.3f, {});
    // The first scale has to finish before the second begins, because the second multiplies
    // whatever it finds: 2 * 1.2 = 2.4, then 2.4 * 1.2 = 2.88.
    RunUntil(0.5);
    DoTw::DoScale(n->GetTransform(), 1.f, 1.2f, 0.3f, {});
    RunUntil(1.0);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(2.88f, 2.88f, 2.88f));

    Node* pop = MakeNode("pop");
    std::vector<double> done;
    DoTw::DoScale(pop, 0.f, 1.f, 0.2f, Record(done));
    // The start factor 0 is applied during the call, before a frame runs. The final scale of one
    // shows that the factors use the scale found beforehand, not the zero just written.
    EXPECT_EQ(pop->GetTransform()->GetLocalScale(), Vector3::Zero());
    RunUntil(1.5);
    EXPECT_EQ(pop->GetTransform()->GetLocalScale(), Vector3::One());
    EXPECT_EQ(done.size(), 1u);
    EXPECT_FALSE(DoTw::DoScale(nullptr, 0.f, 1.f, 0.2f, {}).IsActive());
}

// DoKillAll in the middle of DoMoveAttach with adoption puts the node at its destination and
// runs the adoption and the callback at once.
TEST_F(DoTwTest, DoKillAllCompletesAttachAtOnce) {
    Node* item = MakeNode("item");
    Node* dst = MakeNode("dst");
    dst->GetTransform()->SetPosition({4, 2, 0});
    std::vector<double> done;
    DoTw::DoMoveAttach(item, dst, 1.f, true, Record(done), 0);
    RunUntil(0.4);
    // No frame runs between this call and the checks, so position, parent and callback must all be
    // settled inside DoKillAll. The later run to 2.0 s shows that the callback does not come
    // again.
    DoTw::DoKillAll(item->GetTransform());
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(item->GetParent(), dst);
    EXPECT_EQ(item->GetTransform()->GetPosition(), Vector3(4, 2, 0));
    RunUntil(2.0);
    EXPECT_EQ(done.size(), 1u);
}

// The ease number of DoMoveAttach; numbers outside the table fall back to the default ease.
TEST_F(DoTwTest, DoMoveAttachEaseNumbers) {
    struct Case {
        int ease;
        float halfway;  // fraction of the way after half the time
    };
    // Half the time gives 0.5 for a linear ease, 0.5 * 0.5 = 0.25 for a quadratic ease-in, and 1 -
    // 0.25 = 0.75 for the default out-quad. The numbers 0, 36 and -3 all end up at the default.
    const Case cases[] = {{1, 0.5f}, {5, 0.25f}, {0, 0.75f}, {36, 0.75f}, {-3, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ease);
        Node* item = MakeNode("item");
        Node* dst = MakeNode("dst");
        dst->GetTransform()->SetPosition({8, 0, 0});
        DoTw::DoMoveAttach(item, dst, 1.f, false, {}, c.ease);
        // Each case begins later on the same clock, so its times are counted from here.
        double start = Time::time();
        RunUntil(start + 0.5);
        EXPECT_NEAR(item->GetTransform()->GetPosition().x, 8.f * c.halfway, 1e-3f);
        RunUntil(start + 1.5);
        EXPECT_EQ(item->GetParent(), nullptr);
    }
}

// Both UI rectangles with adoption: the item becomes a child, loses its rotation and slides to
// the parent's origin in whole units.
TEST_F(DoTwTest, DoMoveAttachOfRectanglesSnapsIntoTheParent) {
    Node* item = MakeUiNode("item");
    Node* dst = MakeUiNode("dst");
    // Fractional coordinates make the snapping visible: relative to the parent at (5, 5) the item
    // begins at (32.3, -17.6).
    item->GetTransform()->SetPosition({37.3f, -12.6f, 0});
    item->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    dst->GetTransform()->SetPosition({5, 5, 0});
    DoTw::DoMoveAttach(item, dst, 0.5f, true, {}, 1);
    // For two rectangles the adoption happens inside the call, before any movement; the slide then
    // runs in the parent's space.
    EXPECT_EQ(item->GetParent(), dst);
    EXPECT_EQ(item->GetTransform()->GetLocalRotation(), Quaternion::Identity());
    // The slide lasts 0.5 s, or 30 frames, so 40 frames cover it and the rest after it.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        Vector3 p = item->GetTransform()->GetLocalPosition();
        ASSERT_FLOAT_EQ(p.x, std::round(p.x));
    }
    EXPECT_EQ(item->GetTransform()->GetLocalPosition(), Vector3::Zero());
}

TEST_F(DoTwTest, MovesAndTheirCallbacks) {
    Node* parent = MakeNode("parent");
    // The shifted parent tells world from local: DoMove ends at world (3, 0, 0), while local (0,
    // 2, 0) is world (1, 3, 0). DoMoveBy then adds (1, -1, 0) to reach (2, 2, 0).
    parent->GetTransform()->SetPosition({1, 1, 0});
    Node* n = MakeNode("n", parent);
    std::vector<double> a, b, c;
    DoTw::DoMove(n, {3, 0, 0}, 0.5f, Record(a));
    RunUntil(1.0);
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(3, 0, 0));
    DoTw::DoLocalMove(n, {0, 2, 0}, 0.5f, Record(b));
    RunUntil(2.0);
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(1, 3, 0));
    DoTw::DoMoveBy(n, {1, -1, 0}, 0.5f, Record(c));
    RunUntil(3.0);
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(2, 2, 0));
    EXPECT_EQ(a.size() + b.size() + c.size(), 3u);
    EXPECT_NEAR(a[0], 0.5, 1e-9);
}

TEST_F(DoTwTest, RectMovesAndTheMissingRectangle) {
    Node* ui = MakeUiNode("ui");
    auto* rt = static_cast<RectTransform*>(ui->GetTransform());
    rt->SetAnchoredPosition({10, 10});
    // On a rectangle the step is added to the anchored position, (10, 10) + (5, -5) = (15, 5), and
    // the z of 99 has no effect there.
    DoTw::DoMoveBy(ui, {5, -5, 99}, 0.5f, {});
    RunUntil(1.0);
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(15, 5));
    DoTw::DoRectMove(ui, {-20, 40}, 0.5f, {});
    RunUntil(2.0);
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(-20, 40));

    std::vector<double> done;
    // A node without a rectangle is refused with an error line, and its callback is not run
    // either, so code waiting for completion gets nothing.
    EXPECT_FALSE(DoTw::DoRectMove(MakeNode("plain"), {1, 1}, 0.5f, Record(done)).IsActive());
    // The error line is the bare quoted text, not a framework line.
    auto errors = log->Texts(LogLevel::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "目标物体为空"), errors.end());
    RunUntil(3.0);
    EXPECT_TRUE(done.empty());
}

TEST_F(DoTwTest, MoveCloneTakesScaleRotationAndPosition) {
    Node* n = MakeNode("n");
    Node* model = MakeNode("model");
    model->GetTransform()->SetPosition({1, 2, 3});
    model->GetTransform()->SetEulerAngles({0, 0, 90});
    model->GetTransform()->SetLocalScale({2, 3, 1});
    std::vector<double> done;
    // Position, rotation and scale move together towards the model's values, but completion is
    // reported once for the three.
    DoTw::DoMoveClone(n, model, 0.5f, Record(done));
    RunUntil(1.0);
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(n->GetTransform()->GetRotation(), model->GetTransform()->GetRotation());
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(2, 3, 1));
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(DoTwTest, TweenForwardCallsBackWithTargetAndNode) {
    Node* n = MakeNode("n");
    Value seenTarget, seenNode;
    int calls = 0;
    // The end point is the direction times the distance: (0, 1, 0) * 3 = (0, 3, 0). The callback
    // gets the value passed in last and the moved node, which arrives as its transform. The lambda
    // refers to locals, so the tween has to end before the test returns.
    DoTw::TweenForward(
        n, {0, 1, 0}, 3.f, 0.5f,
        [&](Value target, Value node) {
            seenTarget = target;
            seenNode = node;
            ++calls;
        },
        Value("the target"));
    RunUntil(1.0);
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenTarget.AsString(), "the target");
    EXPECT_EQ(seenNode.AsObject(), n->GetTransform());
}

TEST_F(DoTwTest, JumpsLandOnTheirTargetAndAdopt) {
    struct Case {
        const char* name;
        bool second;
    };
    // Both jump operations must meet the same expectations; the flag picks which one is called.
    for (Case c : {Case{"arc", false}, Case{"jump", true}}) {
        SCOPED_TRACE(c.name);
        Node* item = MakeNode("item");
        Node* dst = MakeNode("dst");
        dst->GetTransform()->SetPosition({4, 0, 0});
        std::vector<double> done;
        float top = 0;
        if (c.second)
            DoTw::DoJumpAttach2(item, dst, 2.f, 1.f, true, Record(done));
        else
            DoTw::DoJumpAttach(item, dst, 2.f, 1.f, true, Record(done));
        double start = Time::time();
        while (Time::time() < start + 1.5) {
            Frames(1);
            // Start and target both lie at y = 0, so height seen here comes from the jump. The
            // peak is sampled once per frame, hence a bound of 1.5 for a jump of height 2.
            top = std::max(top, item->GetTransform()->GetPosition().y);
        }
        EXPECT_GT(top, 1.5f);
        EXPECT_EQ(item->GetParent(), dst);
        EXPECT_EQ(item->GetTransform()->GetPosition(), Vector3(4, 0, 0));
        EXPECT_EQ(done.size(), 1u);
    }
}

// With turning on, the node faces each next point as it reaches the one before, and turns back
// to no rotation at the end.
TEST_F(DoTwTest, LocalPathTurnsAlongItsPoints) {
    Node* n = MakeNode("n");
    // The first leg runs along x, which is 0 degrees, and the second straight up, which is 90.
    const std::vector<Vector3> path = {{2, 0, 0}, {2, 2, 0}};
    std::vector<double> done;
    DoTw::DoLocalPath(n, path, 2.f, true, Record(done), 0);
    RunUntil(0.5);
    EXPECT_NEAR(n->GetTransform()->GetLocalEulerAngles().z, 0.f, 0.1f);
    RunUntil(1.5);  // past the first point, heading up
    EXPECT_NEAR(n->GetTransform()->GetLocalEulerAngles().z, 90.f, 0.1f);
    RunUntil(3.0);
    EXPECT_EQ(n->GetTransform()->GetLocalPosition(), Vector3(2, 2, 0));
    EXPECT_EQ(n->GetTransform()->GetRotation(), Quaternion::Identity());
    EXPECT_EQ(done.size(), 1u);
}

// DoBreath: each pulse grows to × scale in 0.2 s and comes back in 0.3 s.
TEST_F(DoTwTest, BreathPulses) {
    Node* n = MakeNode("n");
    n->GetTransform()->SetLocalScale({2, 2, 2});
    // Two pulses of 0.5 s each: the peaks of 2 * 1.5 = 3 come at 0.2 and 0.7 s, and the scale is
    // back at 2 at 0.5 and 1.0 s.
    DoTw::DoBreath(n, 2, 1.5f);
    RunUntil(0.2);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(3, 3, 3));
    RunUntil(0.5);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(2, 2, 2));
    RunUntil(0.7);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(3, 3, 3));
    RunUntil(2.0);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    // Zero pulses start nothing.
    EXPECT_FALSE(DoTw::DoBreath(n, 0, 1.5f).IsActive());
}

TEST_F(DoTwTest, RotationsShortestFullWayAndTowardsATarget) {
    Node* a = MakeNode("a");
    Node* b = MakeNode("b");
    Node* c = MakeNode("c");
    Node* d = MakeNode("d");
    Node* dest = MakeNode("dest");
    dest->GetTransform()->SetPosition({-3, 0, 0});
    // The short way to 270 degrees is -90. Three quarters of that is -67.5, which reads as 360 -
    // 67.5 = 292.5.
    DoTw::DoRotateZ(a, 270.f, 1.f);
    // RotateCircle keeps full turns: 540 * 0.75 = 405 reads as 45, and the end at 540 is the same
    // rotation as 180.
    DoTw::RotateCircle(b, {0, 0, 540}, 1.f);
    DoTw::RotateToVec(c, {0, 0, 270}, 1.f);
    DoTw::RotateTo(d, dest, 0.5f, {0, 1, 0});  // its up axis turns towards dest
    RunUntil(0.5);  // the default ease (out-quad) is three quarters of the way here
    EXPECT_NEAR(a->GetTransform()->GetEulerAngles().z, 292.5f, 0.5f);       // the short way: backwards
    EXPECT_NEAR(b->GetTransform()->GetLocalEulerAngles().z, 45.f, 0.5f);    // 405 of 540 degrees
    RunUntil(1.5);
    EXPECT_EQ(a->GetTransform()->GetRotation(), Quaternion::Euler(0, 0, 270));
    EXPECT_EQ(b->GetTransform()->GetLocalRotation(), Quaternion::Euler(0, 0, 180));
    EXPECT_EQ(c->GetTransform()->GetLocalRotation(), Quaternion::Euler(0, 0, 270));
    EXPECT_EQ(d->GetTransform()->Up(), Vector3(-1, 0, 0));
}

TEST_F(DoTwTest, LookAtAxisNumbers) {
    Node* n = MakeNode("n");
    // The target is as far up as it is forward. Dropping y leaves plain forward, (0, 0, 1), while
    // the unconstrained node below tilts halfway up.
    DoTw::DoLookAt(n, {0, 5, 5}, 0.5f, 4, {});  // 4: y ignored, stays level
    RunUntil(1.0);
    EXPECT_EQ(n->GetTransform()->Forward(), Vector3(0, 0, 1));
    Node* m = MakeNode("m");
    DoTw::DoLookAt(m, {0, 5, 5}, 0.5f, 3, {0, 1, 0});  // not a constraint number: none
    RunUntil(2.0);
    EXPECT_EQ(m->GetTransform()->Forward(), Vector3(0, 1, 1).Normalized());
}

// A shake with the same seed is the same shake; it ends where it began.
TEST_F(DoTwTest, ShakeIsRepeatable) {
    // Seeds the shared random source, shakes a new node and returns its z angle frame by frame.
    // The window of 0.6 s outlasts the 0.5 s shake, so the node must be back at no rotation before
    // the samples are returned.
    auto shake = [&](uint64_t seed) {
        TweenManager::Get().SetRandomSeed(seed);
        Node* n = MakeNode("n");
        std::vector<float> zs;
        DoTw::DoShake(n, 0.5f, 15.f);
        double start = Time::time();
        while (Time::time() < start + 0.6) {
            Frames(1);
            zs.push_back(n->GetTransform()->GetLocalEulerAngles().z);
        }
        EXPECT_EQ(n->GetTransform()->GetLocalRotation(), Quaternion::Identity());
        return zs;
    };
    // The samples are compared exactly, so the seed must be set again before each shake; otherwise
    // the second would continue the random sequence of the first.
    EXPECT_EQ(shake(5), shake(5));
    EXPECT_FALSE(DoTw::DoShake(nullptr, 0.5f, 15.f).IsActive());
}

// A node destroyed in the middle of a move drops the move without calling back.
TEST_F(DoTwTest, DestroyedNodeDropsItsTweensWithoutCallbacks) {
    Node* n = MakeNode("n");
    std::vector<double> done;
    DoTw::DoMove(n, {5, 0, 0}, 1.f, Record(done));
    // Two tweens share the node and one list, so an empty list at the end covers both callbacks.
    DoTw::DoScale(n, 1.f, 2.f, 1.f, Record(done));
    RunUntil(0.5);
    Object::Destroy(n);
    RunUntil(2.0);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

// Missing nodes: every operation does nothing, and none crashes.
TEST_F(DoTwTest, MissingNodesDoNothing) {
    std::vector<double> done;
    // One recorder serves the calls below, so a single stray completion from any of them would
    // show in the list.
    ActionEx act = Record(done);
    EXPECT_FALSE(DoTw::DoMove(nullptr, {1, 1, 1}, 0.1f, act).IsActive());
    EXPECT_FALSE(DoTw::DoLocalMove(nullptr, {1, 1, 1}, 0.1f, act).IsActive());
    EXPECT_FALSE(DoTw::DoMoveBy(nullptr, {1, 1, 1}, 0.1f, act).IsActive());
    EXPECT_FALSE(DoTw::DoMoveClone(nullptr, nullptr, 0.1f, act).IsActive());
    // Here the item exists and the destination is missing; other calls lack the moving node
    // itself. One missing side is enough to refuse.
    EXPECT_FALSE(DoTw::DoMoveAttach(MakeNode(), nullptr, 0.1f, true, act, 1).IsActive());
    EXPECT_FALSE(DoTw::DoJumpAttach(nullptr, MakeNode(), 1.f, 0.1f, true, act).IsActive());
    EXPECT_FALSE(DoTw::DoPath(nullptr, {{1, 1, 1}}, 0.1f, 1, act).IsActive());
    EXPECT_FALSE(DoTw::DoLocalPath(nullptr, {{1, 1, 1}}, 0.1f, true, act, 0).IsActive());
    EXPECT_FALSE(DoTw::RotateTo(MakeNode(), nullptr, 0.1f, {0, 1, 0}).IsActive());
    EXPECT_FALSE(DoTw::DoLookAt(nullptr, {1, 1, 1}, 0.1f, 0, {}).IsActive());
    DoTw::DoKillAll(nullptr);
    // Runs well past the 0.1 s durations, so a late callback would have had time to arrive.
    RunUntil(1.0);
    EXPECT_TRUE(done.empty());
}

}  // namespace
}  // namespace dotw_test
