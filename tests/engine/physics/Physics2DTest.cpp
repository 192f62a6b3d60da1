// 2D physics: bodies and placement, contacts and triggers in the right order and step,
// queries with layer masks, kinematic moves, springs and degenerate shapes.
#include "PhysicsFixture.h"

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

using namespace physics_test;

namespace {

// A script-like component that only reflects the message names (no handler interface).
class NamedListener : public Component {
    SPROUT_OBJECT(NamedListener, Component)
public:
    std::vector<std::string> heard;
    static void Reflect(TypeBuilder<NamedListener>& t) {
        t.Base<Component>()
            .Method("OnTriggerEnter2D", [](NamedListener* l, Collider2D* o) { l->heard.push_back("enter " + NameOf(o)); })
            .Method("OnTriggerExit2D", [](NamedListener* l, Collider2D* o) { l->heard.push_back("exit " + NameOf(o)); })
            .Method("OnCollisionEnter2D", [](NamedListener* l, Collision2D* c) {
                l->heard.push_back("collision " + NameOf(c->GetCollider()));
            });
    }
};

class Physics2DTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        TypeRegistry::Get().Register<NamedListener>();
    }
    // A static floor whose top is at y = 0.
    Node* Floor() {
        Node* n;
        auto* box = Make<BoxCollider2D>("floor", {0, -0.5f, 0}, &n);
        box->SetSize({20, 1});
        return n;
    }
};

// A body dropped on a floor comes to rest on it; the contact begins once, in the step where
// the bodies first touch, then stays every step, and nothing reports an exit.
TEST_F(Physics2DTest, FallingBodyRestsOnFloorWithOneEnterThenStays) {
    Node* floor = Floor();
    floor->AddComponent<Recorder>();
    Node* ball;
    Make<Rigidbody2D>("ball", {0, 2, 0}, &ball);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* rec = ball->AddComponent<Recorder>();
    Frames(150);
    EXPECT_NEAR(ball->GetTransform()->GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(Count("ball center floor"), 1u);
    EXPECT_EQ(Count("floor center ball"), 1u);
    EXPECT_EQ(Count("cexit"), 0u);
    // The first stay comes the step after the enter, on both sides.
    auto first = [&](const std::string& what) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].find(what) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    ASSERT_GE(first("ball cstay floor"), 0);
    EXPECT_LT(first("ball center floor"), first("ball cstay floor"));
    // Dropped from 2 m onto a floor 1.5 m below its bottom: about sqrt(2 g h) when it hits.
    ASSERT_EQ(rec->relativeVelocities.size(), 1u);
    EXPECT_NEAR(rec->relativeVelocities[0].Magnitude(), std::sqrt(2 * 9.81f * 1.5f), 0.4f);
}

// Disabling a collider that touches another reports the exit at once, to both sides.
TEST_F(Physics2DTest, DisablingATouchingColliderReportsExitAtOnce) {
    Node* floor = Floor();
    floor->AddComponent<Recorder>();
    Node* box;
    Make<Rigidbody2D>("box", {0, 0.5f, 0}, &box);
    auto* col = box->AddComponent<BoxCollider2D>();
    box->AddComponent<Recorder>();
    Frames(3);
    ASSERT_EQ(Count("box center floor"), 1u);
    col->SetEnabled(false);
    EXPECT_EQ(Count("box cexit floor"), 1u);
    EXPECT_EQ(Count("floor cexit box"), 1u);
    Frames(3);
    EXPECT_EQ(Count("cexit"), 2u);
}

// The drag-and-drop case: a trigger without a body, moved by hand over static colliders,
// reports enter in the next step, stays while it overlaps, and exits when moved off.
TEST_F(Physics2DTest, TriggerMovedByHandOverStaticColliders) {
    Node* area;
    Make<BoxCollider2D>("area", {5, 0, 0}, &area);
    area->AddComponent<Recorder>();
    Node* item;
    auto* itemCol = Make<BoxCollider2D>("item", {0, 0, 0}, &item);
    itemCol->SetIsTrigger(true);
    item->AddComponent<Recorder>();
    auto* named = item->AddComponent<NamedListener>();
    Frames(2);
    EXPECT_TRUE(log.empty());
    item->GetTransform()->SetPosition({4.6f, 0.2f, 0});
    Frames(1);
    long frame = Time::frameCount();
    EXPECT_EQ(Count("item tenter area @" + std::to_string(frame)), 1u);
    EXPECT_EQ(Count("area tenter item @" + std::to_string(frame)), 1u);
    Frames(2);
    EXPECT_EQ(Count("item tstay area"), 2u);
    item->GetTransform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Count("item texit area @" + std::to_string(Time::frameCount())), 1u);
    EXPECT_EQ(named->heard, (std::vector<std::string>{"enter area", "exit area"}));
}

