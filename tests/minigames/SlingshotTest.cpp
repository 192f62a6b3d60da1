// The slingshot game: damage pictures and breaking by squared impact speed, and the star score
// each level control hands to the result panel 6 s after the last pig or bird is gone.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "levels/FinishUi.h"
#include "minigames/Bird1.h"
#include "minigames/SlingshotLevelControl.h"
#include "presentation/CameraControl.h"
#include "minigames/SlingshotTarget.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class SlingshotTest : public MinigameWorld {
protected:
    void SetUp() override {
        MinigameWorld::SetUp();
        FinishUi::MyScore = -1;
        FinishUi::isFinish = false;
        CameraControl::SceneScale = true;
    }
    void TearDown() override {
        FinishUi::MyScore = 0;
        FinishUi::isFinish = false;
        CameraControl::SceneScale = true;
        MinigameWorld::TearDown();
    }
    // The slingshot at the origin (a static body), its band anchors either side above it and a
    // kinematic bird of radius 0.3 on the ground at (-3, -2.5), its spring (off until thrown)
    // to the slingshot.
    Bird1* MakeBird(const char* name = "Bird") {
        if (!centre) {
            Node* c = Node::Create("Centre");
            centre = c->AddComponent<Rigidbody2D>();
            centre->SetBodyType(RigidbodyType2D::Static);
            left = Node::Create("Left")->AddComponent<LineRenderer>();
            left->GetTransform()->SetPosition({-0.4f, 0.3f, 0});
            right = Node::Create("Right")->AddComponent<LineRenderer>();
            right->GetTransform()->SetPosition({0.4f, 0.3f, 0});
        }
        Node* n = Node::Create(name);
        n->SetTag("Bird1");
        n->GetTransform()->SetPosition({-3, -2.5f, 0});
        n->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        auto* body = n->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* s = n->AddComponent<SpringJoint2D>();
        s->SetConnectedBody(centre);
        s->SetConnectedAnchor({0, 0});
        s->SetDistance(0.005f);
        s->SetFrequency(2);
        s->SetEnabled(false);  // until the bird is thrown
        auto* b = n->AddComponent<Bird1>();
        b->catapultLineLeft = left;
        b->catapultLineRight = right;
        return b;
    }
    // Seats the bird as the end of its jump clip does.
    void Seat(Bird1* b) {
        b->GetNode()->SendMessage("initBird");
        b->GetTransform()->SetPosition({0, 0, 0});
        Frames(1);
    }
    Rigidbody2D* centre = nullptr;
    LineRenderer* left = nullptr;
    LineRenderer* right = nullptr;
};

// Thresholds 1, 4, 9, 16: a speed exactly on a threshold changes nothing; above 16 it breaks.
TEST_F(SlingshotTest, DamagePicturesAndBreaking) {
    Node* n = Picture("Wood", {0, 0, 0});
    auto* w = n->AddComponent<Wood1>();
    w->damageImpactSpeedSqr1 = 1, w->damageImpactSpeedSqr2 = 4, w->damageImpactSpeedSqr3 = 9, w->damageImpactSpeedSqr4 = 16;
    auto* r = n->GetComponent<SpriteRenderer>();
    Sprite* start = r->GetSprite();
    auto s1 = std::make_shared<Sprite>(), s2 = std::make_shared<Sprite>(), s3 = std::make_shared<Sprite>();
    w->sprite1 = s1.get(), w->sprite2 = s2.get(), w->sprite3 = s3.get();
    struct Case {
        float s;
        Sprite* shown;
    } cases[] = {{0.5f, start}, {1, start}, {2, s1.get()}, {4, s1.get()}, {5, s2.get()}, {9, s2.get()}, {10, s3.get()}, {16, s3.get()}};
    for (const Case& c : cases) {
        w->Hit(c.s);
        EXPECT_EQ(r->GetSprite(), c.shown) << c.s;
    }
    Ref<Node> alive(n);
    w->Hit(17);
    EXPECT_FALSE(r->GetEnabled());
    RunUntil(Time::time() + 0.9);
    EXPECT_TRUE(alive);
    RunUntil(Time::time() + 0.2);
    EXPECT_FALSE(alive);
}

