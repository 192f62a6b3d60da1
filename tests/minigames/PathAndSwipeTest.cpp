// The spline path mover through the facade, the pointer mover, and swipe check points.
#include "minigames/CheckPoints.h"
#include "minigames/PathRunning.h"
#include "minigames/RollMoveCtrol.h"
#include "minigames/SplineMove.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class PathAndSwipeTest : public MinigameWorld {
protected:
    PathRunning* Runner() {
        Node* root = Node::Create("Runner");
        Node* path = Node::Create("Path", root->GetTransform());
        for (int i = 0; i < 3; ++i) Node::Create("W" + std::to_string(i), path->GetTransform())->GetTransform()->SetPosition({4.0f * i, 0, 0});
        return root->AddComponent<PathRunning>();
    }
};

// A mover on a straight path goes at its speed, reports each way point once, pauses for a time
// and changes speed; SplineStartMove with speed 0 holds it at the start.
TEST_F(PathAndSwipeTest, PathMoverSpeedPauseAndEvents) {
    PathRunning* r = Runner();
    Node* car = Node::Create("Car");
    std::vector<int64_t> passed;
    r->SetMoveTarget(car->GetTransform(), 4, ActionEx([&](Value v) { passed.push_back(v.AsInt()); }));
    const double t0 = Time::time();
    RunUntil(t0 + 1.0);
    EXPECT_NEAR(car->GetTransform()->GetPosition().x, 4, 0.2f);
    EXPECT_EQ(PathRunning::SplineChangeSpeed(car->GetTransform(), 8), 4);
    PathRunning::SplinePause(car->GetTransform(), 0.5f);
    const float at = car->GetTransform()->GetPosition().x;
    RunUntil(t0 + 1.4);
    EXPECT_EQ(car->GetTransform()->GetPosition().x, at);
    RunUntil(t0 + 3.0);
    EXPECT_NEAR(car->GetTransform()->GetPosition().x, 8, 1e-3f);
    EXPECT_EQ(passed, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(PathRunning::SplineChangeSpeed(nullptr, 3), 0);

    Run("car = nil");
    Env().Set("car", Value(static_cast<Object*>(car->GetTransform())));
    Run("LuaCall.SplineStartMove(car, 0)");
    RunUntil(Time::time() + 0.5);
    EXPECT_EQ(car->GetTransform()->GetPosition().x, 0);
    EXPECT_EQ(Run("return LuaCall.SplineChangeSpeed(car, 2)").AsNumber(), 0);
}

// Without a "Path" child: the error line and nothing else.
TEST_F(PathAndSwipeTest, MissingPathIsAnError) {
    auto* r = Node::Create("Lonely")->AddComponent<PathRunning>();
    r->SetMoveTarget(Node::Create("Car")->GetTransform(), 1, {});
    bool logged = false;
    for (auto& e : Errors()) logged |= e == "Path Not Found!!!";
    EXPECT_TRUE(logged);
}

// The default control direction moves only vertically toward the finger and stops near it.
TEST_F(PathAndSwipeTest, PointerMoverFollowsVertically) {
    auto* m = Make<RollMoveCtrol>("Mover");
    Input::InjectMouseButton(0, true, Screen(3, 3));
    Frames(10);
    EXPECT_EQ(Pos(m).x, 0);
    EXPECT_GT(Pos(m).y, 0);
    Input::InjectMouseMove(Screen(0, 3));
    Frames(1);
    Input::InjectMouseButton(0, false, Screen(0, 3));
    RunUntil(Time::time() + 3);
    EXPECT_EQ(Pos(m).x, 0);
    EXPECT_NEAR(Pos(m).y, 3, 0.2f);
    EXPECT_EQ(m->TargetPos.y, 0);  // cleared on arrival
}

// Three check points: a swipe over two removes two, the third one's swipe calls back once, a
// one-frame touch after a pause removes nothing, and the given list stays whole.
TEST_F(PathAndSwipeTest, SwipeCheckPoints) {
    auto* c = Make<CheckPoints>("Checker");
    std::vector<Ref<Transform>> pts;
    for (Vector3 p : {Vector3{-6, 0, 0}, Vector3{-3, 0, 0}, Vector3{6, 3, 0}})
        pts.emplace_back(Node::Create("P")->GetTransform()), pts.back()->SetPosition(p);
    int done = 0;
    c->StartCheckList(CheckPoints::Callback([&] { ++done; }), &pts);
    auto swipe = [&](Vector2 from, Vector2 to) {
        Input::InjectMouseButton(0, true, Screen(from.x, from.y));
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Input::InjectMouseMove(Screen(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
            Frames(1);
        }
        Input::InjectMouseButton(0, false, Screen(to.x, to.y));
        Frames(12);
    };
    swipe({-7, 0}, {-2, 0});
    EXPECT_EQ(c->m_checkPoints.size(), 1u);
    EXPECT_EQ(done, 0);
    Input::InjectMouseButton(0, true, Screen(6, 3));  // a single frame: no piece, nothing removed
    Frames(1);
    Input::InjectMouseButton(0, false, Screen(6, 3));
    Frames(12);
    EXPECT_EQ(c->m_checkPoints.size(), 1u);
    swipe({5, 3}, {7, 3});
    EXPECT_EQ(done, 1);
    EXPECT_EQ(c->points.size(), 3u);  // the list given stays whole
}

}  // namespace
}  // namespace minigames_test
