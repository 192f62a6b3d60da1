// The catching games: the grabber's swing, flight, catch and return (also through LuaCall), its
// attach points, the hook on the swinging rope, and falling items.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/collision3d/SphereCollider.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletalTypes.h"
#include "engine/skeletal/SkeletonAsset.h"
#include "engine/skeletal/SkeletonLoader.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "minigames/CatchCartController.h"
#include "minigames/CatchCollector.h"
#include "minigames/CatchFood.h"
#include "minigames/CatchHook.h"
#include "minigames/CatcherController.h"
#include "minigames/DropOut.h"
#include "minigames/MinigameRandom.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class CatchingGamesTest : public MinigameWorld {
protected:
    // Grabber at the origin (home), rope anchor 120 above it, head with three attach points.
    CatcherController* Grabber() {
        Node* g = Node::Create("Grabber");
        Node* tail = Node::Create("Tail", g->GetTransform());
        tail->GetTransform()->SetPosition({0, 120, 0});
        Node* head = Node::Create("Head", g->GetTransform());
        Node* attaches = Node::Create("Attaches", head->GetTransform());
        for (int i = 0; i < 3; ++i) Node::Create("A" + std::to_string(i), attaches->GetTransform());
        auto* c = g->AddComponent<CatcherController>();
        Frames(1);
        return c;
    }
};

// With no target the head swings between −20 and +20 degrees below the anchor.
TEST_F(CatchingGamesTest, GrabberSwingsBelowAnchor) {
    CatcherController* c = Grabber();
    ASSERT_EQ(c->Attaches.size(), 3u);
    float lo = 0, hi = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lo = std::min(lo, c->SwingAngle), hi = std::max(hi, c->SwingAngle);
        const Vector3 d = c->Head->GetPosition() - c->Tail->GetPosition();
        ASSERT_NEAR(d.Magnitude(), 120, 1e-3);
    }
    EXPECT_NEAR(lo, -20, 0.25);
    EXPECT_NEAR(hi, 20, 0.25);
}

// A target 500 units away is reached in about half a second; the item rides home on attach
// point 1 and the callback runs once, on arrival.
TEST_F(CatchingGamesTest, GrabberCatchesThroughLuaCall) {
    CatcherController* c = Grabber();
    Node* item = Node::Create("Fish");
    item->GetTransform()->SetPosition({500, 0, 0});
    Env().Set("grabber", Value(static_cast<Object*>(c->GetNode()->GetTransform())));
    Env().Set("fish", Value(static_cast<Object*>(item->GetTransform())));
    Run("reached = 0; LuaCall.SetTagetTrans(grabber, fish, function() reached = reached + 1 end, 1)");
    const double start = Time::time();
    while (item->GetTransform()->GetParent() == nullptr && Time::time() < start + 2) Frames(1);
    EXPECT_NEAR(Time::time() - start, 0.4, 0.1);
    EXPECT_EQ(item->GetTransform()->GetParent(), c->Attaches[1].Get());
    EXPECT_EQ(item->GetTransform()->GetLocalPosition(), Vector3::Zero());
    EXPECT_EQ(Run("return reached").AsInt(), 0);
    RunUntil(Time::time() + 1);
    EXPECT_EQ(Run("return reached").AsInt(), 1);
    EXPECT_FALSE(c->Target);
    // Home again, it swings below the anchor.
    EXPECT_NEAR((c->Head->GetPosition() - c->Tail->GetPosition()).Magnitude(), 120, 1e-3);
    const float angle = c->SwingAngle;
    Frames(2);
    EXPECT_NE(c->SwingAngle, angle);
}

