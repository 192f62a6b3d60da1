// The lane race: lane changes (clamped, at once or at 0.75 s per lane), the rank and the
// overtaken rival, taps and start lanes by screen height, crashes and item reports.
#include "engine/physics/BoxCollider2D.h"
#include "minigames/DriveManager.h"
#include "minigames/MinigameRandom.h"
#include "minigames/RaceCar.h"
#include "minigames/RaceMyCar.h"
#include "minigames/WheelRotate.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class LaneRaceTest : public MinigameWorld {
protected:
    // Lanes at y −2, 0, 2 (viewport heights 0.3, 0.5, 0.7); the player's car at x −6.
    void SetUpRace(int rivals) {
        MinigameRandom::Seed(5);
        mgr = Node::Create("Race")->AddComponent<DriveManager>();
        mgr->track2y = {-2, 0, 2};
        Node* cars = Node::Create("Cars");
        mgr->carsRoot = cars->GetTransform();
        Node* me = Box("Me", {-6, 0}, {1, 0.8f}, cars);
        me->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        my = me->AddComponent<RaceMyCar>();
        mgr->myCar = my;
        for (int i = 0; i < rivals; ++i) {
            Node* r = Box("Rival" + std::to_string(i), {4.0f * i, 0}, {1, 0.8f}, cars);
            rivalsMade.push_back(r->AddComponent<RaceCar>());
            mgr->raceCars.emplace_back(rivalsMade.back());
        }
        Frames(1);
    }
    DriveManager* mgr = nullptr;
    RaceMyCar* my = nullptr;
    std::vector<RaceCar*> rivalsMade;
};

// Lanes clamp to 1 … 3; a change from lane 1 to lane 3 takes 1.5 s and the car's z becomes 3.
TEST_F(LaneRaceTest, ChangeTrackClampsAndTakesPointSevenFivePerLane) {
    SetUpRace(0);
    my->m_mgr = mgr;
    my->ChangeTrack(0, true);
    EXPECT_EQ(my->currentTrack, 1);
    EXPECT_FLOAT_EQ(my->GetTransform()->GetLocalPosition().y, -2);
    EXPECT_FLOAT_EQ(my->GetTransform()->GetLocalPosition().z, 1);
    my->ChangeTrack(5, false);
    RunUntil(Time::time() + 1.4);
    EXPECT_EQ(my->currentTrack, 1);
    EXPECT_LT(my->GetTransform()->GetLocalPosition().y, 2);
    RunUntil(Time::time() + 0.15);
    EXPECT_EQ(my->currentTrack, 3);
    EXPECT_FLOAT_EQ(my->GetTransform()->GetLocalPosition().y, 2);
    EXPECT_FLOAT_EQ(my->GetTransform()->GetLocalPosition().z, 3);
    EXPECT_FLOAT_EQ(my->GetTransform()->GetLocalPosition().x, -6);
}

// Lanes listed the wrong way round still take 0.75 s per lane; lanes without spacing change
// at once with an error line; a missing lane is "wrong track value" and nothing moves.
TEST_F(LaneRaceTest, BadLaneLists) {
    SetUpRace(0);
    my->m_mgr = mgr;
    mgr->track2y = {2, 0, -2};
    my->ChangeTrack(1, true);
    my->ChangeTrack(2, false);
    RunUntil(Time::time() + 0.7);
    EXPECT_EQ(my->currentTrack, 1);
    RunUntil(Time::time() + 0.1);
    EXPECT_EQ(my->currentTrack, 2);

    mgr->track2y = {1, 1, 1};
    my->ChangeTrack(3, false);
    EXPECT_EQ(my->currentTrack, 3);
    EXPECT_EQ(Errors().size(), 1u);

    mgr->track2y = {-2, 0};
    const Vector3 before = my->GetTransform()->GetLocalPosition();
    my->ChangeTrack(3, true);
    EXPECT_EQ(my->GetTransform()->GetLocalPosition(), before);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "wrong track value");
}

// With three rivals the player starts 4th; ChaseOne places the rival at list position 2 just
// off the right edge; once overtaken the rank is 3 and onChase ran once. At rank 1 ChaseOne
// does nothing.
TEST_F(LaneRaceTest, OvertakingTheRivalAhead) {
    SetUpRace(3);
    mgr->speed = 5;
    mgr->otherSpeed = 1;
    int chased = 0;
    mgr->Init(DriveManager::Callback([&] { ++chased; }), {}, {});
    EXPECT_EQ(mgr->m_rank, 4);
    for (RaceCar* r : rivalsMade) {
        EXPECT_GE(r->currentTrack, 1);
        EXPECT_LE(r->currentTrack, 3);
    }
    RaceCar* ahead = mgr->raceCars[2].Get();
    mgr->ChaseOne();
    EXPECT_TRUE(ahead->m_beChased);
    EXPECT_NEAR(ahead->GetTransform()->GetPosition().x, 13, 1e-3);
    // It falls back by 4 per second against the player (at −6): passed after 5 s.
    RunUntil(Time::time() + 4.9);
    EXPECT_EQ(chased, 0);
    RunUntil(Time::time() + 0.2);
    EXPECT_EQ(chased, 1);
    EXPECT_EQ(mgr->m_rank, 3);
    RunUntil(Time::time() + 1);
    EXPECT_EQ(chased, 1);
    EXPECT_NEAR(mgr->carsRoot->GetPosition().x, 5 * Time::time(), 0.2);

    mgr->m_rank = 1;
    const Vector3 p = mgr->raceCars[0]->GetTransform()->GetPosition();
    mgr->ChaseOne();
    EXPECT_FALSE(mgr->raceCars[0]->m_beChased);
    EXPECT_EQ(mgr->raceCars[0]->GetTransform()->GetPosition(), p);
}

