// Maze movement: the neighbour choice, walking by the held finger, the trail of a follower chain.
#include "minigames/MazeMove.h"
#include "minigames/MazeWayPoint.h"
#include "minigames/QueueMove.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class MazeTest : public MinigameWorld {};

// Vertical first when |x| <= |y| and that neighbour exists, else horizontal, else none.
TEST_F(MazeTest, NeighbourChoice) {
    auto* c = Make<MazeWayPoint>("C");
    auto* up = Make<MazeWayPoint>("Up", {0, 2, 0});
    auto* right = Make<MazeWayPoint>("Right", {2, 0, 0});
    c->upPoint = up;
    c->rightPoint = right;
    struct Case {
        float x, y;
        MazeWayPoint* want;
    } cases[] = {{-1, 2, up}, {-2, 1, nullptr}, {2, 1, right}, {1, -2, right}, {0, -1, nullptr}, {1, 1, up}};
    for (auto& k : cases) EXPECT_EQ(c->GetPoint(k.x, k.y), k.want) << k.x << "," << k.y;
    c->ClearRelations();
    EXPECT_EQ(c->GetPoint(0, 1), nullptr);
}

// Holding the finger toward a neighbour walks there and marks it; a finger within 0.3 of the
// current way point chooses nothing; releasing stops where it is.
TEST_F(MazeTest, WalkWhileHeld) {
    auto* a = Make<MazeWayPoint>("A");
    auto* b = Make<MazeWayPoint>("B", {4, 0, 0});
    a->rightPoint = b;
    b->leftPoint = a;
    auto* kid = Make<MazeMove>("Kid");
    kid->curPoint = a;
    kid->speed = 2;
    std::vector<std::string> reached;
    kid->StopMoveAction(ActionEx([&](Value v) { reached.push_back(v.As<Component>()->GetNode()->GetName()); }));
    Frames(1);
    Input::InjectMouseButton(0, true, Screen(0.2f, 0.1f));  // within 0.3: nothing
    Frames(10);
    EXPECT_EQ(Pos(kid).x, 0);
    Input::InjectMouseMove(Screen(6, 0));
    Frames(30);  // half a second at 2 units per second
    EXPECT_NEAR(Pos(kid).x, 1.0f, 0.05f);
    Input::InjectMouseButton(0, false, Screen(6, 0));
    Frames(10);
    EXPECT_NEAR(Pos(kid).x, 1.0f, 0.05f);  // stays between way points
    Input::InjectMouseButton(0, true, Screen(6, 0));
    RunUntil(Time::time() + 2.0);
    EXPECT_EQ(reached, std::vector<std::string>{"B"});
    EXPECT_EQ(kid->curPoint.Get(), b);
}

// With three followers the trail keeps five points and the followers head for the second,
// third and fourth oldest; two points closer than 0.02 count as one.
TEST_F(MazeTest, FollowerChainTrail) {
    auto* head = Make<QueueMove>("Head");
    std::vector<QueueMove*> ducks;
    for (int i = 0; i < 3; ++i) {
        ducks.push_back(Make<QueueMove>("Duck" + std::to_string(i)));
        head->AddChild(ducks.back()->GetNode());
        EXPECT_FALSE(ducks.back()->IsHead);
    }
    for (int i = 0; i < 8; ++i) head->PushWayPoint({static_cast<float>(i), 0, 0});
    head->PushWayPoint({7.01f, 0, 0});
    ASSERT_EQ(head->Wps.size(), 5u);
    EXPECT_EQ(head->Wps.front().x, 3);
    EXPECT_EQ(head->Wps.back().x, 7);
    EXPECT_EQ(ducks[0]->Target.x, 4);
    EXPECT_EQ(ducks[1]->Target.x, 5);
    EXPECT_EQ(ducks[2]->Target.x, 6);
    int arrived = 0;
    ducks[2]->Speed = 10;
    ducks[2]->SetEndMoveFun(ActionEx([&](Value) { ++arrived; }));
    RunUntil(Time::time() + 1.0);
    EXPECT_EQ(Pos(ducks[2]).x, 6);
    EXPECT_GT(arrived, 1);  // again on every frame while it waits
}

}  // namespace
}  // namespace minigames_test
