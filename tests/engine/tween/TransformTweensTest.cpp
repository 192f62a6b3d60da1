// Placement tweens: the values they pass through, rotations the short and the long way, look-at
// constraints, paths, jumps and shakes.
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tween_test;

namespace {

class TransformTweensTest : public TweenFixture {};

float ZAngle(const Transform* t) { return t->GetLocalEulerAngles().z; }

TEST_F(TransformTweensTest, WorldAndLocalMovesUnderAMovedParent) {
    Node* parent = MakeNode("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    Node* child = Node::Create("child", parent->GetTransform());
    Transform* t = child->GetTransform();
    TransformTweens::Move(t, {0, 4, 0}, 0.5f);
    RunUntil(1.0);
    EXPECT_EQ(t->GetPosition(), Vector3(0, 4, 0));
    EXPECT_EQ(t->GetLocalPosition(), Vector3(-10, 4, 0));
    TransformTweens::LocalMove(t, {1, 1, 0}, 0.5f);
    RunUntil(2.0);
    EXPECT_EQ(t->GetPosition(), Vector3(11, 1, 0));
}

struct RotateCase {
    const char* name;
    RotateMode mode;
    float to;      // z degrees
    float middle;  // z (0-360) halfway
};

// 270 degrees the short way is a quarter turn backwards; the full way turns three quarters.
TEST_F(TransformTweensTest, RotateShortestAndFullWay) {
    const RotateCase cases[] = {{"shortest", RotateMode::Shortest, 270.f, 315.f},
                                {"full way", RotateMode::FullWay, 270.f, 135.f},
                                {"full way past a turn", RotateMode::FullWay, 720.f, 0.f}};
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeNode()->GetTransform();
        TransformTweens::Rotate(t, Vector3{0, 0, c.to}, 1.f, c.mode, TweenSpace::Local).SetEase(Ease::Linear);
        double start = Time::time();
        RunUntil(start + 0.5);
        float z = ZAngle(t);
        EXPECT_NEAR(std::min(std::fabs(z - c.middle), 360.f - std::fabs(z - c.middle)), 0.f, 0.05f) << z;
        RunUntil(start + 1.5);
        EXPECT_EQ(t->GetLocalRotation(), Quaternion::Euler(0, 0, c.to));
    }
}

// The full way must really pass through the angles between: a 720-degree turn is at 180 after
// a quarter of its time.
TEST_F(TransformTweensTest, FullWayPassesEveryAngle) {
    Transform* t = MakeNode()->GetTransform();
    TransformTweens::Rotate(t, Vector3{0, 0, 720}, 1.f, RotateMode::FullWay, TweenSpace::Local).SetEase(Ease::Linear);
    RunUntil(0.25);
    EXPECT_NEAR(ZAngle(t), 180.f, 0.05f);
}

struct LookCase {
    const char* name;
    AxisConstraint constraint;
    Vector3 forward;  // expected forward axis afterwards
};

TEST_F(TransformTweensTest, LookAtWithAxisConstraints) {
    const LookCase cases[] = {
        {"none", AxisConstraint::None, Vector3(0, 3, 4).Normalized()},
        {"y kept level", AxisConstraint::Y, Vector3(0, 0, 1)},
        {"w means none", AxisConstraint::W, Vector3(0, 3, 4).Normalized()},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeNode()->GetTransform();
        t->SetPosition({1, 0, 0});
        TransformTweens::LookAt(t, {1, 3, 4}, 0.5f, c.constraint);
        double start = Time::time();
        RunUntil(start + 1.0);
        EXPECT_EQ(t->Forward(), c.forward);
    }
}

// A path runs at constant speed along its length and reports each way point once, in order, on
// the frame it is reached.
TEST_F(TransformTweensTest, LinearPathSpeedAndWaypoints) {
    Transform* t = MakeNode()->GetTransform();
    const Vector3 points[] = {{1, 0, 0}, {1, 3, 0}};  // lengths 1 and 3
    std::vector<std::pair<int, double>> reached;
    int completed = 0;
    TransformTweens::Path(t, points, 1.f, PathType::Linear)
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int i) { reached.emplace_back(i, Time::time()); })
        .OnComplete([&] { ++completed; });
    RunUntil(0.5);
    EXPECT_EQ(t->GetPosition(), Vector3(1, 1, 0));
    RunUntil(2.0);
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[0].first, 1);
    EXPECT_NEAR(reached[0].second, 0.25, 1e-9);
    EXPECT_EQ(reached[1].first, 2);
    EXPECT_NEAR(reached[1].second, 1.0, 1e-9);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->GetPosition(), Vector3(1, 3, 0));
}