// A trigger toggled while it overlaps: leaving trigger mode ends the trigger pair at once.
TEST_F(Physics2DTest, TriggerTurnedSolidEndsItsPairs) {
    Make<BoxCollider2D>("area", {0, 0, 0});
    Node* item;
    auto* col = Make<BoxCollider2D>("item", {0.5f, 0, 0}, &item);
    item->AddComponent<Recorder>();
    col->SetIsTrigger(true);
    Frames(1);
    ASSERT_EQ(Count("item tenter area"), 1u);
    col->SetIsTrigger(false);
    EXPECT_EQ(Count("item texit area"), 1u);
}

// A dynamic body falling through a trigger zone enters and then leaves it.
TEST_F(Physics2DTest, BodyFallsThroughTriggerZone) {
    Node* zone;
    auto* z = Make<BoxCollider2D>("zone", {0, 0, 0}, &zone);
    z->SetIsTrigger(true);
    z->SetSize({4, 1});
    zone->AddComponent<Recorder>();
    Node* ball;
    Make<Rigidbody2D>("ball", {0, 2, 0}, &ball);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Frames(120);
    EXPECT_EQ(Count("zone tenter ball"), 1u);
    EXPECT_EQ(Count("zone texit ball"), 1u);
    EXPECT_LT(ball->GetTransform()->GetPosition().y, -1.f);
}

// Ray casts and point queries honour layer masks and pick the nearest hit.
TEST_F(Physics2DTest, QueriesHonourLayerMasks) {
    Node* near;
    Make<BoxCollider2D>("near", {3, 0, 0}, &near);
    Node* far;
    Make<BoxCollider2D>("far", {6, 0, 0}, &far);
    far->SetLayer(8);
    struct Case {
        int mask;
        const char* expected;
        float distance;
    } cases[] = {
        {-1, "near", 2.5f},
        {1 << 8, "far", 5.5f},
        {1 << 3, nullptr, 0},
    };
    for (auto& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.mask;
        EXPECT_EQ(hit.collider->GetNode()->GetName(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    }
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));          // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10.0f));         // no direction
    RaycastHit2D inside = Physics2D::Raycast({3, 0}, {1, 0}, 10.0f);  // starts inside
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), far->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}, 1), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    // A moved collider is seen by the next query without waiting for a step.
    near->GetTransform()->SetPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), near->GetComponent<Collider2D>());
}

// Collider overlap into the caller's buffer: never more than the buffer holds.
TEST_F(Physics2DTest, OverlapColliderFillsCallersBuffer) {
    auto* probe = Make<BoxCollider2D>("probe", {0, 0, 0});
    probe->SetSize({10, 1});
    for (int i = 0; i < 5; ++i) Make<CircleCollider2D>("c" + std::to_string(i), {float(i) - 2, 0, 0});
    Make<CircleCollider2D>("away", {0, 5, 0});
    Collider2D* buf[3] = {};
    EXPECT_EQ(probe->OverlapCollider(-1, buf), 3);
    std::vector<Collider2D*> big(16);
    EXPECT_EQ(probe->OverlapCollider(-1, big), 5);
}

// A kinematic MovePosition lands exactly on its target after the next step.
TEST_F(Physics2DTest, KinematicMoveLandsOnTarget) {
    Node* n;
    auto* rb = Make<Rigidbody2D>("k", {0, 0, 0}, &n);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    n->AddComponent<BoxCollider2D>();
    Frames(1);
    // Speed (0, 0), acceleration (0, -10), step 0.02: the first move is 0.008 down.
    float dt = Time::fixedDeltaTime();
    Vector2 speed{0, 0}, acc{0, -10};
    speed += acc * dt;
    rb->MovePosition(rb->GetPosition() + (speed + acc * dt) * dt);
    Frames(1);
    EXPECT_NEAR(n->GetTransform()->GetPosition().y, -0.008f, 1e-6f);
    EXPECT_NEAR(rb->GetVelocity().y, 0, 1e-6f);
}

// Gravity scale, forces and body types drive the body as content expects.
TEST_F(Physics2DTest, ForcesAndBodyTypes) {
    Node* a;
    auto* ra = Make<Rigidbody2D>("a", {0, 0, 0}, &a);
    a->AddComponent<BoxCollider2D>();
    ra->SetGravityScale(0);
    ra->AddForce({50, 0}, ForceMode2D::Impulse);  // mass 1: 50 units/s
    Frames(1);
    EXPECT_NEAR(ra->GetVelocity().x, 50, 1e-3f);
    ra->SetBodyType(RigidbodyType2D::Static);
    Vector3 p = a->GetTransform()->GetPosition();
    Frames(5);
    EXPECT_EQ(a->GetTransform()->GetPosition(), p);
    ra->SetBodyType(RigidbodyType2D::Dynamic);
    ra->SetGravityScale(1);
    Frames(10);
    EXPECT_LT(ra->GetVelocity().y, -1.f);
}

