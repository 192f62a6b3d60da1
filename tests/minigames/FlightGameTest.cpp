// The scrolling flight game: movers and their speed tweens, the looping layer, the flyer's rise
// and fall, enemies coming into view, shots and hit points.
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/FlyEnemy.h"
#include "minigames/FlyHealth.h"
#include "minigames/FlyMove.h"
#include "minigames/FlyPlayer.h"
#include "minigames/FlyScrolling.h"
#include "minigames/FlyShot.h"
#include "minigames/FlyWeapon.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class FlightGameTest : public MinigameWorld {
protected:
    // A shot template: a small trigger with a mover.
    Node* ShotTemplate() {
        shotTemplate = Node::CreateDetached("Shot");
        shotTemplate->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
        shotTemplate->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* m = shotTemplate->AddComponent<FlyMove>();
        m->SpeedDir = {1, 0, 0};
        shotTemplate->AddComponent<FlyShot>();
        return shotTemplate.get();
    }
    // A camera rig scrolling right at `speed`, carrying the camera.
    FlyScrolling* CameraRig(float speed) {
        auto* s = Node::Create("Rig")->AddComponent<FlyScrolling>();
        s->speed = {speed, 0};
        s->direction = {1, 0};
        s->isLinkedToCamera = true;
        return s;
    }
    std::unique_ptr<Node> shotTemplate;
};

// The mover goes by SpeedConst ⊙ SpeedDir per second, and only while AcitveMove.
TEST_F(FlightGameTest, MoverStepsByItsSpeed) {
    Node* n = Node::Create("mover");
    auto* m = n->AddComponent<FlyMove>();
    m->SpeedDir = {1, -1, 0};
    m->SpeedConst = {2, 3, 0};
    RunUntil(1.0);
    EXPECT_NEAR(n->GetTransform()->GetPosition().x, 2, 0.05);
    EXPECT_NEAR(n->GetTransform()->GetPosition().y, -3, 0.08);
    EXPECT_NEAR(m->Movement.x, 2.0 / 60, 1e-4);
    m->AcitveMove = false;
    const Vector3 held = n->GetTransform()->GetPosition();
    Frames(30);
    EXPECT_EQ(n->GetTransform()->GetPosition(), held);
}

// SetRollSpeed with (4, 0) over 2 s doubles the default scroll speed in x and brings y to 0,
// smoothly, on both the layer and the mover of the node.
TEST_F(FlightGameTest, SetRollSpeedTweensLayerAndMover) {
    Node* n = Node::Create("flyer");
    auto* s = n->AddComponent<FlyScrolling>();
    auto* m = n->AddComponent<FlyMove>();
    Frames(1);
    Env().Set("flyer", Value(static_cast<Object*>(n->GetTransform())));
    Run("LuaCall.SetRollSpeed(flyer, Vector2(4, 0), 2)");
    RunUntil(Time::time() + 1.0);
    EXPECT_GT(s->speed.x, 2.2f);
    EXPECT_LT(s->speed.x, 3.8f);
    EXPECT_GT(s->speed.y, 0.2f);
    EXPECT_LT(s->speed.y, 1.8f);
    EXPECT_GT(m->SpeedConst.x, 2.2f);
    RunUntil(Time::time() + 1.1);
    EXPECT_FLOAT_EQ(s->speed.x, 4);
    EXPECT_FLOAT_EQ(s->speed.y, 0);
    EXPECT_FLOAT_EQ(m->SpeedConst.x, 4);
    EXPECT_FLOAT_EQ(m->SpeedConst.y, 0);
    EXPECT_FLOAT_EQ(m->SpeedConst.z, 0);
    // A speed that is no number is refused with an error line and changes nothing.
    s->SetSpeed({NAN, 1}, 1);
    EXPECT_FLOAT_EQ(s->speed.x, 4);
    EXPECT_FALSE(Errors().empty());
}

// A looping layer of three parts keeps recycling the leftmost part to the right end as the
// camera moves right.
TEST_F(FlightGameTest, LoopingLayerRecyclesLeftmostPart) {
    Node* bg = Node::Create("Bg");
    Node* a = Picture("a", {0, 0, 0}, {8, 10}, bg);
    Node* b = Picture("b", {8, 0, 0}, {8, 10}, bg);
    Node* c = Picture("c", {16, 0, 0}, {8, 10}, bg);
    FlyScrolling* rig = CameraRig(8);
    rig->LoopBgs = bg->GetTransform();
    rig->isLooping = true;
    Frames(1);
    ASSERT_EQ(rig->backgroundPart.size(), 3u);
    EXPECT_EQ(rig->backgroundPart[0].Get(), a->GetTransform());
    // a (−4 … 4) leaves the view once the camera passes x = 14; b (4 … 12) past 22.
    RunUntil(3.0);
    EXPECT_FLOAT_EQ(a->GetTransform()->GetPosition().x, 24);
    EXPECT_FLOAT_EQ(b->GetTransform()->GetPosition().x, 32);
    EXPECT_FLOAT_EQ(c->GetTransform()->GetPosition().x, 16);
    EXPECT_EQ(rig->backgroundPart[0].Get(), c->GetTransform());
    EXPECT_EQ(rig->backgroundPart[2].Get(), b->GetTransform());
    EXPECT_NEAR(camera->GetNode()->GetTransform()->GetPosition().x, 24, 0.2);
    EXPECT_TRUE(Errors().empty());
}

