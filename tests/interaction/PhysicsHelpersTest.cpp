// The physics helpers: the burst and removal timings of RigidBodyBhv, its once contacts, the
// scatter of Rigid2dMgr and the kinematic step of Rigid2dObj.
#include "InteractionWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "interaction/Rigid2dMgr.h"
#include "interaction/Rigid2dObj.h"
#include "interaction/RigidBodyBhv.h"

namespace interaction_test {
namespace {

using PhysicsHelpersTest = InteractionWorld;

// Two solid collisions 1 s apart: the burst comes 2 s after the first (collider off, picture
// hidden) and the node goes 1 s later, so the second burst never runs. A once contact fires
// on the first contact only, and its entry stays.
TEST_F(PhysicsHelpersTest, BurstTimingsAndOnceContacts) {
    Node* fruit = Box("Fruit", {0, 0}, {1, 1});
    fruit->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* sprite = fruit->AddComponent<SpriteRenderer>();
    auto* bhv = fruit->AddComponent<RigidBodyBhv>();
    Node* ground = Box("Ground", {0, -5}, {10, 1});
    ground->SetTag("Ground");
    int hits = 0;
    bhv->SetCollectionEvent("Ground", ActionEx([&](Value) { ++hits; }), true);
    Frames(1);
    Ref<Node> alive(fruit);
    Collision2D hit;
    hit.collider = Ref<Collider2D>(ground->GetComponent<Collider2D>());
    hit.otherCollider = Ref<Collider2D>(fruit->GetComponent<Collider2D>());
    const double t0 = Time::time();
    bhv->OnCollisionEnter2D(hit);
    RunUntil(t0 + 1);
    bhv->OnCollisionEnter2D(hit);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(bhv->collEvents.size(), 1u);
    RunUntil(t0 + 1.98);
    EXPECT_TRUE(sprite->GetEnabled());
    RunUntil(t0 + 2.02);
    EXPECT_FALSE(sprite->GetEnabled());
    EXPECT_FALSE(fruit->GetComponent<Collider2D>()->GetEnabled());
    RunUntil(t0 + 2.98);
    EXPECT_TRUE(alive);
    RunUntil(t0 + 3.05);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(HasLine("RigidBodyBhv Fruit collides with tag Ground name Ground"));
}

// Real contacts: a pushed body falls onto the ground; without AutoDestroy it stays.
TEST_F(PhysicsHelpersTest, ForceMakesTheBodyDynamic) {
    Node* ball = Box("Ball", {0, 0}, {1, 1});
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* bhv = ball->AddComponent<RigidBodyBhv>();
    bhv->AutoDestroy = false;
    bhv->Force = {0, -50};
    Box("Floor", {0, -3}, {10, 1})->SetTag("Floor");
    std::vector<std::string> seen;
    bhv->SetCollectionEvent("Floor", ActionEx([&](Value v) {
                                auto* t = dynamic_cast<Transform*>(v.AsObject());
                                seen.push_back(t ? t->GetNode()->GetName() : "?");
                            }),
                            false);
    Frames(1);
    bhv->ActiveForce();
    EXPECT_TRUE(bhv->IsActive);
    RunUntil(Time::time() + 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"Floor"}));
    EXPECT_EQ(body->GetBodyType(), RigidbodyType2D::Dynamic);
}

// Amout 20 copies, one every 0.05 s: about a second; each under "Pool", inside the box, turned
// by a whole angle below 180. Without samples: one error line.
TEST_F(PhysicsHelpersTest, ScatterTakesAboutASecond) {
    Node* mgr = Node::Create("Confetti");
    Node* sample = Node::Create("Sample", mgr->GetTransform());
    for (const char* name : {"Red", "Blue"}) {
        Node* s = Node::Create(name, sample->GetTransform());
        s->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        s->AddComponent<BoxCollider2D>();
        s->AddComponent<RigidBodyBhv>()->AutoDestroy = false;
        s->SetActive(false);
    }
    Node* pool = Node::Create("Pool", mgr->GetTransform());
    auto* scatter = mgr->AddComponent<Rigid2dMgr>();
    scatter->Range = {10, 4};
    const double t0 = Time::time();
    RunUntil(t0 + 0.5);
    EXPECT_GT(pool->GetChildCount(), 8);
    EXPECT_LT(pool->GetChildCount(), 13);
    RunUntil(t0 + 1.05);
    EXPECT_EQ(pool->GetChildCount(), 20);
    RunUntil(t0 + 1.5);
    EXPECT_EQ(pool->GetChildCount(), 20);
    for (auto& c : pool->Children()) {
        EXPECT_TRUE(c->GetActiveSelf());
        EXPECT_TRUE(c->GetComponent<RigidBodyBhv>()->IsActive);
    }

    Node* empty = Node::Create("Empty");
    Node::Create("Sample", empty->GetTransform());
    Node::Create("Pool", empty->GetTransform());
    empty->AddComponent<Rigid2dMgr>();
    Frames(3);
    EXPECT_EQ(Errors().size(), 1u);
}

// Speed (0, 0), Acc (0, -10), a physics step of 0.02 s: the first step moves down by 0.008
// (the acceleration enters twice).
TEST_F(PhysicsHelpersTest, KinematicMoverStep) {
    Time::SetFixedDeltaTime(0.02f);
    Node* n = Node::Create("Flyer");
    auto* body = n->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* mover = n->AddComponent<Rigid2dObj>();
    mover->SetAcc({0, -10});
    Frames(1);
    const float y0 = n->GetTransform()->GetPosition().y;
    float y = y0;
    for (int i = 0; i < 10 && y == y0; ++i) {
        Frames(1);
        y = n->GetTransform()->GetPosition().y;
    }
    EXPECT_NEAR(y - y0, -0.008f, 1e-5);
    mover->SetSpeed({1, 0, 0}, 90);
    mover->SetLifeTime(0.5f);
    Ref<Node> alive(n);
    RunUntil(Time::time() + 0.6);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace interaction_test