// A curved path still passes through its way points, and bulges outside the straight segments.
TEST_F(TransformTweensTest, CatmullRomPathPassesThroughItsPoints) {
    Transform* t = MakeNode()->GetTransform();
    const Vector3 points[] = {{1, 1, 0}, {2, 0, 0}};
    std::vector<Vector3> atWaypoint;
    float maxY = 0;
    TransformTweens::Path(t, points, 1.f, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int) { atWaypoint.push_back(t->GetPosition()); })
        .OnUpdate([&] { maxY = std::max(maxY, t->GetPosition().y); });
    RunUntil(2.0);
    EXPECT_EQ(t->GetPosition(), Vector3(2, 0, 0));
    ASSERT_EQ(atWaypoint.size(), 2u);
    EXPECT_NEAR(atWaypoint[0].x, 1.f, 0.05f);
    EXPECT_NEAR(atWaypoint[0].y, 1.f, 0.05f);
    EXPECT_GE(maxY, 1.f - 1e-3f);
}

TEST_F(TransformTweensTest, JumpArcsAndLands) {
    Transform* t = MakeNode()->GetTransform();
    TransformTweens::Jump(t, {4, 0, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    RunUntil(0.25);  // top of the first hop
    EXPECT_EQ(t->GetPosition(), Vector3(1, 2, 0));
    RunUntil(0.5);  // between the hops, on the ground
    EXPECT_EQ(t->GetPosition(), Vector3(2, 0, 0));
    RunUntil(1.5);
    EXPECT_EQ(t->GetPosition(), Vector3(4, 0, 0));
}

// The shake is random but repeatable with the same seed, and ends where it started.
TEST_F(TransformTweensTest, ShakeIsRepeatableAndEndsAtTheStart) {
    auto run = [&](uint64_t seed) {
        TweenManager::Get().SetRandomSeed(seed);
        Transform* t = MakeNode()->GetTransform();
        t->SetLocalEulerAngles({0, 0, 30});
        std::vector<float> angles;
        TransformTweens::ShakeRotation(t, 0.5f, {0, 0, 20}).OnUpdate([&] { angles.push_back(ZAngle(t)); });
        double start = Time::time();
        RunUntil(start + 1.0);
        EXPECT_EQ(t->GetLocalRotation(), Quaternion::Euler(0, 0, 30));
        return angles;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float lo = 360, hi = 0;
    for (float z : a) {
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_LT(lo, 30.f);  // swings to both sides
    EXPECT_GT(hi, 30.f);
    EXPECT_LE(hi, 50.f + 1e-3f);
    EXPECT_GE(lo, 10.f - 1e-3f);
}

TEST_F(TransformTweensTest, SnappingKeepsWholeUnits) {
    Transform* t = MakeNode()->GetTransform();
    TransformTweens::LocalMove(t, {10, -7, 0}, 1.f).SetSnapping(true);
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        Vector3 p = t->GetLocalPosition();
        ASSERT_FLOAT_EQ(p.x, std::round(p.x));
        ASSERT_FLOAT_EQ(p.y, std::round(p.y));
    }
    EXPECT_EQ(t->GetLocalPosition(), Vector3(10, -7, 0));
}

// ScaleX and ScaleY at once must not undo each other.
TEST_F(TransformTweensTest, SingleAxisScalesRunSideBySide) {
    Transform* t = MakeNode()->GetTransform();
    TransformTweens::ScaleX(t, 3.f, 0.5f);
    TransformTweens::ScaleY(t, 0.5f, 1.f);
    RunUntil(1.5);
    EXPECT_EQ(t->GetLocalScale(), Vector3(3, 0.5f, 1));
}

// Kill by node finds the tweens of its placement and components, not those of other nodes.
TEST_F(TransformTweensTest, KillNodeWithAndWithoutCompleting) {
    Node* a = MakeNode("a");
    Node* b = MakeNode("b");
    auto* holder = a->AddComponent<Holder>();
    int completed = 0;
    TransformTweens::Move(a->GetTransform(), {5, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    Tweens::To(holder, &holder->value, 1.f, 1.f).OnComplete([&] { ++completed; });
    TransformTweens::Move(b->GetTransform(), {5, 0, 0}, 1.f);
    RunUntil(0.5);
    EXPECT_EQ(Tweens::KillNode(a, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(a->GetTransform()->GetPosition(), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(holder->value, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(b->GetTransform()));
    EXPECT_EQ(Tweens::Kill(b->GetTransform()), 1);
    EXPECT_FALSE(Tweens::IsTweening(b->GetTransform()));
}

}  // namespace
