// The snake game: segments made from the pool at the spacing, growth, turning and moving from
// the control's events, following only when stretched, pausing, the end; and the food items:
// eaten, not eaten, surprise, and the ones that run away.
#include "MinigameWorld.h"

#include <cmath>

#include "content/SceneResMgr.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/Cake.h"
#include "minigames/Snake.h"
#include "minigames/SnakeHead.h"

namespace minigames_test {
namespace {

class SnakeTest : public MinigameWorld {
protected:
    Snake* MakeSnake() {
        Node* root = Node::Create("Snake");
        Node* headNode = Node::Create("Head", root->GetTransform());
        Node::Create("HeadIcon", headNode->GetTransform())->AddComponent<SpriteRenderer>();
        Node* tpl = Node::Create("Body");
        Node::Create("icon", tpl->GetTransform())->AddComponent<SpriteRenderer>();
        tpl->SetActive(false);
        auto* s = root->AddComponent<Snake>();
        s->bodySource = tpl;
        return s;
    }
    static Vector3 Pos(Transform* t) { return t->GetPosition(); }
    void Send(const char* name, Value v = {}) { EventMgr::Instance()->Send(name, v); }
};

TEST_F(SnakeTest, NewGameHasFiveSegmentsAndGrowsAtTheTail) {
    Snake* s = MakeSnake();
    Frames(1);
    ASSERT_EQ(s->BodyCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Pos(s->BodyAt(i)).y, 0.8f * (i + 1), 1e-4f) << i;
        EXPECT_EQ(s->snakeBodies[i].icon->GetNode()->GetComponent<SpriteRenderer>()->sortingOrder, 99 - i);
    }
    EXPECT_EQ(s->headBody.icon->GetNode()->GetComponent<SpriteRenderer>()->sortingOrder, 100);
    Send("EvtAddBody", Value(2));
    ASSERT_EQ(s->BodyCount(), 6);
    EXPECT_NEAR(Pos(s->BodyAt(5)).y, 4.8f, 1e-4f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SnakeTest, TurnsMovesAndFollowsWhenStretched) {
    Snake* s = MakeSnake();
    Frames(1);
    Send("EvtCtrMove", Value(Vector3(1, 0, 0)));
    EXPECT_NEAR(s->headBody.icon->GetLocalEulerAngles().z, 90.f, 1e-3f);
    EXPECT_NEAR(s->tempAngle.z, 90.f, 1e-3f);
    const Vector3 tail0 = Pos(s->BodyAt(4));
    Send("EvtSnakeStart");
    RunUntil(Time::time() + 1);
    Transform* head = s->head.Get();
    EXPECT_NEAR(Pos(head).x, 3.f, 0.06f);  // 10 x 0.3 units per second
    EXPECT_NEAR(Pos(head).y, 0.f, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        Transform* front = i == 0 ? head : s->BodyAt(i - 1);
        // Each segment follows before the one in front moves on: at most one step (0.05) more.
        EXPECT_LE((Pos(s->BodyAt(i)) - Pos(front)).Magnitude(), 0.8f + 0.051f) << i;
    }
    // The tail only moves once the chain in front of it is stretched.
    EXPECT_GT((Pos(s->BodyAt(4)) - tail0).Magnitude(), 0.f);
    // Pause and clear stop it with its segments; start moves it again.
    for (const char* stop : {"EvtSnakePause", "EvtClearBody"}) {
        Send(stop);
        const float x = Pos(head).x;
        Frames(30);
        EXPECT_FLOAT_EQ(Pos(head).x, x) << stop;
        EXPECT_EQ(s->BodyCount(), 5);
        Send("EvtSnakeStart");
        Frames(30);
        EXPECT_NEAR(Pos(head).x, x + 1.5f, 0.06f);
    }
    // A control at rest leaves the direction alone.
    Send("EvtCtrMove", Value(Vector3(0, 0, 0)));
    EXPECT_NEAR(s->tempAngle.z, 90.f, 1e-3f);
}

// Segments closer than the spacing stay where they are.
TEST_F(SnakeTest, SegmentsWithinTheSpacingStay) {
    Snake* s = MakeSnake();
    s->defaultBodyCount = 2;
    Frames(1);
    s->BodyAt(0)->SetPosition({0, 0.5f, 0});
    s->BodyAt(1)->SetPosition({0, 3, 0});
    s->isGameRunning = true;
    s->speed = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(Pos(s->BodyAt(0)).y, 0.5f);
    EXPECT_NEAR(Pos(s->BodyAt(1)).y, 1.3f, 1e-4f);
}

TEST_F(SnakeTest, BadSpacingAndMissingTemplate) {
    Snake* s = MakeSnake();
    s->bodyDistance = -1;
    s->defaultBodyCount = 3;
    Frames(1);
    s->isGameRunning = true;
    Frames(5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(Pos(s->BodyAt(i)).y));
    EXPECT_EQ(Errors().size(), 1u);
    s->bodySource = nullptr;
    Send("EvtAddBody");
    EXPECT_EQ(s->BodyCount(), 3);
    EXPECT_EQ(Errors().size(), 2u);
}

// A speed that is no number or below 0 leaves the head where it is, with one error line.
TEST_F(SnakeTest, BadSpeedKeepsTheHead) {
    for (float speed : {NAN, -0.3f}) {
        log->Clear();
        Snake* s = MakeSnake();
        s->speed = speed;
        Frames(1);
        const Vector3 at = s->head->GetPosition();
        s->isGameRunning = true;
        Frames(10);
        EXPECT_EQ(s->head->GetPosition(), at) << speed;
        for (int i = 0; i < s->BodyCount(); ++i) EXPECT_TRUE(std::isfinite(Pos(s->BodyAt(i)).y)) << speed;
        EXPECT_EQ(Errors().size(), 1u) << speed;
        Object::Destroy(s->GetNode());
        Frames(1);
    }
}

// Gone, the snake hears nothing more and its pooled segments go with the pools.
TEST_F(SnakeTest, DestroyedSnakeDropsEventsAndPools) {
    Snake* s = MakeSnake();
    Frames(1);
    Ref<Transform> seg = s->BodyAt(0);
    Object::Destroy(s->GetNode());
    Frames(2);
    EXPECT_FALSE(seg);
    Send("EvtAddBody");
    Send("EvtSnakeStart");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SnakeTest, SpritesComeFromTheSceneList) {
    Snake* s = MakeSnake();
    auto* res = s->GetNode()->AddComponent<SceneResMgr>();
    std::vector<std::shared_ptr<Sprite>> keep;
    for (int i = 0; i < 5; ++i) {
        keep.push_back(std::make_shared<Sprite>());
        res->sprList.emplace_back(keep.back().get());
    }
    s->defaultBodyCount = 7;
    Frames(1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s->snakeBodies[i].icon->GetNode()->GetComponent<SpriteRenderer>()->GetSprite(), keep[i % 5].get()) << i;
}

class CakeTest : public SnakeTest {
protected:
    void SetUp() override {
        SnakeTest::SetUp();
        eater = Box("Eater", {0, 0}, {1, 1});
        Listen({"EvtEat", "EvtAddBody", "EvtCakeRestore"});
    }
    Cake* Food(CakeType type, bool canEat, Vector2 off) {
        Node* tpl = Node::Create("Cake");
        Node::Create("Skel", tpl->GetTransform())->AddComponent<SkeletonAnimation>();
        Node::Create("Circle", tpl->GetTransform());
        auto* c = tpl->AddComponent<Cake>();
        c->mainPlayer = eater->GetTransform();
        c->cakeType = type;
        c->closeEyeAnim = "close";
        c->walkAnim = "walk";
        tpl->SetActive(false);
        templates.push_back(tpl);
        Cake* made = Cake::CreateCake(tpl, nullptr, off.x, off.y, 0, canEat);
        return made;
    }
    std::string Heard() {
        std::string s;
        for (auto& h : heard) s += (s.empty() ? "" : ",") + h.name + (h.data.IsInteger() ? " " + std::to_string(h.data.AsInt()) : "");
        heard.clear();
        return s;
    }
    Node* eater = nullptr;
    std::vector<Node*> templates;
};

TEST_F(CakeTest, CreatedNearTheEaterWithEyesClosed) {
    Cake* c = Food(CakeType::Normal, true, {2, 1});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetNode()->GetActiveSelf());
    EXPECT_EQ(c->GetNode()->GetTransform()->GetPosition(), Vector3(2, 1, 0));
    auto* skel = c->GetNode()->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_EQ(skel->calls.size(), 1u);
    EXPECT_EQ(skel->calls[0], "0 close once");
    EXPECT_TRUE(c->cirCleEff->GetNode()->GetActiveSelf());
}

TEST_F(CakeTest, EatenItemsGrowTheSnake) {
    Cake* c = Food(CakeType::Normal, true, {0.5f, 0});
    c->OnTriggerEnter2D(eater->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Heard(), "EvtEat 2");
    RunUntil(Time::time() + 0.45);
    EXPECT_EQ(Heard(), "");
    RunUntil(Time::time() + 0.15);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, "EvtCakeRestore");
    EXPECT_EQ(heard[0].data.As<Cake>(), c);
    EXPECT_EQ(heard[1].name, "EvtAddBody");
    EXPECT_EQ(heard[1].data.AsInt(), 2);
    EXPECT_FALSE(c->GetNode()->GetActiveSelf());
}