// Parts without a width cannot loop: one error line, no endless re-placing.
TEST_F(FlightGameTest, LoopingPartsWithoutWidthStopLooping) {
    Node* bg = Node::Create("Bg");
    Picture("a", {0, 0, 0}, {0, 0}, bg);
    Picture("b", {0.5f, 0, 0}, {0, 0}, bg);
    FlyScrolling* rig = CameraRig(20);
    rig->LoopBgs = bg->GetTransform();
    rig->isLooping = true;
    RunUntil(2.0);
    EXPECT_FALSE(rig->isLooping);
    EXPECT_EQ(Errors().size(), 1u);
}

// The flyer moves right at 8, rises at 8 while the finger is down and levels off within four
// frames after release; it stays inside the view.
TEST_F(FlightGameTest, FlyerRisesWhileHeldAndLevelsOff) {
    Node* n = Box("Flyer", {0, 0});
    auto* body = n->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    auto* p = n->AddComponent<FlyPlayer>();
    Frames(2);
    EXPECT_FLOAT_EQ(p->Movement.x, 8);
    EXPECT_FLOAT_EQ(p->Movement.y, 0);
    Input::InjectMouseButton(0, true, Screen(0, 0));
    Frames(1);
    EXPECT_FLOAT_EQ(p->Movement.y, 8);
    RunUntil(Time::time() + 0.5);
    EXPECT_GT(n->GetTransform()->GetPosition().y, 3.5f);
    Input::InjectMouseButton(0, false, Screen(0, 0));
    Frames(3);
    EXPECT_GT(p->Movement.y, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(p->Movement.y, 0);
    EXPECT_FLOAT_EQ(p->Speed.y, 0);
    // Two seconds at 8 to the right would leave the view at x = 10: it stops at the edge.
    RunUntil(Time::time() + 2);
    EXPECT_LE(n->GetTransform()->GetPosition().x, 10.001f);
    EXPECT_GT(n->GetTransform()->GetPosition().x, 9.5f);
}

// An enemy placed off screen stays inert until it scrolls into view, then fires every 0.25 s
// and is removed once it has left the view.
TEST_F(FlightGameTest, EnemyWakesInViewFiresAndLeaves) {
    FlyScrolling* rig = CameraRig(10);
    (void)rig;
    Node* enemy = Picture("Poulpi", {15, 0, 0});
    enemy->AddComponent<BoxCollider2D>();
    auto* move = enemy->AddComponent<FlyMove>();
    auto* gun = enemy->AddComponent<FlyWeapon>();
    gun->shotTemplate = ShotTemplate();
    auto* e = enemy->AddComponent<FlyEnemy>();
    enemy->AddComponent<FlyHealth>();
    Ref<Node> alive(enemy);
    Frames(2);
    EXPECT_FALSE(e->hasSpawn);
    EXPECT_FALSE(move->GetEnabled());
    EXPECT_FALSE(gun->GetEnabled());
    EXPECT_FALSE(enemy->GetComponent<BoxCollider2D>()->GetEnabled());
    EXPECT_FLOAT_EQ(enemy->GetTransform()->GetPosition().x, 15);
    // Its left edge (14.5) comes into view when the camera reaches 4.5, at 0.45 s.
    RunUntil(0.4);
    EXPECT_FALSE(e->hasSpawn);
    RunUntil(0.5);
    EXPECT_TRUE(e->hasSpawn);
    EXPECT_TRUE(move->GetEnabled());
    RunUntil(1.52);
    // Fired at about 0.48, 0.73, 0.98, 1.23 and 1.48 s; enemy shots fly left at 15.
    auto shots = Live<FlyShot>();
    EXPECT_EQ(shots.size(), 5u);
    for (FlyShot* s : shots) {
        EXPECT_TRUE(s->isEnemyShot);
        EXPECT_FLOAT_EQ(s->GetNode()->GetComponent<FlyMove>()->SpeedDir.x, -1);
        EXPECT_FLOAT_EQ(s->GetNode()->GetComponent<FlyMove>()->SpeedConst.x, 15);
    }
    // The enemy drifts right at 2 while the camera goes at 10: it leaves the view on the left
    // when its right edge 15.5 + 2 (t − 0.45) falls below 10t − 10 (about 3.08 s).
    RunUntil(3.03);
    EXPECT_TRUE(alive);
    RunUntil(3.13);
    EXPECT_FALSE(alive);
}

// Shots hurt only the other side: a player shot an enemy, an enemy shot the flyer.
TEST_F(FlightGameTest, ShotsHurtOnlyTheOtherSide) {
    struct Case {
        bool enemyShot;
        bool enemyTarget;
        bool hurts;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy shot " << c.enemyShot << ", enemy target " << c.enemyTarget);
        Node* target = Box("target", {0, 0});
        auto* h = target->AddComponent<FlyHealth>();
        h->hp = 3;
        h->isEnemy = c.enemyTarget;
        Node* shot = Box("shot", {5, 0}, {0.2f, 0.2f});
        shot->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* s = shot->AddComponent<FlyShot>();
        s->isEnemyShot = c.enemyShot;
        s->damage = 2;
        Ref<Node> shotAlive(shot);
        Frames(2);
        shot->GetTransform()->SetPosition({0.5f, 0, 0});
        Frames(2);
        EXPECT_EQ(h->hp, c.hurts ? 1 : 3);
        EXPECT_EQ(static_cast<bool>(shotAlive), !c.hurts);
        Object::Destroy(target);
        if (shotAlive) Object::Destroy(shot);
        Frames(1);
    }
}

// A second hit that takes the last point destroys the node; a shot lives 10 s at most.
TEST_F(FlightGameTest, HealthRunsOutAndShotsExpire) {
    Node* target = Node::Create("t");
    auto* h = target->AddComponent<FlyHealth>();
    h->hp = 2;
    Ref<Node> alive(target);
    h->Damage(1);
    Frames(1);
    EXPECT_TRUE(alive);
    h->Damage(1);
    Frames(1);
    EXPECT_FALSE(alive);

    Node* shot = Node::Create("shot");
    shot->AddComponent<FlyShot>();
    Ref<Node> shotAlive(shot);
    RunUntil(Time::time() + 9.9);
    EXPECT_TRUE(shotAlive);
    RunUntil(Time::time() + 0.2);
    EXPECT_FALSE(shotAlive);
}

// Ramming an enemy named "Poulpi…" destroys it and costs the flyer one point; another node
// does nothing.
TEST_F(FlightGameTest, FlyerRammingAnEnemy) {
    Node* flyer = Box("Flyer", {-5, 0}, {1, 1});
    auto* body = flyer->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    auto* p = flyer->AddComponent<FlyPlayer>();
    p->SpeedConst = {0, 0};
    auto* mine = flyer->AddComponent<FlyHealth>();
    mine->isEnemy = false;
    mine->hp = 3;
    Node* rock = Box("Rock", {-5, 3}, {1, 1});
    rock->AddComponent<FlyEnemy>();
    rock->AddComponent<FlyHealth>()->hp = 5;
    Node* enemy = Picture("Poulpi_1", {-5, -3, 0});
    enemy->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    enemy->AddComponent<FlyEnemy>();
    enemy->AddComponent<FlyHealth>()->hp = 5;
    Ref<Node> enemyAlive(enemy), rockAlive(rock);
    Frames(3);  // the enemy spawns (it is in view) and turns its collider on
    body->SetPosition({-5, 3});
    flyer->GetTransform()->SetPosition({-5, 3, 0});
    Frames(3);
    EXPECT_TRUE(rockAlive);
    EXPECT_EQ(mine->hp, 3);
    body->SetPosition({-5, -3});
    flyer->GetTransform()->SetPosition({-5, -3, 0});
    Frames(3);
    EXPECT_FALSE(enemyAlive);
    EXPECT_EQ(mine->hp, 2);
}

// A weapon without a shot template or with a bad rate says so and fires nothing endless.
TEST_F(FlightGameTest, WeaponBadContent) {
    Node* n = Node::Create("gun");
    auto* w = n->AddComponent<FlyWeapon>();
    w->shootingRate = -1;
    Frames(1);
    EXPECT_FLOAT_EQ(w->shootingRate, 0);
    EXPECT_EQ(w->Attack(false), nullptr);
    EXPECT_EQ(Errors().size(), 2u);
    w->shotTemplate = ShotTemplate();
    Node* shot = w->Attack(false);
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->GetComponent<FlyShot>()->isEnemyShot);
    EXPECT_FLOAT_EQ(shot->GetComponent<FlyMove>()->SpeedConst.x, 10);
}

}  // namespace
}  // namespace minigames_test
