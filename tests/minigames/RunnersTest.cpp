// The steered runners (band limits, steering toward the held finger, the camera catching up,
// the end of a run) and the escaping fish (wander band, flight rule, rests).
#include "MinigameWorld.h"

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/BigShark.h"
#include "minigames/EatenFish.h"
#include "minigames/FreeRunning.h"
#include "minigames/GreenFrog.h"

namespace minigames_test {
namespace {

class RunnersTest : public MinigameWorld {
protected:
    Transform* Cam() { return camera->GetNode()->GetTransform(); }
    // Position relative to the camera (the view is 20 x 10 units around it).
    Vector3 Rel(Component* c) { return c->GetNode()->GetTransform()->GetPosition() - Cam()->GetPosition() - Vector3(0, 0, 10); }
    // Viewport x of a runner.
    float ViewX(Component* c) { return camera->WorldToViewportPoint(c->GetNode()->GetTransform()->GetPosition()).x; }
    void Hold(Vector2 screen) {
        Input::InjectMouseButton(0, true, screen);
        Frames(1);
    }
    void Let(Vector2 screen) {
        Input::InjectMouseButton(0, false, screen);
        Frames(1);
    }
    FreeRunning* Runner(float speed = 2) {
        auto* r = Node::Create("Runner")->AddComponent<FreeRunning>();
        Frames(1);
        r->SetBorderAndStart(Cam(), {0.1f, 0.3f}, {0.1f, 0.8f}, 140, speed, 2, 0.8f, FreeRunning::Callback([this] { ++ends; }));
        return r;
    }
    int ends = 0;
};

// The band: the finger at the left edge, the top and the bottom of the screen.
TEST_F(RunnersTest, FingerSteersInsideTheBand) {
    struct Case {
        Vector2 screen;
        bool checkX;
        float want;
    } cases[] = {
        {{0, 100}, true, -8.f},   // 10 % of the view width
        {{200, 200}, false, 3.f}, // 80 % of the height
        {{200, 0}, false, -2.f},  // 30 % of the height
    };
    for (const Case& c : cases) {
        Cam()->SetPosition({0, 0, -10});
        FreeRunning* r = Runner();
        Hold(c.screen);
        RunUntil(Time::time() + 8);
        Vector3 rel = Rel(r);
        EXPECT_NEAR(c.checkX ? rel.x : rel.y, c.want, 0.1f) << c.want;
        Let(c.screen);
        Object::Destroy(r->GetNode());
        Frames(1);
    }
}

// Speeds that are no number or below 0, and a band whose top is under its bottom, are content
// faults: one error line naming the runner, and it stands (no NaN, no drift off the band).
TEST_F(RunnersTest, BadSpeedsAndBandsStopTheRunner) {
    struct Case {
        const char* what;
        float speed, addtive, bottom, top;
        const char* line;
    } cases[] = {
        {"no drift number", NAN, 2, 0.3f, 0.8f, "speed and addtiveSpeed"},
        {"backward drift", -2, 2, 0.3f, 0.8f, "speed and addtiveSpeed"},
        {"no steering number", 2, INFINITY, 0.3f, 0.8f, "speed and addtiveSpeed"},
        {"upside-down band", 2, 2, 0.8f, 0.3f, "upper limit is below"},
    };
    for (const Case& c : cases) {
        log->Clear();
        Cam()->SetPosition({0, 0, -10});
        auto* frog = Node::Create("Frog")->AddComponent<GreenFrog>();
        auto* runner = Node::Create("Runner")->AddComponent<FreeRunning>();
        auto* shark = Node::Create("Shark")->AddComponent<BigShark>();
        Frames(1);
        frog->SetCamera(Cam());
        shark->SetCamera(Cam());
        runner->SetBorderAndStart(Cam(), {0.1f, c.bottom}, {0.1f, c.top}, 140, c.speed, c.addtive, 0.8f, {});
        frog->speed = shark->speed = c.speed;
        frog->addtiveSpeed = shark->addtiveSpeed = c.addtive;
        frog->border = shark->border = {0.1f, c.bottom};
        frog->borderMax = {0.1f, c.top};
        frog->working = true;
        // The shark has no upper limit: an upside-down band is nothing to it, so it stays idle.
        shark->working = c.top >= c.bottom;
        Hold({200, 100});
        Frames(20);
        Let({200, 100});
        std::vector<Component*> runners{frog, runner};
        if (c.top >= c.bottom) runners.push_back(shark);
        for (Component* r : runners) {
            const Vector3 p = r->GetNode()->GetTransform()->GetPosition();
            EXPECT_EQ(p, Vector3::Zero()) << c.what << " " << r->GetNode()->GetName();
        }
        EXPECT_EQ(Cam()->GetPosition(), Vector3(0, 0, -10)) << c.what;
        EXPECT_EQ(Errors().size(), runners.size()) << c.what;
        for (const auto& line : Errors()) EXPECT_NE(line.find(c.line), std::string::npos) << c.what << ": " << line;
        for (Component* r : {static_cast<Component*>(frog), static_cast<Component*>(runner), static_cast<Component*>(shark)})
            Object::Destroy(r->GetNode());
        Frames(1);
    }
}

TEST_F(RunnersTest, FingerOnTheCharacterDoesNotMoveIt) {
    FreeRunning* r = Runner();
    const Vector3 rel0 = Rel(r);
    Hold(Screen(0, 0));
    for (int i = 0; i < 60; ++i) {
        const Vector3 s = camera->WorldToScreenPoint(r->GetNode()->GetTransform()->GetPosition() + Vector3(0.5f, 0, 0));
        Input::InjectMouseMove({s.x, s.y});
        Frames(1);
    }
    EXPECT_NEAR((Rel(r) - rel0).Magnitude(), 0.f, 1e-3f);
    EXPECT_NEAR(Cam()->GetPosition().x, 2.f, 0.05f);  // only the drift
}

TEST_F(RunnersTest, CameraCatchesUpWithTheCharacter) {
    FreeRunning* r = Runner();
    Hold(Screen(10, 0));  // the right edge
    RunUntil(Time::time() + 6);
    // Beyond 80 % of the view the camera goes on at drift + catch-up speed.
    EXPECT_GT(Cam()->GetPosition().x, 6 * 2 + 1.f);
    EXPECT_LT(ViewX(r), 0.8f + 0.02f);
}

TEST_F(RunnersTest, RunEndsOnceAtTheCameraEnd) {
    FreeRunning* r = Runner(20);
    RunUntil(Time::time() + 10);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(r->working);
    EXPECT_GT(Cam()->GetLocalPosition().x, 140.f);
    EXPECT_LT(Cam()->GetLocalPosition().x, 141.f);
}

TEST_F(RunnersTest, MissingCameras) {
    auto* r = Node::Create("Runner")->AddComponent<FreeRunning>();
    r->SetBorderAndStart(nullptr, {0.1f, 0.3f}, {0.1f, 0.8f}, 140, 2, 2, 0.8f, {});
    EXPECT_FALSE(r->working);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "the Camera is Null!!!!");
    Node* plain = Node::Create("NoCam");
    auto* shark = Node::Create("Shark")->AddComponent<BigShark>();
    shark->SetCamera(plain->GetTransform());
    EXPECT_EQ(Errors().back(), "There is no Camera Component");
    shark->working = true;
    Hold(Screen(5, 3));
    Frames(59);
    EXPECT_NEAR(shark->GetNode()->GetTransform()->GetPosition().x, 1.5f, 0.05f);  // only drifts
    EXPECT_FLOAT_EQ(shark->GetNode()->GetTransform()->GetPosition().y, 0.f);
}

// At viewport x 0.58 with the catch-up point at 0.6 the camera does not chase; once it has
// chased, it keeps chasing until the shark falls below 0.54.
TEST_F(RunnersTest, SharkCatchUpHasAHysteresis) {
    auto* shark = Node::Create("Shark")->AddComponent<BigShark>();
    shark->SetCamera(Cam());
    shark->speed = 0;
    shark->canOperation = false;
    shark->working = true;
    shark->GetNode()->GetTransform()->SetPosition({-10 + 0.58f * 20, 0, 0});
    Frames(10);
    EXPECT_FALSE(shark->m_cameraChasing);
    EXPECT_FLOAT_EQ(Cam()->GetPosition().x, 0.f);
    shark->GetNode()->GetTransform()->SetPosition({-10 + 0.61f * 20, 0, 0});
    Frames(1);
    EXPECT_TRUE(shark->m_cameraChasing);
    int frames = 0;
    while (shark->m_cameraChasing && frames < 600) {
        Frames(1);
        ++frames;
        if (shark->m_cameraChasing) {
            ASSERT_GE(ViewX(shark), 0.54f - 0.01f);
        }
    }
    EXPECT_FALSE(shark->m_cameraChasing);
    EXPECT_LT(ViewX(shark), 0.54f);
    EXPECT_GT(ViewX(shark), 0.53f);
    // No upper limit for the shark.
    shark->canOperation = true;
    Hold(Screen(0, 5));
    RunUntil(Time::time() + 4);
    EXPECT_GT(Rel(shark).y, 4.f);
}

TEST_F(RunnersTest, FrogKeepsItsBandAndFixedCatchUp) {
    Node* frogNode = Node::Create("Frog");
    Node* anim = Node::Create("Anim", frogNode->GetTransform());
    auto* frog = frogNode->AddComponent<GreenFrog>();
    Frames(1);
    EXPECT_EQ(frog->skelAnim.Get(), anim->GetTransform());
    frog->SetCamera(Cam());
    frog->working = true;
    frog->SetFlip({1, 0, 0});
    frog->SetMoveTarget(100, 100);
    RunUntil(Time::time() + 10);
    EXPECT_NEAR(Rel(frog).y, 3.f, 0.05f);
    EXPECT_LT(ViewX(frog), 0.8f + 0.02f);
    EXPECT_GT(Cam()->GetPosition().x, 20.f + 1);
}

// Items under a parent are collected once each, through contact triggers on the runner.
TEST_F(RunnersTest, RunnerCollectsItems) {
    Node* runnerNode = Box("Runner", {0, 0}, {1, 1});
    runnerNode->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* r = runnerNode->AddComponent<FreeRunning>();
    Node* items = Node::Create("Items");
    Box("Coin0", {3, 0}, {1, 1}, items)->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Box("Coin1", {6, 0}, {1, 1}, items)->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    std::vector<std::string> got;
    r->AddItemEvent(items->GetTransform(), ActionEx([&](Value v) {
        if (auto* t = v.As<Transform>()) got.push_back(t->GetNode()->GetName());
    }));
    Frames(1);
    r->SetBorderAndStart(Cam(), {0.1f, 0.3f}, {0.1f, 0.8f}, 140, 4, 2, 0.8f, {});
    RunUntil(Time::time() + 3);
    EXPECT_EQ(got, (std::vector<std::string>{"Coin0", "Coin1"}));
}

class EatenFishTest : public RunnersTest {
protected:
    EatenFish* Fish(float x) {
        Node* n = Node::Create("Fish");
        n->GetTransform()->SetPosition({x, 0, 0});
        n->GetTransform()->SetLocalScale({2, 1, 1});
        auto* f = n->AddComponent<EatenFish>();
        Frames(1);
        return f;
    }
};

// A fish 1.9 units from the pursuer flees right by 3 to 4.5 units at 1.5 units per second;
// after resting it flees again while the pursuer is within 4 units, and wanders once it is not.
TEST_F(EatenFishTest, FleesFromANearPursuer) {
    EatenFish* f = Fish(0);
    Node* shark = Node::Create("Shark");
    shark->GetTransform()->SetPosition({-1.9f, 0, 0});
    int escapes = 0, saunters = 0;
    f->Init(shark->GetTransform(), EatenFish::Callback([&] { ++saunters; }), EatenFish::Callback([&] { ++escapes; }));
    Frames(1);
    ASSERT_TRUE(f->m_escape);
    EXPECT_EQ(escapes, 1);
    const Vector3 target = f->m_currentTarget;
    EXPECT_GE(target.x, 3.f);
    EXPECT_LE(target.x, 4.5f);
    EXPECT_FLOAT_EQ(f->GetNode()->GetTransform()->GetLocalScale().x, -2.f);  // faces right
    const double t0 = Time::time();
    const float dist = (target - Vector3(0, 0, 0)).Magnitude();
    while ((f->GetNode()->GetTransform()->GetPosition() - target).Magnitude() > 1e-3f && Time::time() < t0 + 10) Frames(1);
    EXPECT_NEAR(Time::time() - t0, dist / 1.5f, 0.05);
    // The pursuer keeps up: after the rest the fish flees again.
    shark->GetTransform()->SetPosition({target.x - 3, 0, 0});
    RunUntil(Time::time() + 0.5 + 0.05);
    EXPECT_EQ(escapes, 2);
    EXPECT_TRUE(f->m_escape);
    // Left behind, it wanders after the next rest.
    shark->GetTransform()->SetPosition({-100, 0, 0});
    const double t1 = Time::time();
    while (saunters == 0 && Time::time() < t1 + 10) Frames(1);
    EXPECT_EQ(saunters, 1);
    EXPECT_FALSE(f->m_escape);
}

TEST_F(EatenFishTest, WandersInsideItsBandWithoutAPursuer) {
    EatenFish* f = Fish(10);
    f->StartSaunter();
    for (int i = 0; i < 60 * 40; ++i) {
        Frames(1);
        const Vector3 p = f->GetNode()->GetTransform()->GetPosition();
        ASSERT_GE(p.x, 7.f - 1e-3f);
        ASSERT_LE(p.x, 13.f + 1e-3f);
        ASSERT_GE(p.y, f->MinY - 1e-3f);
        ASSERT_LE(p.y, f->MaxY + 1e-3f);
    }
    EXPECT_FALSE(f->m_escape);
    EXPECT_FLOAT_EQ(f->restTime, 0.5f);  // raised to 0.5 whenever the draw falls below, so 0.5
}

// Steps and bands that are below 0, upside down or no number: one error line, and every target
// stays a number inside the band between the given ends.
TEST_F(EatenFishTest, BadStepsAndBandsKeepTargetsInside) {
    struct Case {
        const char* what;
        float moveX, moveY, minY, maxY;
    } cases[] = {
        {"negative steps", -3, -2, -3, 5},
        {"upside-down heights", 3, 2, 5, -3},
        {"no numbers", NAN, INFINITY, -3, 5},
    };
    for (const Case& c : cases) {
        log->Clear();
        Node* n = Node::Create("Fish");
        auto* f = n->AddComponent<EatenFish>();
        f->moveX = c.moveX;
        f->moveY = c.moveY;
        f->MinY = c.minY;
        f->MaxY = c.maxY;
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            f->StartSaunter();
            const Vector3 t = f->m_currentTarget;
            ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << c.what;
            EXPECT_LE(std::fabs(t.x), 3.f + 1e-4f) << c.what;
            EXPECT_GE(t.y, -3.f) << c.what;
            EXPECT_LE(t.y, 5.f) << c.what;
        }
        EXPECT_EQ(Errors().size(), 1u) << c.what;
        Object::Destroy(n);
        Frames(1);
    }
}

