// Following and chasing movers: the eye step, the chaser's attach, the glide, the aiming arrow's
// limits, the position follower's freezes and ranges, the distance keeper.
#include <cmath>

#include "minigames/ChaseBhv.h"
#include "minigames/EyeStep.h"
#include "minigames/FollowArrows.h"
#include "minigames/FollowNode.h"
#include "minigames/FollowingBhv.h"
#include "minigames/FollowingFish.h"
#include "minigames/MoveFollowObj.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class MoversTest : public MinigameWorld {};

// The eye moves within DistanceMax: a target at the screen's right edge gives the whole 0.1 to
// the right; a target on the eye's own screen point leaves it in place.
TEST_F(MoversTest, EyeStepLimits) {
    struct Case {
        Vector2 d;
        Vector3 offset;
    } cases[] = {{{200, 0}, {0.1f, 0, 0}}, {{0, 0}, {0, 0, 0}}, {{-100, 0}, {-0.05f, 0, 0}}, {{0, 100}, {0, 0.1f, 0}}};
    for (auto& c : cases) {
        Vector3 o = EyeStep::Offset(c.d, 0.1f, 1, 400, 200);
        EXPECT_NEAR(o.x, c.offset.x, 1e-5f);
        EXPECT_NEAR(o.y, c.offset.y, 1e-5f);
    }
    auto* eye = Make<FollowingBhv>("Eye");
    Frames(1);
    Node* target = Node::Create("Target");
    target->GetTransform()->SetPosition({10, 0, 0});  // the screen's right edge (x 400)
    eye->SetTargetObj(target->GetTransform());
    Frames(1);
    EXPECT_NEAR(Pos(eye).x, 0.1f, 1e-4f);
    target->GetTransform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(Pos(eye).x, 0, 1e-4f);
}

// A chaser 10 units from its target with Speed 2 attaches once within 0.2 and then moves with it.
TEST_F(MoversTest, ChaserAttachesAndRidesAlong) {
    auto* chaser = Make<ChaseBhv>("Chaser");
    Node* target = Node::Create("Target");
    target->GetTransform()->SetPosition({10, 0, 0});
    chaser->SetTarget(target->GetTransform());
    RunUntil(6.0);
    EXPECT_EQ(chaser->GetNode()->GetTransform()->GetParent(), target->GetTransform());
    EXPECT_LT(Vector3::Distance(Pos(chaser), target->GetTransform()->GetPosition()), 0.2f);
    target->GetTransform()->SetPosition({12, 1, 0});
    EXPECT_LT(Vector3::Distance(Pos(chaser), Vector3(12, 1, 0)), 0.2f);
}

// The glide from 3 units away starts at 5 units per second and ends exactly on its target.
TEST_F(MoversTest, GlideEndsOnTarget) {
    auto* g = Make<FollowNode>("Glider");
    g->SetTarget({3, 0, 0});
    EXPECT_FLOAT_EQ(g->m_speed, 5);
    RunUntil(2);
    EXPECT_TRUE(g->IsReached);
    EXPECT_EQ(Pos(g).x, 3);
    EXPECT_EQ(Pos(g).y, 0);
}

// The aiming arrow pointed straight up from its pivot reports 26, down-left -6, once per release.
TEST_F(MoversTest, AimingArrowLimits) {
    auto* a = Make<FollowArrows>("Arrow");
    a->IsActive = true;
    std::vector<double> angles;
    a->SetMouseUpAction(ActionEx([&](Value v) { angles.push_back(v.AsNumber()); }), false);
    Frames(1);
    for (Vector2 p : {Vector2{31, 190}, Vector2{5, 60}}) {
        Input::InjectMouseButton(0, true, p);
        Frames(2);
        Input::InjectMouseButton(0, false, p);
        Frames(1);
    }
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_DOUBLE_EQ(angles[0], 26);
    EXPECT_DOUBLE_EQ(angles[1], -6);
}

// The position follower keeps a frozen axis and never leaves a range.
TEST_F(MoversTest, FollowerFreezesAndRanges) {
    auto* f = Make<MoveFollowObj>("Follower", {0, 2, 0});
    Node* target = Node::Create("Target");
    f->FollowTarget = target->GetTransform();
    f->FreezeY = true;
    f->useXRange = true;
    f->xMin = 0;
    f->xMax = 5;
    f->offset = {1, 0, 0};
    f->StartFollow();
    for (Vector3 p : {Vector3{3, 9, 0}, Vector3{20, -4, 0}, Vector3{-8, 1, 0}}) {
        target->GetTransform()->SetPosition(p);
        Frames(1);
        EXPECT_EQ(Pos(f).y, 2);
        EXPECT_GE(Pos(f).x, 0);
        EXPECT_LE(Pos(f).x, 5);
    }
    target->GetTransform()->SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Pos(f).x, 3);
    f->StopFollow();
    target->GetTransform()->SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Pos(f).x, 3);
}

// The distance keeper stays DisFromFont from the leader; on the leader itself it stays put.
TEST_F(MoversTest, DistanceKeeper) {
    Node* leader = Node::Create("Leader");
    auto* fish = Make<FollowingFish>("Fish", {3, 4, 0});
    fish->Font = leader->GetTransform();
    Frames(1);
    EXPECT_NEAR(Pos(fish).x, 6, 1e-4f);
    EXPECT_NEAR(Pos(fish).y, 8, 1e-4f);
    fish->GetNode()->GetTransform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Pos(fish).x, 0);
    EXPECT_FALSE(std::isnan(Pos(fish).y));
}

}  // namespace
}  // namespace minigames_test
