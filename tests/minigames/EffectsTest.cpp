// Floating, elastic, countdown, scrolling backgrounds, map tiles, jumps and bobbing.
#include <cmath>

#include "engine/ui/Text.h"
#include "minigames/BackgroundRoll.h"
#include "minigames/CountDown.h"
#include "minigames/DynamicMap.h"
#include "minigames/ElasticMove.h"
#include "minigames/FloatMove.h"
#include "minigames/JumpCtrl.h"
#include "minigames/OceanMove.h"
#include "minigames/RandomMove.h"
#include "minigames/RiverMove.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class EffectsTest : public MinigameWorld {};

// Bobbing between -0.2 and +0.2 around the start, standing still after 200 s.
TEST_F(EffectsTest, FloatBoundsAndEnd) {
    auto* f = Make<FloatMove>("Float", {1, 1, 0});
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
        Frames(1);
        lo = std::min(lo, Pos(f).y);
        hi = std::max(hi, Pos(f).y);
    }
    EXPECT_NEAR(lo, 0.8f, 0.01f);
    EXPECT_NEAR(hi, 1.2f, 0.01f);
    RunUntil(201);
    float still = Pos(f).y;
    Frames(30);
    EXPECT_EQ(Pos(f).y, still);
}

// The shot from (0, 0) to (10, 0): back first, forward past 10, then settles exactly at 10 and
// calls back once; a second shot meanwhile is ignored.
TEST_F(EffectsTest, ElasticShot) {
    auto* e = Make<ElasticMove>("Shot");
    int calls = 0;
    e->GoGoGo({0, 0, 0}, {10, 0, 0}, ElasticMove::Callback([&] { ++calls; }));
    e->GoGoGo({0, 5, 0}, {0, 9, 0}, ElasticMove::Callback([&] { calls += 100; }));
    float minX = 0, maxX = 0;
    for (int i = 0; i < 60 * 10 && e->m_work; ++i) {
        Frames(1);
        minX = std::min(minX, Pos(e).x);
        maxX = std::max(maxX, Pos(e).x);
    }
    EXPECT_LT(minX, 0);
    EXPECT_GT(maxX, 10);
    EXPECT_EQ(Pos(e).x, 10);
    EXPECT_EQ(calls, 1);
    // No distance: settles at once, no NaN.
    e->GoGoGo({2, 2, 0}, {2, 2, 0}, {});
    EXPECT_EQ(Pos(e).x, 2);
}

// A countdown of 75 s shows 01 and 15 at once and calls back about 75 s later even with the game
// time stopped; 605 s shows 10 minutes without a leading zero.
TEST_F(EffectsTest, CountDownDisplayAndTime) {
    auto* c = Make<CountDown>("Clock");
    c->textMin = Node::Create("Min")->AddComponent<Text>();
    c->textSec = Node::Create("Sec")->AddComponent<Text>();
    int calls = 0;
    c->StartCountDown(75, CountDown::Callback([&] { ++calls; }));
    EXPECT_EQ(c->textMin->GetText(), "01");
    EXPECT_EQ(c->textSec->GetText(), "15");
    Time::SetTimeScale(0);
    Frames(60 * 74);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->textSec->GetText(), "00");
    Frames(60 * 2);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1);
    c->StartCountDown(605, {});
    EXPECT_EQ(c->textMin->GetText(), "10");
    EXPECT_EQ(c->textSec->GetText(), "05");
}

// An ocean of three parts at speed 1 moves 3 units per second; a part past -17 goes 3.3 after
// the last one.
TEST_F(EffectsTest, OceanRecycles) {
    auto* ocean = Make<OceanMove>("Ocean");
    for (int i = 0; i < 3; ++i) Node::Create("P" + std::to_string(i), ocean->GetNode()->GetTransform())->GetTransform()->SetLocalPosition({-16.0f + 3.3f * i, 0, 0});
    Frames(1);
    const double t0 = Time::time();
    const float x0 = Pos(ocean).x;
    RunUntil(t0 + 0.2);
    EXPECT_NEAR(Pos(ocean).x - x0, -3.0f * static_cast<float>(Time::time() - t0), 0.06f);
    RunUntil(t0 + 1.0);
    ASSERT_EQ(ocean->parts.size(), 3u);
    Transform* moved = ocean->parts.back().Get();
    EXPECT_EQ(moved->GetNode()->GetName(), "P0");
    EXPECT_NEAR(moved->GetPosition().x - ocean->parts[1]->GetPosition().x, 3.3f, 1e-3f);
}

