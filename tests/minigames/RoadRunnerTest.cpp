// The road runner: lane taps and their "GravityMove" events, lane stops and the road's edges,
// segment recycling through the markers, cheese items, the finish, the endless ground tiles and
// the finger-side and tilt steering.
#include "MinigameWorld.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/collision3d/BoxCollider.h"
#include "minigames/CharacterMove.h"
#include "minigames/GravityCenterMove.h"
#include "minigames/RoadCreator.h"
#include "minigames/RoadLoop.h"

namespace minigames_test {
namespace {

class RoadRunnerTest : public MinigameWorld {
protected:
    CharacterMove* Runner(Vector3 at) {
        Node* n = Node::Create("Runner");
        n->GetTransform()->SetPosition(at);
        auto* cm = n->AddComponent<CharacterMove>();
        cm->localCamera = camera;
        cm->isMove = true;
        cm->dirX = 0;
        return cm;
    }
    // `count` segments 26 apart from x 0, each with a "RoadPos" marker trigger in its middle.
    RoadLoop* Road(int count) {
        Node* root = Node::Create("Road");
        auto* road = root->AddComponent<RoadLoop>();
        for (int i = 0; i < count; ++i) {
            Node* seg = Node::Create("Seg" + std::to_string(i), root->GetTransform());
            seg->GetTransform()->SetPosition({26.f * i, 0, 0});
            Node* marker = Node::Create("Pos" + std::to_string(i), seg->GetTransform());
            marker->SetTag("RoadPos");
            marker->GetTransform()->SetLocalPosition({13, 0, 0});
            auto* box = marker->AddComponent<BoxCollider>();
            box->SetSize({1, 20, 20});
            box->SetIsTrigger(true);
            road->roadList.emplace_back(seg->GetTransform());
            road->arrivePosList.emplace_back(marker->GetTransform());
        }
        return road;
    }
    std::vector<float> SegmentXs(RoadLoop* road) {
        std::vector<float> xs;
        for (auto& s : road->roadList) xs.push_back(s->GetPosition().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

// The first tap at world y 2 asks for the top lane and the character climbs until it is above
// 3; a second tap 0.2 s later is ignored.
TEST_F(RoadRunnerTest, TapsPickLanesAndAreThrottled) {
    CharacterMove* cm = Runner({0, 0, 0});
    Listen({"GravityMove"});
    Frames(1);
    Tap({0, 2});
    for (int i = 0; i < 9; ++i) Frames(1);
    Tap({0, -3});  // 0.2 s after the first
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].data.IsInteger());
    EXPECT_EQ(heard[0].data.AsInt(), 0);
    EXPECT_EQ(cm->setPos, 0);
    RunUntil(Time::time() + 1.5);
    const float y = cm->GetNode()->GetTransform()->GetPosition().y;
    EXPECT_GT(y, 3.f);
    EXPECT_LT(y, 3.1f);
    EXPECT_EQ(cm->n, 0);
    // Once 0.3 s have passed a tap is heard again.
    Tap({0, -3});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].data.AsInt(), 2);
}

TEST_F(RoadRunnerTest, LanesStopTheCharacter) {
    struct Case {
        float start, tapY;
        int lane;
        float lo, hi;  // where it ends
    } cases[] = {
        {-0.7f, -1.f, 1, -0.7001f, -0.6999f},  // already in the middle lane: stops at once
        {0.f, -1.f, 1, -0.8f, -0.6f},          // goes down into the middle lane
        {-2.f, -4.9f, 2, -4.8f, -4.7f},        // the bottom lane
        {2.f, 4.f, 0, 3.f, 3.1f},              // the top lane
    };
    for (const Case& c : cases) {
        CharacterMove* cm = Runner({0, c.start, 0});
        Frames(1);
        Tap({0, c.tapY});
        RunUntil(Time::time() + 2);
        const float y = cm->GetNode()->GetTransform()->GetPosition().y;
        EXPECT_EQ(cm->setPos, c.lane) << c.start;
        EXPECT_GE(y, c.lo) << c.start;
        EXPECT_LE(y, c.hi) << c.start;
        Object::Destroy(cm->GetNode());
        RunUntil(Time::time() + 0.4);
    }
}

// A frozen character only runs; a character pushed up past the road's top edge stops there.
TEST_F(RoadRunnerTest, FrozenHeightAndRoadEdges) {
    CharacterMove* cm = Runner({0, 0, 0});
    cm->dirX = 1;
    cm->SetY(true);
    Frames(1);
    Tap({0, 3});
    RunUntil(Time::time() + 1);
    Vector3 p = cm->GetNode()->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(p.y, 0.f);
    EXPECT_NEAR(p.x, 5.f, 0.4f);
    cm->SetY(false);
    cm->setPos = 3;  // no lane: only the edge stops it
    cm->n = 1;
    RunUntil(Time::time() + 2);
    EXPECT_LE(cm->GetNode()->GetTransform()->GetPosition().y, 3.3f);
    EXPECT_EQ(cm->n, 0);
}

// Running through the markers recycles each segment 26 units beyond the last one: the road stays
// a run of neighbouring segments ahead of the character.
TEST_F(RoadRunnerTest, MarkersRecycleSegmentsWithoutGaps) {
    RoadLoop* road = Road(3);
    CharacterMove* cm = Runner({0, 0, 0});
    cm->roadLoop = road;
    cm->dirX = 1;
    cm->movespeed = 30;
    cm->GetNode()->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Frames(2);
    // Entering the marker of segment 0 moves segment 0 beyond the last segment.
    RunUntil(Time::time() + 0.5);
    EXPECT_EQ(SegmentXs(road), (std::vector<float>{26, 52, 78}));
    EXPECT_EQ(road->tmpIndex, 2);
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        std::vector<float> xs = SegmentXs(road);
        for (size_t k = 1; k < xs.size(); ++k) ASSERT_NEAR(xs[k] - xs[k - 1], 26.f, 1e-3f) << "a gap at frame " << i;
        ASSERT_GT(xs.back() + 26, cm->GetNode()->GetTransform()->GetPosition().x) << "the road ran out";
    }
    EXPECT_GT(SegmentXs(road).front(), 150.f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoadRunnerTest, RecyclingIgnoresWhatIsNotItsOwn) {
    RoadLoop* road = Road(3);
    Node* stranger = Node::Create("Stranger");
    road->changeRoad(stranger->GetTransform());
    road->changeRoad(nullptr);
    EXPECT_EQ(SegmentXs(road), (std::vector<float>{0, 26, 52}));
    // A marker without a segment: one error line, nothing moves.
    Node* extra = Node::Create("Extra");
    road->arrivePosList.emplace_back(extra->GetTransform());
    road->changeRoad(extra->GetTransform());
    road->changeRoad(extra->GetTransform());
    EXPECT_EQ(Errors().size(), 1u);
    // A destroyed segment in front is not a place to go to.
    Object::Destroy(road->roadList[2]->GetNode());
    Frames(1);
    road->changeRoad(road->arrivePosList[0].Get());
    EXPECT_FLOAT_EQ(road->roadList[0]->GetPosition().x, 0.f);
    road->changeRoad(road->arrivePosList[1].Get());
    EXPECT_FLOAT_EQ(road->roadList[1]->GetPosition().x, 26.f);
}

// Items: cheese takes one of the allowed sizes and the "fruitcheese1" skin and goes 40 units
// ahead into one of the three heights; other items keep their size.
TEST_F(RoadRunnerTest, CheeseItemsAreLaidOutAhead) {
    RoadLoop* road = Road(3);
    CharacterMove* cm = Runner({5, 0, 0});
    cm->roadLoop = road;
    Frames(1);
    struct Case {
        int isSmall;
        std::set<float> sizes;
    } cases[] = {{3, {0.2f, 0.3f, 0.4f}}, {0, {0.2f}}, {1, {0.2f}}, {2, {0.2f, 0.3f}}, {9, {0.2f, 0.3f, 0.4f}}};
    for (const Case& c : cases) {
        cm->isSmall = c.isSmall;
        std::set<float> sizes, heights;
        for (int i = 0; i < 40; ++i) {
            Node* cheese = Node::Create("cheese");
            cheese->SetActive(false);
            auto* skel = Node::Create("Skel", cheese->GetTransform())->AddComponent<SkeletonAnimation>();
            cm->AddCake(cheese->GetTransform());
            EXPECT_TRUE(cheese->GetActiveSelf());
            Vector3 p = cheese->GetTransform()->GetPosition();
            EXPECT_FLOAT_EQ(p.x, 45.f);
            heights.insert(p.y);
            sizes.insert(std::round(cheese->GetTransform()->GetLocalScale().x * 10) / 10);
            ASSERT_EQ(skel->calls, (std::vector<std::string>{"skin fruitcheese1"}));
        }
        EXPECT_EQ(sizes, c.sizes) << c.isSmall;
        EXPECT_EQ(heights, (std::set<float>{-4.f, -0.5f, 3.f}));
    }
    Node* carrot = Node::Create("carrot");
    carrot->GetTransform()->SetLocalScale({2, 2, 2});
    cm->AddCake(carrot->GetTransform());
    EXPECT_FLOAT_EQ(carrot->GetTransform()->GetLocalScale().x, 2.f);
    // An item destroyed while it waits is passed over; an empty list lays out nothing.
    Node* gone = Node::Create("cheese");
    Node* next = Node::Create("cheese");
    road->itemList.emplace_back(gone->GetTransform());
    road->itemList.emplace_back(next->GetTransform());
    Object::Destroy(gone);
    Frames(1);
    road->CreatCake(0, 3);
    EXPECT_FLOAT_EQ(next->GetTransform()->GetPosition().x, 40.f);
    road->CreatCake(0, 3);
    EXPECT_TRUE(road->itemList.empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoadRunnerTest, StopCakeEndsTheRoadOnce) {
    RoadLoop* road = Road(3);
    Node* end = Node::Create("End");
    road->end = end->GetTransform();
    CharacterMove* cm = Runner({0, 0, 0});
    cm->roadLoop = road;
    road->changeRoad(road->arrivePosList[0].Get());  // segment 0 to 78; tmpIndex 2
    road->itemList.emplace_back(Node::Create("cheese")->GetTransform());
    cm->StopCake();
    EXPECT_FALSE(road->setCake);
    EXPECT_TRUE(road->isEnd);
    EXPECT_TRUE(road->itemList.empty());
    EXPECT_FLOAT_EQ(end->GetTransform()->GetPosition().x, 52.f + 52.f);
    // Nothing more happens on an ended road.
    Node* late = Node::Create("cheese");
    cm->AddCake(late->GetTransform());
    EXPECT_TRUE(road->itemList.empty());
    road->changeRoad(road->arrivePosList[1].Get());
    EXPECT_FLOAT_EQ(road->roadList[1]->GetPosition().x, 26.f);
    road->tmpIndex = 0;
    road->EndRoad();
    EXPECT_FLOAT_EQ(end->GetTransform()->GetPosition().x, 104.f);
}

class RoadCreatorTest : public RoadRunnerTest {
protected:
    RoadCreator* Ground(int tiles, float length) {
        Node* root = Node::Create("Ground");
        auto* rc = root->AddComponent<RoadCreator>();
        rc->length = length;
        rc->y = -3;
        for (int i = 0; i < tiles; ++i) {
            Node* t = Node::Create("Tile" + std::to_string(i), root->GetTransform());
            t->GetTransform()->SetPosition({length * i, -3, 0});
            rc->loop.emplace_back(t->GetTransform());
        }
        return rc;
    }
};

TEST_F(RoadCreatorTest, TilesTakeTheSlotsAroundTheCamera) {
    struct Case {
        float cam;
        int tile;
        float x;
        int n, nn;
    } cases[] = {
        {12, 2, 20, 2, 2},   // left half of tile 1: the next tile goes to slot 2
        {17, 1, 10, 1, 1},   // right half: tile 1 stays in slot 1
        {21, 0, 30, 3, 0},   // after the last tile comes tile 0
        {29, 2, 20, 2, 2},
        {-3, 2, -10, -1, 2}, // left of the start the tile index stays in range
        {-12, 1, -20, -2, 1},
    };
    for (const Case& c : cases) {
        RoadCreator* rc = Ground(3, 10);
        rc->CamPos(c.cam);
        EXPECT_EQ(rc->GetCurrntN(), c.n) << c.cam;
        EXPECT_EQ(rc->GetCurrentIndex(), c.nn) << c.cam;
        EXPECT_FLOAT_EQ(rc->loop[c.tile]->GetPosition().x, c.x) << c.cam;
        EXPECT_FLOAT_EQ(rc->loop[c.tile]->GetPosition().y, -3.f);
        Object::Destroy(rc->GetNode());
    }
}

// A camera sweeping right always has a tile under it and the next slot filled.
TEST_F(RoadCreatorTest, SweepingCameraIsAlwaysOnGround) {
    RoadCreator* rc = Ground(3, 10);
    Node* cam = Node::Create("Cam");
    rc->SetCamera(cam->GetTransform());
    for (float x = 0; x < 300; x += 0.7f) {
        cam->GetTransform()->SetPosition({x, 0, 0});
        Frames(1);
        const float slot = std::floor(x / 10) * 10;
        bool under = false;
        for (auto& t : rc->loop) under = under || std::fabs(t->GetPosition().x - slot) < 1e-3f;
        ASSERT_TRUE(under) << "no ground under x " << x;
    }
}

TEST_F(RoadCreatorTest, BadGroundWritesOneErrorAndMovesNothing) {
    for (float length : {0.f, -5.f, NAN}) {
        RoadCreator* rc = Ground(3, 1);
        rc->length = length;
        rc->CamPos(12);
        rc->CamPos(13);
        for (auto& t : rc->loop) EXPECT_TRUE(std::isfinite(t->GetPosition().x));
        Object::Destroy(rc->GetNode());
    }
    RoadCreator* empty = Ground(0, 10);
    empty->CamPos(12);
    EXPECT_EQ(Errors().size(), 4u);
    RoadCreator* rc = Ground(3, 10);
    rc->CamPos(1e30f);  // far beyond any slot: nothing moves
    EXPECT_FLOAT_EQ(rc->loop[0]->GetPosition().x, 0.f);
}

// A held finger steers by side every frame and silences the tilt; after the release the tilt
// speaks again. The camera is found by the name "SCamera_FGO".
TEST_F(RoadRunnerTest, FingerSideThenTilt) {
    Node* camNode = Node::Create("SCamera_FGO");
    camNode->GetTransform()->SetPosition({0, 0, -10});
    camNode->AddComponent<Camera>();
    auto* g = Node::Create("Steer")->AddComponent<GravityCenterMove>();
    Listen({"GravityMove"});
    PlatformEvent tilt;
    tilt.type = PlatformEventType::Acceleration;
    tilt.x = 0.5f;
    Input::Inject(tilt);
    Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0].data.AsNumber(), 0.5);
    EXPECT_FALSE(heard[0].data.IsInteger());
    heard.clear();
    Input::InjectMouseButton(0, true, Screen(5, 0));
    Frames(10);
    EXPECT_FALSE(g->isGravity);
    EXPECT_NEAR(g->m_timer, 10 / 60.f, 1e-3f);
    ASSERT_EQ(heard.size(), 10u);
    for (auto& h : heard) EXPECT_TRUE(h.data.IsInteger() && h.data.AsInt() == 1);
    heard.clear();
    Input::InjectMouseMove(Screen(-5, 0));
    Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].data.AsInt(), -1);
    heard.clear();
    Input::InjectMouseButton(0, false, Screen(-5, 0));
    Frames(1);  // the release frame already hears the tilt
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0].data.AsNumber(), 0.5);
    tilt.x = -0.1f;  // inside the dead zone
    Input::Inject(tilt);
    heard.clear();
    Frames(5);
    EXPECT_TRUE(heard.empty());
}