// Scores from the counts of the last frame tick, 6 s after one of the two sets became empty.
TEST_F(SlingshotTest, LevelScores) {
    struct Case {
        int level, pigs, birds, score;
    } cases[] = {{1, 1, 0, 0}, {1, 2, 0, 3}, {1, 0, 1, 3}, {2, 1, 0, 0}, {2, 0, 1, 3}, {2, 0, 2, 2},
                 {3, 1, 0, 0}, {3, 0, 2, 3}, {3, 0, 1, 2}, {3, 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", pigs " << c.pigs << ", birds " << c.birds);
        Node* root = Node::Create("Level");
        FinishUi::MyScore = -1;
        FinishUi::isFinish = false;
        for (int i = 0; i < c.pigs; ++i) Node::Create("pig", root->GetTransform())->SetTag("Pig1");
        for (int i = 0; i < c.birds; ++i) Node::Create("bird", root->GetTransform())->SetTag("Bird1");
        Node* ctl = Node::Create("Control", root->GetTransform());
        SlingshotLevelControl* l = nullptr;
        if (c.level == 1) l = ctl->AddComponent<SlingshotLevel1Control>();
        else if (c.level == 2) l = ctl->AddComponent<SlingshotLevel2Control>();
        else l = ctl->AddComponent<SlingshotLevel3Control>();
        Frames(1);
        EXPECT_FALSE(l->isFinish);
        RunUntil(Time::time() + 5.9);
        EXPECT_FALSE(FinishUi::isFinish);
        RunUntil(Time::time() + 0.2);
        EXPECT_TRUE(FinishUi::isFinish);
        EXPECT_EQ(FinishUi::MyScore, c.score);
        Object::Destroy(root);
        Frames(1);
    }
}

// While both pigs and birds are left nothing happens; the score uses the counts of the last
// tick before it is written, not those when the wait began.
TEST_F(SlingshotTest, LevelWaitsAndCountsAtTheEnd) {
    Node* pig = Node::Create("pig");
    pig->SetTag("Pig1");
    Node* bird = Node::Create("bird");
    bird->SetTag("Bird1");
    Node::Create("bird")->SetTag("Bird1");
    auto* l = Node::Create("Control")->AddComponent<SlingshotLevel2Control>();
    RunUntil(2);
    EXPECT_TRUE(l->isFinish);
    EXPECT_EQ(l->Pig1s.size(), 1u);
    Object::Destroy(pig);
    RunUntil(Time::time() + 3);
    Object::Destroy(bird);  // two birds when the wait began, one at its end: 3 stars
    RunUntil(Time::time() + 3.2);
    EXPECT_FALSE(l->isFinish);
    EXPECT_TRUE(FinishUi::isFinish);
    EXPECT_EQ(FinishUi::MyScore, 3);
    EXPECT_TRUE(Errors().empty());
}

// On the ground a tap (released over the bird) sets the animator's "isJump"; the jump clip's
// initBird seats the bird: animator gone, spring and slingshot taken, bands from their anchors
// on "Foreground" (left 3, right 1), the stretch squared and the collider's radius kept.
TEST_F(SlingshotTest, TapJumpsAndInitBirdSeats) {
    Bird1* b = MakeBird();
    auto* anim = b->GetNode()->AddComponent<Animator>();
    std::string error;
    auto ctrl = AnimatorController::FromJson(R"({"parameters": [{"name": "isJump", "type": "bool"}], "states": [{"name": "idle"}]})",
                                             "bird", nullptr, &error);
    ASSERT_NE(ctrl, nullptr) << error;
    anim->SetControllerOwned(ctrl);
    Frames(1);
    Press({-3, -2.5f});
    Release({3, 2});  // let go elsewhere: no hop
    EXPECT_FALSE(anim->GetBool("isJump"));
    Press({-3, -2.5f});
    Release({-3, -2.5f});
    EXPECT_TRUE(anim->GetBool("isJump"));
    EXPECT_FALSE(b->isReady);
    Ref<Animator> gone(anim);
    Seat(b);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(b->isReady);
    EXPECT_EQ(b->spring.Get(), b->GetNode()->GetComponent<SpringJoint2D>());
    EXPECT_EQ(b->catapult.Get(), centre->GetTransform());
    EXPECT_FLOAT_EQ(b->maxStretchSqr, 16);
    EXPECT_FLOAT_EQ(b->circleRadius, 0.3f);
    EXPECT_EQ(left->GetPosition(0), Vector3(-0.4f, 0.3f, 0));
    EXPECT_EQ(right->GetPosition(0), Vector3(0.4f, 0.3f, 0));
    EXPECT_EQ(left->GetSortingLayerName(), "Foreground");
    EXPECT_EQ(right->GetSortingLayerName(), "Foreground");
    EXPECT_EQ(left->sortingOrder, 3);
    EXPECT_EQ(right->sortingOrder, 1);
    // Scripts read the rays as tables of origin and direction.
    Env().Set("bird", Value(static_cast<Object*>(b)));
    EXPECT_EQ(Run("local r = bird.leftCatapultToProjectile return r.origin.x").AsNumber(), -0.4f);
    EXPECT_TRUE(Run("return bird.isReady and bird.maxStretchSqr == 16").AsBool());
}