TEST_F(CakeTest, NotEatSurpriseAndStrangers) {
    Cake* notEat = Food(CakeType::NotEat, true, {0.5f, 0});
    notEat->OnTriggerEnter2D(eater->GetComponent<BoxCollider2D>());
    RunUntil(Time::time() + 1);
    EXPECT_EQ(Heard(), "EvtEat 4");
    EXPECT_TRUE(notEat->GetNode()->GetActiveSelf());
    Cake* surprise = Food(CakeType::Surprise, true, {0.5f, 0});
    surprise->OnTriggerEnter2D(eater->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(surprise->GetNode()->GetActiveSelf());
    EXPECT_EQ(Heard(), "EvtEat 3");
    // Another collider, or an item that may not be eaten, only shows the circle.
    Node* other = Box("Other", {0, 0}, {1, 1});
    Cake* normal = Food(CakeType::Normal, true, {0.5f, 0});
    normal->OnTriggerEnter2D(other->GetComponent<BoxCollider2D>());
    Cake* shy = Food(CakeType::Normal, false, {2.9f, 3});
    shy->OnTriggerEnter2D(eater->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Heard(), "");
}

// An item that may not be eaten runs away when the eater comes within 3 units and is back in
// the pool 2 s later; far items go away by themselves.
TEST_F(CakeTest, ShyItemsRunAwayAndFarItemsGo) {
    Cake* shy = Food(CakeType::Normal, false, {4, 0});
    Frames(5);
    EXPECT_EQ(Heard(), "");
    eater->GetTransform()->SetPosition({1.5f, 0, 0});
    Frames(1);
    EXPECT_FALSE(shy->cirCleEff->GetNode()->GetActiveSelf());
    auto* skel = shy->GetNode()->GetComponentInChildren<SkeletonAnimation>();
    EXPECT_EQ(skel->calls.back(), "0 walk loop");
    eater->GetTransform()->SetPosition({-5, 0, 0});  // the eater goes; the flight goes on
    const double t = Time::time();
    while (shy->GetNode()->GetActiveSelf() && Time::time() < t + 5) Frames(1);
    EXPECT_NEAR(Time::time() - t, 2.0, 0.1);
    EXPECT_EQ(Heard(), "EvtCakeRestore");

    Cake* far = Food(CakeType::Normal, true, {0, 0});
    eater->GetTransform()->SetPosition({30, 0, 0});
    Frames(1);
    EXPECT_FALSE(far->GetNode()->GetActiveSelf());
    EXPECT_EQ(Heard(), "EvtCakeRestore");
    // With a negative disapearX the item stays, and going away destroys it.
    Cake* keep = Food(CakeType::Normal, true, {0, 0});
    keep->disapearX = -1;
    eater->GetTransform()->SetPosition({60, 0, 0});
    Frames(1);
    ASSERT_TRUE(keep->GetNode()->GetActiveSelf());
    Ref<Node> kn = keep->GetNode();
    keep->UnSpwanSelf();
    Frames(1);
    EXPECT_FALSE(kn);
    EXPECT_TRUE(Errors().empty());
}

// An eater destroyed while an item slides into it takes the item with it: nothing is called
// on the gone nodes.
TEST_F(CakeTest, EaterDestroyedMidMove) {
    Cake* c = Food(CakeType::Normal, true, {0.5f, 0});
    Ref<Node> cn = c->GetNode();
    c->OnTriggerEnter2D(eater->GetComponent<BoxCollider2D>());
    Frames(3);
    Object::Destroy(eater);
    RunUntil(Time::time() + 1);
    EXPECT_FALSE(cn);
    EXPECT_EQ(Heard(), "EvtEat 2");
}

// A script starts the snake, steers it and grows it through the bus.
TEST_F(SnakeTest, ScriptsPlayTheSnake) {
    Snake* s = MakeSnake();
    Frames(1);
    Env().Set("snake", Value(static_cast<Object*>(s)));
    Run(R"(
        EventMgr.Instance:Send("EvtCtrMove", Vector3(0, 1, 0))
        EventMgr.Instance:Send("EvtSnakeStart")
        EventMgr.Instance:Send("EvtAddBody", 1)
    )");
    EXPECT_EQ(Run("return snake:BodyCount()").AsInt(), 6);
    EXPECT_NEAR(s->tempAngle.z, 180.f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(s->head->GetPosition().y, 1.5f, 0.06f);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace minigames_test