// A spring pulls its body back to the anchor; disabling removes it, enabling makes it again.
TEST_F(Physics2DTest, SpringJointPullsAndCanBeToggled) {
    Node* anchor;
    auto* ra = Make<Rigidbody2D>("anchor", {0, 0, 0}, &anchor);
    ra->SetBodyType(RigidbodyType2D::Static);
    Node* bird;
    auto* rb = Make<Rigidbody2D>("bird", {0, 0, 0}, &bird);
    rb->SetGravityScale(0);
    bird->AddComponent<CircleCollider2D>();
    auto* spring = bird->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(ra);
    spring->SetFrequency(2);
    spring->SetDampingRatio(0.5f);
    Frames(1);
    EXPECT_TRUE(spring->HasJoint());
    spring->SetEnabled(false);
    EXPECT_FALSE(spring->HasJoint());
    bird->GetTransform()->SetPosition({3, 0, 0});
    Frames(1);
    spring->autoConfigureConnectedAnchor = false;
    spring->SetDistance(0);
    spring->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(spring->HasJoint());
    Frames(100);
    EXPECT_LT(std::fabs(bird->GetTransform()->GetPosition().x), 0.5f);
    // Destroying the connected body removes the joint with it.
    Object::Destroy(anchor);
    Frames(1);
    EXPECT_FALSE(spring->HasJoint());
}

// A spring between a kinematic body and a static one pulls nothing and keeps both in place
// (the solver's limit terms have no mass to act on there).
TEST_F(Physics2DTest, SpringBetweenBodiesThatAreNotDynamicKeepsThemFinite) {
    auto* ground = Make<Rigidbody2D>("ground", {0, 0, 0});
    ground->SetBodyType(RigidbodyType2D::Static);
    Node* bird;
    auto* rb = Make<Rigidbody2D>("bird", {2, 1, 0}, &bird);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    bird->AddComponent<CircleCollider2D>();
    auto* spring = bird->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(ground);
    spring->SetFrequency(2);
    Frames(5);
    ASSERT_TRUE(spring->HasJoint());
    const Vector3 p = bird->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
    // Made dynamic, the spring pulls it as usual.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    Frames(30);
    EXPECT_TRUE(std::isfinite(bird->GetTransform()->GetPosition().x));
}

// Shapes from content: concave outlines are split, degenerate ones log and make nothing.
TEST_F(Physics2DTest, PolygonShapesFromContent) {
    Node* n;
    auto* poly = Make<PolygonCollider2D>("L", {0, 0, 0}, &n);
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch
    struct Bad {
        const char* name;
        std::vector<Vector2> points;
    } bad[] = {
        {"too few", {{0, 0}, {1, 0}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}},
        {"not a number", {{0, 0}, {NAN, 0}, {1, 1}}},
        {"crossing", {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 2}, {-1, 0.5f}, {0.2f, -1}, {2, 2}, {-2, 1}}},
    };
    for (auto& b : bad) {
        capture->Clear();
        poly->SetPoints(b.points);
        EXPECT_FALSE(poly->HasShapes()) << b.name;
        EXPECT_TRUE(capture->Contains("collider on 'L'")) << b.name;
    }
    auto* edge = Make<EdgeCollider2D>("edge", {0, 5, 0});
    edge->SetPoints({{0, 0}, {0, 0}, {1, 0}});  // a zero-length segment is skipped
    EXPECT_EQ(edge->Fixtures().size(), 1u);
    Frames(1);
}

// Scaling a collider that rests on another rebuilds its shapes without ending the contact.
TEST_F(Physics2DTest, ScalingKeepsContactAlive) {
    Node* floor = Floor();
    Node* box;
    Make<Rigidbody2D>("box", {0, 0.5f, 0}, &box);
    box->AddComponent<BoxCollider2D>();
    box->AddComponent<Recorder>();
    Frames(5);
    ASSERT_EQ(Count("box center floor"), 1u);
    for (int i = 0; i < 5; ++i) {
        floor->GetTransform()->SetLocalScale({1.0f + 0.1f * float(i + 1), 1, 1});
        Frames(1);
    }
    EXPECT_EQ(Count("box center floor"), 1u);
    EXPECT_EQ(Count("box cexit"), 0u);
    EXPECT_NEAR(floor->GetComponent<Collider2D>()->GetBounds().width, 30, 1e-3f);
}

// A handler that destroys its own node during a report does not break the delivery.
TEST_F(Physics2DTest, HandlerDestroyingNodesDuringDelivery) {
    class Destroyer : public Component, public CollisionHandler2D {
    public:
        void OnCollisionEnter2D(Collision2D& c) override {
            GetNode()->SetActive(false);
            Object::Destroy(GetNode());
            if (c.GetGameObject()) c.GetGameObject()->SetActive(false);
        }
    };
    Floor();
    for (int i = 0; i < 4; ++i) {
        Node* n;
        Make<Rigidbody2D>("b" + std::to_string(i), {float(i), 0.6f, 0}, &n);
        n->AddComponent<BoxCollider2D>();
        n->AddComponent<Destroyer>();
    }
    Frames(10);
    EXPECT_EQ(World::Get().Scenes().FindActive("b0"), nullptr);
}

}  // namespace