// ClearAttack: 0 < id < count empties that attach point; any other id (0 included) empties all.
TEST_F(CatchingGamesTest, ClearAttackEmptiesAttachPoints) {
    struct Case {
        int id;
        int left[3];
    } cases[] = {{1, {1, 0, 1}}, {2, {1, 1, 0}}, {0, {0, 0, 0}}, {3, {0, 0, 0}}, {-1, {0, 0, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        CatcherController* c = Grabber();
        for (auto& a : c->Attaches) Node::Create("caught", a.Get());
        Env().Set("grabber", Value(static_cast<Object*>(c->GetNode()->GetTransform())));
        Run("LuaCall.ClearAttachTrans(grabber, " + std::to_string(k.id) + ")");
        Frames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c->Attaches[i]->GetNode()->GetChildCount(), k.left[i]) << i;
        Object::Destroy(c->GetNode());
        Frames(1);
    }
}

// A missing attach point is an error line; the head still comes home and reports. A target
// destroyed in flight leaves the head swinging, with no callback.
TEST_F(CatchingGamesTest, GrabberBadAttachAndVanishingTarget) {
    CatcherController* c = Grabber();
    Node* item = Node::Create("Fish");
    item->GetTransform()->SetPosition({300, 0, 0});
    int reached = 0;
    c->SetTarget(item->GetTransform(), CatcherController::Callback([&] { ++reached; }), 7);
    RunUntil(Time::time() + 1.5);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(item->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(Errors().size(), 1u);

    Node* gone = Node::Create("Gone");
    gone->GetTransform()->SetPosition({800, 0, 0});
    c->SetTarget(gone->GetTransform(), CatcherController::Callback([&] { ++reached; }), 0);
    Frames(5);
    Object::Destroy(gone);
    RunUntil(Time::time() + 2);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(c->Target);
    EXPECT_NEAR((c->Head->GetPosition() - c->Tail->GetPosition()).Magnitude(), 120, 1e-3);
}

// The hook shoots out along its down direction at 5, turns back on an object tagged
// "SceneObj", comes back at 4 and stops when it is home; the swing keeps inside its range.
TEST_F(CatchingGamesTest, HookShootsOutTurnsBackAndStops) {
    Node* cart = Box("Cart", {0, 0}, {1, 1});
    cart->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Node* pivot = Node::Create("ropestart_FGO", cart->GetTransform());
    Node* hook = Box("ropeend_FGO", {0, -0.2f}, {0.2f, 0.2f}, pivot);
    hook->SetTag("RopeEnd");
    hook->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    hook->AddComponent<CatchHook>();
    Node* rock = Box("Rock", {0, -3}, {1, 1});
    rock->SetTag("SceneObj");
    auto* c = cart->AddComponent<CatchCartController>();
    c->anglespeed = 0;
    Frames(2);
    EXPECT_EQ(c->ropeend.Get(), hook->GetTransform());
    c->ChangeMoveState();
    RunUntil(Time::time() + 0.4);
    EXPECT_TRUE(c->isForward);
    EXPECT_NEAR(hook->GetTransform()->GetPosition().y, -2.2f, 0.1f);
    RunUntil(Time::time() + 0.2);
    EXPECT_FALSE(c->isForward);
    EXPECT_TRUE(c->isMoving);
    RunUntil(Time::time() + 1);
    EXPECT_FALSE(c->isMoving);
    EXPECT_GT(hook->GetTransform()->GetPosition().y, -0.7f);

    c->anglespeed = 200;
    float lo = 0, hi = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        float z = pivot->GetTransform()->GetLocalEulerAngles().z;
        if (z > 180) z -= 360;
        lo = std::min(lo, z), hi = std::max(hi, z);
    }
    EXPECT_NEAR(hi, 80, 4);
    EXPECT_NEAR(lo, -80, 4);
}

// The collector destroys what is tagged "Catchable" and leaves the rest.
TEST_F(CatchingGamesTest, CollectorTakesCatchables) {
    Node* basket = Box("Basket", {0, 0});
    basket->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    basket->AddComponent<CatchCollector>();
    Node* apple = Box("Apple", {5, 0}, {0.5f, 0.5f});
    apple->SetTag("Catchable");
    Node* stone = Box("Stone", {-5, 0}, {0.5f, 0.5f});
    Ref<Node> appleAlive(apple), stoneAlive(stone);
    Frames(1);
    apple->GetTransform()->SetPosition({0.5f, 0, 0});
    stone->GetTransform()->SetPosition({-0.5f, 0, 0});
    Frames(3);
    EXPECT_FALSE(appleAlive);
    EXPECT_TRUE(stoneAlive);
}

// With dropInterval 2 and four items the last drops 6 s after the first and dropping stops at
// the next call; two successive items never fall from the same position.
TEST_F(CatchingGamesTest, FoodDropsInTurnFromChangingPositions) {
    MinigameRandom::Seed(3);
    Node* n = Node::Create("Food");
    auto* f = n->AddComponent<CatchFood>();
    for (int i = 0; i < 3; ++i) {
        Node* p = Node::Create("P" + std::to_string(i));
        p->GetTransform()->SetPosition({static_cast<float>(i * 4), 10, 0});
        f->dropPosList.emplace_back(p->GetTransform());
    }
    std::vector<Node*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Node::Create("Item" + std::to_string(i)));
        items.back()->GetTransform()->SetPosition({0, -100, 0});
        f->foodList.emplace_back(items.back()->GetTransform());
    }
    std::vector<double> dropped(4, -1);
    std::vector<float> fromX(4);
    while (Time::time() < 9) {
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            auto* d = items[i]->GetComponent<DropOut>();
            if (dropped[i] < 0 && d && d->isStart) {
                dropped[i] = Time::time();
                fromX[i] = items[i]->GetTransform()->GetPosition().x;
                EXPECT_FLOAT_EQ(d->speed, 3);
            }
        }
    }
    for (int i = 0; i < 4; ++i) ASSERT_GE(dropped[i], 0) << i;
    EXPECT_NEAR(dropped[3] - dropped[0], 6, 0.02);
    for (int i = 1; i < 4; ++i) EXPECT_NE(fromX[i], fromX[i - 1]) << i;
    EXPECT_FALSE(f->IsDropping());
    // Falling at 3 units per second.
    EXPECT_NEAR(items[0]->GetTransform()->GetPosition().y, 10 - 3 * (Time::time() - dropped[0]), 0.1);
}