TEST_F(EatenFishTest, ShortRestIsRaisedAndBadSpeedRests) {
    EatenFish* f = Fish(0);
    f->restTime = 0.1f;
    f->timeRandomRange = 0;
    f->StartSaunter();
    RunUntil(Time::time() + 20);
    EXPECT_FLOAT_EQ(f->restTime, 0.5f);
    EatenFish* g = Fish(0);
    g->speed = 0;
    g->StartSaunter();
    RunUntil(Time::time() + 3);
    EXPECT_TRUE(std::isfinite(g->GetNode()->GetTransform()->GetPosition().x));
    EXPECT_EQ(Errors().size(), 1u);
    // Disabled, the fish finishes its move and does not go on.
    f->SetEnabled(false);
    RunUntil(Time::time() + 10);
    const Vector3 p = f->GetNode()->GetTransform()->GetPosition();
    RunUntil(Time::time() + 10);
    EXPECT_EQ(f->GetNode()->GetTransform()->GetPosition(), p);
}

// A script starts a run with its own end callback.
TEST_F(RunnersTest, ScriptsStartARun) {
    auto* r = Node::Create("Runner")->AddComponent<FreeRunning>();
    Frames(1);
    Env().Set("runner", Value(static_cast<Object*>(r)));
    Env().Set("cam", Value(Cam()));
    Run(R"(
        ended = 0
        runner:SetBorderAndStart(cam, Vector2(0.1, 0.3), Vector2(0.1, 0.8), 20, 10, 2, 0.8, function() ended = ended + 1 end)
    )");
    EXPECT_TRUE(r->working);
    RunUntil(Time::time() + 4);
    EXPECT_EQ(Run("return ended").AsInt(), 1);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace minigames_test