// Without an accelerometer the arrow keys lean the device.
TEST_F(RoadRunnerTest, ArrowKeysStandInForTilt) {
    Node::Create("Steer")->AddComponent<GravityCenterMove>();
    Listen({"GravityMove"});
    Frames(2);
    EXPECT_TRUE(heard.empty());
    Input::InjectKey(KeyCode::LeftArrow, true);
    Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0].data.AsNumber(), -1.0);
    Input::InjectKey(KeyCode::LeftArrow, false);
}

// Scripts hear the lane events and drive the road through the reflected operations.
TEST_F(RoadRunnerTest, ScriptsDriveTheRoad) {
    RoadLoop* road = Road(3);
    CharacterMove* cm = Runner({0, 0, 0});
    cm->roadLoop = road;
    Frames(1);
    Env().Set("runner", Value(static_cast<Object*>(cm)));
    Env().Set("cheese", Value(Node::Create("cheese")->GetTransform()));
    Run(R"(
        lanes = {}
        T = {}
        EventMgr.Instance:Reg("GravityMove", function(self, e) lanes[#lanes + 1] = e.data end, T)
        runner.isSmall = 3
        runner:AddCake(cheese)
        runner:ChangeDir(0.5)
    )");
    EXPECT_FLOAT_EQ(cm->dirX, 0.5f);
    Tap({0, -3});
    EXPECT_EQ(Run("return lanes[1]").AsInt(), 2);
    EXPECT_FLOAT_EQ(Run("return cheese.position.x").AsNumber(), 40.f);
    Run("runner:StopCake()");
    EXPECT_TRUE(road->isEnd);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace minigames_test