// Where the pull holds the bird: at most maxStretch from the centre, and the ground clamps
// (y -0.5 for -0.8 < x < 0.5 below -1, else not below -2.57). A negative stretch from content
// is an error line and holds the bird at the centre.
TEST_F(SlingshotTest, PullLimits) {
    Bird1* stiff = MakeBird("Stiff");
    stiff->maxStretch = -2;
    Seat(stiff);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(stiff->PullPoint({-3, 1}), Vector2(0, 0));
    Object::Destroy(stiff->GetNode());
    Bird1* b = MakeBird();
    Seat(b);
    struct Case {
        Vector2 pointer, held;
    } cases[] = {{{-10, 0}, {-4, 0}}, {{0, -3}, {0, -0.5f}}, {{2, -3}, {2, -2.57f}}, {{-0.8f, -3}, {-0.8f, -2.57f}},
                 {{0.4f, -1.2f}, {0.4f, -0.5f}}, {{0.4f, -1}, {0.4f, -1}}, {{-2, 1}, {-2, 1}}, {{-6, -8}, {-2.4f, -2.57f}}};
    for (const Case& c : cases) {
        const Vector2 p = b->PullPoint(c.pointer);
        EXPECT_NEAR(p.x, c.held.x, 1e-4) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(p.y, c.held.y, 1e-4) << c.pointer.x << "," << c.pointer.y;
    }
    // Dragged by the mouse 10 units to the left: held 4 units out, panning off meanwhile.
    Press({0, 0});
    EXPECT_TRUE(b->clickedOn);
    EXPECT_FALSE(CameraControl::SceneScale);
    EXPECT_FALSE(b->spring->GetEnabled());
    Input::InjectMouseMove(Screen(-10, 0));
    Frames(2);
    EXPECT_NEAR(b->GetTransform()->GetPosition().x, -4, 1e-3);
    EXPECT_NEAR(b->GetTransform()->GetPosition().y, 0, 1e-3);
    // The bands reach past the bird on the line from the left anchor, thinner the farther out.
    EXPECT_NEAR(left->startWidth, 0.15f, 1e-4);
    const Vector3 end = left->GetPosition(1);
    const Vector3 anchor(-0.4f, 0.3f, 0);
    const Vector3 bird = b->GetTransform()->GetPosition();
    EXPECT_NEAR((end - anchor).Magnitude(), (bird - anchor).Magnitude() + 0.3f, 1e-3);
    EXPECT_EQ(right->GetPosition(1), end);
    // Removed while held: panning comes back.
    Object::Destroy(b->GetNode());
    Frames(1);
    EXPECT_TRUE(CameraControl::SceneScale);
    Input::InjectMouseButton(0, false, Screen(-10, 0));
}