// No drop position is an error line and dropping stops; StopDrop(a, b, c) queues c, b, a.
TEST_F(CatchingGamesTest, FoodWithoutPositionsAndStopDropOrder) {
    Node* n = Node::Create("Food");
    auto* f = n->AddComponent<CatchFood>();
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Node* c = Node::Create("c");
    f->foodList.emplace_back(a->GetTransform());
    Frames(3);
    EXPECT_FALSE(f->IsDropping());
    EXPECT_EQ(Errors().size(), 1u);
    f->StopDrop(a->GetTransform(), b->GetTransform(), c->GetTransform());
    EXPECT_FALSE(f->onStart);
    ASSERT_EQ(f->foodList.size(), 3u);
    EXPECT_EQ(f->foodList[0].Get(), c->GetTransform());
    EXPECT_EQ(f->foodList[2].Get(), a->GetTransform());
    f->AddFood(b->GetTransform());  // not while stopped
    EXPECT_EQ(f->foodList.size(), 3u);
    f->StopDrop();
    EXPECT_TRUE(f->foodList.empty());
    // A negative interval is an error line; the items then drop one per frame, and dropping ends.
    auto* quick = Node::Create("Quick")->AddComponent<CatchFood>();
    quick->dropInterval = -1;
    for (const char* name : {"P0", "P1"}) quick->dropPosList.emplace_back(Node::Create(name)->GetTransform());
    quick->foodList = {b->GetTransform(), c->GetTransform()};
    Frames(4);
    EXPECT_FALSE(quick->IsDropping());
    EXPECT_TRUE(b->GetComponent<DropOut>()->isStart);
    EXPECT_TRUE(c->GetComponent<DropOut>()->isStart);
    EXPECT_EQ(Errors().size(), 2u);
}

// An item caught and faded earlier falls whole again: its picture and its skeleton (through the
// skeletal runtime, in a child) at full alpha, its 2D and 3D colliders on.
TEST_F(CatchingGamesTest, DroppedItemIsMadeWhole) {
    skeletal::RegisterSkeletalTypes(TypeRegistry::Get());
    std::string error;
    auto data = skeletal::SkeletonLoader::Load(R"({"bones": [{"name": "root"}], "slots": [], "animations": [{"name": "idle", "duration": 1}]})",
                                               "food.skel.json", nullptr, error);
    ASSERT_TRUE(data) << error;
    auto asset = std::make_shared<skeletal::SkeletonAsset>(data);
    Node* item = Picture("Pear", {0, -100, 0});
    item->GetComponent<SpriteRenderer>()->color.a = 0.2f;
    auto* box = item->AddComponent<BoxCollider2D>();
    box->SetEnabled(false);
    auto* sphere = item->AddComponent<SphereCollider>();
    sphere->SetEnabled(false);
    auto* skel = Node::Create("Skel", item->GetTransform())->AddComponent<skeletal::SkeletonSprite>();
    skel->SetSkeletonData(asset.get());
    Node* pos = Node::Create("P");
    pos->GetTransform()->SetPosition({0, 10, 0});
    Frames(1);
    ASSERT_NE(skel->GetSkeleton(), nullptr);
    skel->SetColor(Color(1, 1, 1, 0));
    auto* f = Node::Create("Food")->AddComponent<CatchFood>();
    f->onStart = false;
    f->dropPosList.emplace_back(pos->GetTransform());
    f->foodList.emplace_back(item->GetTransform());
    Frames(1);
    f->StartDrop();
    EXPECT_FLOAT_EQ(item->GetComponent<SpriteRenderer>()->color.a, 1);
    EXPECT_FLOAT_EQ(skel->GetColor().a, 1);
    EXPECT_TRUE(box->GetEnabled());
    EXPECT_TRUE(sphere->GetEnabled());
    EXPECT_EQ(item->GetTransform()->GetPosition(), Vector3(0, 10, 0));
    Object::Destroy(item);
    Frames(1);
}

}  // namespace
}  // namespace minigames_test