// The rank drops before onChase runs, so a script that asks for the next overtake from onChase
// gets the next rival ahead, not the one it has just passed put back in front.
TEST_F(LaneRaceTest, ChaseOneFromOnChaseTakesTheNextRival) {
    SetUpRace(3);
    mgr->carsRoot = nullptr;  // the camera stays on the cars
    mgr->speed = 5;
    mgr->otherSpeed = 1;
    std::vector<int> ranks;
    mgr->Init(DriveManager::Callback([&] {
                  ranks.push_back(mgr->m_rank);
                  mgr->ChaseOne();
              }),
              {}, {});
    RaceCar* first = mgr->raceCars[2].Get();
    RaceCar* second = mgr->raceCars[1].Get();
    mgr->ChaseOne();
    RunUntil(Time::time() + 5.2);
    ASSERT_EQ(ranks, (std::vector<int>{3}));
    EXPECT_TRUE(second->m_beChased);
    EXPECT_LT(first->GetTransform()->GetPosition().x, my->GetTransform()->GetPosition().x);
    EXPECT_GT(second->GetTransform()->GetPosition().x, 10);
}

// A tap at viewport height 0.6 selects lane 3, while a car placed at 0.6 by Init starts in 2.
TEST_F(LaneRaceTest, TapAndStartThresholdsDiffer) {
    SetUpRace(0);
    my->GetTransform()->SetPosition({-6, 1, 0});  // viewport height 0.6
    mgr->Init({}, {}, {});
    EXPECT_EQ(my->currentTrack, 2);
    struct Case {
        float viewportY;
        int lane;
    } cases[] = {{0.6f, 3}, {0.39f, 1}, {0.5f, 2}, {0.56f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewportY);
        Input::InjectMouseButton(0, true, {100, c.viewportY * 200});
        Frames(1);
        Input::InjectMouseButton(0, false, {100, c.viewportY * 200});
        RunUntil(Time::time() + 1.6);
        EXPECT_EQ(my->currentTrack, c.lane);
    }
    // Not while the race is stopped.
    mgr->working = false;
    Input::InjectMouseButton(0, true, {100, 20});
    Frames(1);
    Input::InjectMouseButton(0, false, {100, 20});
    RunUntil(Time::time() + 1.6);
    EXPECT_EQ(my->currentTrack, 3);
}

// Touching a rival in lane 2 from below calls onCrash, reports the rival's name and moves the
// car to lane 1; with justOnce the second crash does not call onCrash again. Other contacts
// are reported as items.
TEST_F(LaneRaceTest, CrashDodgesAndReportsItems) {
    SetUpRace(1);
    std::vector<std::string> items;
    int crashes = 0;
    mgr->Init({}, {}, {});
    my->Init(RaceMyCar::ItemCallback([&](std::string s) { items.push_back(s); }), RaceMyCar::Callback([&] { ++crashes; }),
             true);
    RaceCar* rival = rivalsMade[0];
    rival->ChangeTrack(2, true);
    rival->GetTransform()->SetLocalPosition({10, 0, 2});
    my->GetTransform()->SetLocalPosition({-6, -0.5f, 2});
    Frames(2);
    rival->GetTransform()->SetLocalPosition({-6, 0, 2});
    Frames(2);
    EXPECT_EQ(crashes, 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], "Rival0");
    RunUntil(Time::time() + 1.5);
    EXPECT_EQ(my->currentTrack, 1);
    // Again, from below.
    rival->GetTransform()->SetLocalPosition({10, 0, 2});
    Frames(2);
    my->ChangeTrack(2, true);
    my->GetTransform()->SetLocalPosition({-6, -0.5f, 2});
    rival->GetTransform()->SetLocalPosition({-6, 0, 2});
    Frames(2);
    EXPECT_EQ(crashes, 1);
    EXPECT_EQ(items.size(), 2u);

    Node* coin = Box("Coin", {20, 20}, {0.5f, 0.5f});
    Frames(1);
    coin->GetTransform()->SetPosition(my->GetTransform()->GetPosition());
    Frames(2);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2], "Coin");
}

// A wheel spins from its first run when OnStart is set, and stops on request.
TEST_F(LaneRaceTest, WheelSpins) {
    auto* w = Node::Create("Wheel")->AddComponent<WheelRotate>();
    w->RotateSpeed = {0, 0, 90};
    RunUntil(0.5);
    EXPECT_NEAR(w->GetTransform()->GetEulerAngles().z, 45, 1.6);
    w->StartRotate(false);
    const float z = w->GetTransform()->GetEulerAngles().z;
    Frames(10);
    EXPECT_FLOAT_EQ(w->GetTransform()->GetEulerAngles().z, z);
}

}  // namespace
}  // namespace minigames_test