// Four river pieces of 11.4 return to their places once the row has moved 11.4.
TEST_F(EffectsTest, RiverRowResets) {
    auto* river = Make<RiverMove>("River");
    river->speed = 11.4f;
    for (int i = 0; i < 4; ++i) {
        Node* p = Node::Create("R" + std::to_string(i), river->GetNode()->GetTransform());
        p->GetTransform()->SetLocalPosition({-11.4f * i, 0, 0});
        river->rivers.emplace_back(p->GetTransform());
    }
    Frames(1);
    EXPECT_FLOAT_EQ(river->leftMax, -45.6f);
    // Run until the row jumps back, then every piece is at its start (within one frame's step).
    float last = river->rivers[3]->GetLocalPosition().x;
    bool reset = false;
    for (int f = 0; f < 90 && !reset; ++f) {
        Frames(1);
        reset = river->rivers[3]->GetLocalPosition().x > last;
        last = river->rivers[3]->GetLocalPosition().x;
    }
    ASSERT_TRUE(reset);
    for (int i = 0; i < 4; ++i) EXPECT_LT(std::fabs(river->rivers[i]->GetLocalPosition().x + 11.4f * i), 0.2f) << i;
    // A zero piece length does nothing instead of resetting every frame.
    river->length = 0;
    Frames(5);
}

// A roll with Speed 2 and RepeatDis 10 is at start + 4 after 2 s and back at the start after 5 s;
// a cycle length of 0 keeps it at the start.
TEST_F(EffectsTest, BackgroundRollCycle) {
    auto* roll = Make<BackgroundRoll>("Roll", {1, 1, 0});
    roll->Speed = 2;
    roll->RepeatDis = 10;
    roll->Horizontal = true;
    Frames(1);
    const double t0 = Time::time();
    RunUntil(t0 + 2.0);
    EXPECT_NEAR(Pos(roll).x, 5.0f, 0.05f);
    RunUntil(t0 + 5.0);
    EXPECT_NEAR(std::fmod(Pos(roll).x - 1.0f + 10, 10.0f), 0.0f, 0.05f);
    roll->RepeatDis = 0;
    Frames(1);
    EXPECT_EQ(Pos(roll).x, 1);
}

// A 2x2 field of tiles 10 wide under a camera moving right: a tile more than 10 behind jumps
// 20 ahead; a camera standing still moves nothing.
TEST_F(EffectsTest, MapTilesLeapfrogTheCamera) {
    RunEnv::SetSceneCamera(Ref<Component>(camera));
    Node* root = Node::Create("Map");
    for (int i = 0; i < 4; ++i) Node::Create("T" + std::to_string(i), root->GetTransform())->GetTransform()->SetLocalPosition({(i % 2) * 10.0f, (i / 2) * 10.0f, 0});
    auto* map = root->AddComponent<DynamicMap>();
    for (auto& c : map->mapcells) c.mapWidth = c.mapHeight = 10;
    Frames(5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(root->GetTransform()->GetChild(i)->GetLocalPosition().x, (i % 2) * 10.0f);
    Transform* cam = camera->GetNode()->GetTransform();
    for (int step = 0; step < 12; ++step) {
        cam->SetPosition(cam->GetPosition() + Vector3(1, 0, 0));
        Frames(1);
    }
    EXPECT_EQ(root->GetTransform()->GetChild(0)->GetLocalPosition().x, 20);
    EXPECT_EQ(root->GetTransform()->GetChild(1)->GetLocalPosition().x, 10);
}

// Height 5 in 2 s: starts at 10 units per second, peaks near 5 at 1 s, lands at 2 s.
TEST_F(EffectsTest, JumpParabola) {
    Node* parent = Node::Create("Parent");
    auto* j = Make<JumpCtrl>("Jumper", {}, parent);
    j->StartWork();
    j->Jump();
    EXPECT_FLOAT_EQ(j->m_currentV, 10);
    const double t0 = Time::time();
    float peak = 0;
    while (Time::time() < t0 + 2.2) {
        Frames(1);
        peak = std::max(peak, j->m_offset);
    }
    EXPECT_NEAR(peak, 5, 0.1f);
    EXPECT_FALSE(j->m_jumping);
    EXPECT_EQ(j->GetNode()->GetTransform()->GetLocalPosition().y, 0);
    j->time = 0;  // no time for a jump: refused with an error line
    j->Jump();
    EXPECT_FALSE(j->m_jumping);
}

// Bob height 1 with steps of 0.1 per frame stays between 0 and 1 above its path.
TEST_F(EffectsTest, RandomMoveBobs) {
    auto* r = Make<RandomMove>("Bob");
    r->speed = 0;
    r->upSpeed = 0.1f;
    Frames(1);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lo = std::min(lo, Pos(r).y);
        hi = std::max(hi, Pos(r).y);
    }
    EXPECT_GE(lo, -0.11f);
    EXPECT_LE(hi, 1.11f);
    EXPECT_GT(hi - lo, 0.9f);
}

}  // namespace
}  // namespace minigames_test