// Launches at several angles and strengths: released, the spring throws the bird towards and
// past the centre; it leaves the spring as soon as it slows, keeping its top speed, in the
// direction opposite to the pull and faster for a longer pull. A pointer let go far beyond the
// stretch limit (away from the bird it holds) still throws it.
TEST_F(SlingshotTest, LaunchAnglesAndStrengths) {
    struct Case {
        Vector2 pull;
    } cases[] = {{{-2, -1}}, {{-4, -1}}, {{-3, 0.5f}}, {{-1.5f, -2.5f}}, {{-9, -1}}};
    float lastSpeed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << "," << c.pull.y);
        Bird1* b = MakeBird();
        Seat(b);
        Press({0, 0});
        Input::InjectMouseMove(Screen(c.pull.x, c.pull.y));
        Frames(2);
        Input::InjectMouseButton(0, false, Screen(c.pull.x, c.pull.y));
        Frames(1);
        EXPECT_FALSE(b->clickedOn);
        EXPECT_TRUE(b->isFollow);
        EXPECT_TRUE(CameraControl::SceneScale);
        auto* body = b->GetNode()->GetComponent<Rigidbody2D>();
        EXPECT_EQ(body->GetBodyType(), RigidbodyType2D::Dynamic);
        for (int i = 0; i < 120 && b->spring; ++i) Frames(1);
        ASSERT_FALSE(b->spring) << "the spring let go";
        const Vector2 v = body->GetVelocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        const float pull = std::sqrt(c.pull.x * c.pull.x + c.pull.y * c.pull.y);
        // Thrown away from the pull.
        EXPECT_GT((v.x * -c.pull.x + v.y * -c.pull.y) / (speed * pull), 0.8f);
        if (c.pull.x == -4) EXPECT_GT(speed, lastSpeed);
        lastSpeed = speed;
        // The camera follows, keeping its depth.
        Frames(3);
        const Vector3 cam = camera->GetTransform()->GetPosition();
        const Vector3 at = b->GetTransform()->GetPosition();
        EXPECT_NEAR(cam.x, at.x, 1e-3);
        EXPECT_NEAR(cam.y, at.y, 1e-3);
        EXPECT_EQ(cam.z, -10);
        // A thrown bird is not caught back.
        Input::InjectMouseButton(0, true, Screen(cam.x, cam.y));
        Frames(1);
        Input::InjectMouseButton(0, false, Screen(cam.x, cam.y));
        EXPECT_FALSE(b->clickedOn);
        Object::Destroy(b->GetNode());
        Frames(1);
        camera->GetTransform()->SetPosition({0, 0, -10});
    }
}

// After release: the bands straighten every 0.1 s for 1 s (crossed, anchor to anchor) and a
// puff falls every 0.15 s, smoke1 and smoke2 in turn, until the first solid contact; the bird
// bursts 5 s after that contact and is gone 0.5 s later.
TEST_F(SlingshotTest, PuffsBandsAndHit) {
    Node* smokeA = Picture("SmokeA", {0, 0, 0});
    Node* smokeB = Picture("SmokeB", {0, 0, 0});
    smokeA->SetActive(false);
    smokeB->SetActive(false);
    Bird1* b = MakeBird();
    b->smoke1 = smokeA;
    b->smoke2 = smokeB;
    Node* level = Node::Create("Level");
    b->GetTransform()->SetParent(level->GetTransform());
    Seat(b);
    Press({0, 0});
    Input::InjectMouseMove(Screen(-3, 1));
    Frames(2);
    Input::InjectMouseButton(0, false, Screen(-3, 1));
    const double released = Time::time();
    Frames(1);
    RunUntil(released + 0.5);
    std::vector<std::string> names;
    for (auto& c : level->Children())
        if (c.get() != b->GetNode()) names.push_back(c->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"SmokeA", "SmokeB", "SmokeA"}));
    RunUntil(released + 1.05);
    EXPECT_EQ(left->GetPosition(1), Vector3(0.4f, 0.3f, 0));
    EXPECT_EQ(right->GetPosition(1), Vector3(-0.4f, 0.3f, 0));
    // A wall where the bird is: the first contact stops the camera and the puffs.
    const Vector3 at = b->GetTransform()->GetPosition();
    Box("Wall", {at.x, at.y}, {3, 3})->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    Frames(3);
    ASSERT_TRUE(b->HasHit());
    EXPECT_FALSE(b->isFollow);
    const size_t puffs = level->Children().size();
    const double hitAt = Time::time();
    RunUntil(hitAt + 1);
    EXPECT_EQ(level->Children().size(), puffs);
    Ref<Node> alive(b->GetNode());
    RunUntil(hitAt + 4.9);
    EXPECT_TRUE(b->GetNode()->GetComponent<CircleCollider2D>()->GetEnabled());
    RunUntil(hitAt + 5.1);
    EXPECT_FALSE(b->GetNode()->GetComponent<CircleCollider2D>()->GetEnabled());
    EXPECT_TRUE(alive);
    RunUntil(hitAt + 5.7);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace minigames_test
