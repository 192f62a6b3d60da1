// The interaction entries of LuaCall, driven by real Lua: a sorting drop configured from a
// script, the option branch for drag items (with the use report), and the physics entries.
#include "InteractionWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "interaction/Controller.h"
#include "interaction/DragBhv.h"
#include "interaction/RigidBodyBhv.h"
#include "interaction/ScreenCheck.h"

namespace interaction_test {
namespace {

// Stand-ins for the scrolling background and the flying mover, registered under their names:
// they record what SetSpeed was given.
class FlyStandIn : public Component {
    SPROUT_OBJECT(FlyStandIn, Component)
public:
    Value speed;
    float time = -1;
    static void Reflect(TypeBuilder<FlyStandIn>& t) {
        t.Base<Component>().Method("SetSpeed", [](FlyStandIn* f, Value v, float time) {
            f->speed = v;
            f->time = time;
        });
    }
};
class FlyScrollingStandIn : public FlyStandIn {
    SPROUT_OBJECT(FlyScrollingStandIn, FlyStandIn)
public:
    static void Reflect(TypeBuilder<FlyScrollingStandIn>& t) { t.Base<FlyStandIn>(); }
};
class FlyMoveStandIn : public FlyStandIn {
    SPROUT_OBJECT(FlyMoveStandIn, FlyStandIn)
public:
    static void Reflect(TypeBuilder<FlyMoveStandIn>& t) { t.Base<FlyStandIn>(); }
};

class LuaCallInteractionTest : public InteractionWorld {
protected:
    void SetUp() override {
        InteractionWorld::SetUp();
        item = Box("Apple", {-6, 0}, {1, 1});
        item->AddComponent<Controller>();
        basket = Box("Basket", {0, 0}, {3, 3});
        bin = Box("Bin", {6, 0}, {3, 3});
        Frames(1);
        Env().Set("item", Value(item->GetTransform()));
        Env().Set("basket", Value(basket->GetTransform()));
        Env().Set("bin", Value(bin->GetTransform()));
        Run("heard = {}; function note(s) heard[#heard + 1] = tostring(s) end");
    }
    std::string Heard() { return Run("local s = table.concat(heard, ','); heard = {}; return s").AsString(); }

    Node *item = nullptr, *basket = nullptr, *bin = nullptr;
};

TEST_F(LuaCallInteractionTest, ScriptsConfigureASortingDrop) {
    Run(R"(
        LuaCall.SetDragEnable(item, true)
        LuaCall.SetClickSound(item, false)
        LuaCall.SetDragEndScale(item, 0.8)
        LuaCall.SetTriggerArea(item, basket, function() note('right') end, true, true)
        LuaCall.SetWrongArea(item, bin, function() note('wrong') end, false)
        LuaCall.SetOptEvent(item, 'PointDown', function(t) note('down ' .. t.gameObject.name) end, false)
    )");
    auto* c = item->GetComponent<Controller>();
    EXPECT_TRUE(c->isDragEnable);
    EXPECT_FALSE(c->playTapSound);
    EXPECT_FLOAT_EQ(c->m_endScale, 0.8f);
    DragMouse({-6, 0}, {6, 0});
    EXPECT_EQ(Heard(), "down Apple,wrong");
    RunUntil(Time::time() + 0.6);
    DragMouse({-6, 0}, {0, 0});
    EXPECT_EQ(Heard(), "down Apple,right");
    EXPECT_EQ(InteractionSound::PlayedCount(), 0);

    // ClearEvt drops the options and triggers; BreakDrag ends a drag from the script.
    Run("LuaCall.ClearEvt(item)");
    EXPECT_FALSE(c->optEvents.has_value());
    item->GetTransform()->SetPosition({-6, 0, 0});
    Run("LuaCall.SetTriggerAreaWithTag(item, 'Finish', function(n) note('tag ' .. n.gameObject.name) end, false, true)");
    basket->SetTag("Finish");
    Press({-6, 0});
    MoveTo({-6, 0}, {0, 0});
    Run("LuaCall.BreakDrag(item)");
    EXPECT_EQ(Heard(), "tag Basket");
    EXPECT_FALSE(c->isActive);
    // SetOptEnable reaches the controller before any button.
    Run("LuaCall.SetOptEnable(item, true)");
    EXPECT_TRUE(c->isActive);
    Release({0, 0});
    EXPECT_TRUE(Errors().empty());
}

// SetOptEvent on a drag item reports the use (statistics are off here) and passes the item;
// a nil callback removes the option, so a script can take an "EndDrag" handler back.
TEST_F(LuaCallInteractionTest, OptionEventsOfDragItems) {
    Run(R"(
        LuaCall.SetDragEnable(item, true)
        LuaCall.SetOptEvent(item, 'EndDrag', function() note('end') end, false)
        LuaCall.SetWrongArea(item, bin, nil, false)
    )");
    DragMouse({-6, 0}, {6, 0});
    EXPECT_EQ(Heard(), "end");
    RunUntil(Time::time() + 0.6);
    EXPECT_NEAR(item->GetTransform()->GetPosition().x, 6, 1e-3) << "the handler decided: stay";
    Run("LuaCall.SetOptEvent(item, 'EndDrag', nil, false)");
    DragMouse({6, 0}, {6.5f, 0});
    RunUntil(Time::time() + 0.6);
    EXPECT_NEAR(item->GetTransform()->GetPosition().x, 6, 1e-3) << "no handler: a wrong drop goes home";
}

// The physics entries: RegCollisionEvent adds the behaviour; AddForce makes the body dynamic;
// the contact callback gets the other node; RigidClearAllEvents empties the tables.
TEST_F(LuaCallInteractionTest, PhysicsEntries) {
    Node* ball = Box("Ball", {0, 6}, {1, 1});
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    basket->SetTag("Ground");
    Frames(1);
    Env().Set("ball", Value(ball->GetTransform()));
    Run(R"(
        LuaCall.RegCollisionEvent(ball, 'Ground', function(n) note('hit ' .. n.gameObject.name) end, true)
        LuaCall.RegCollisionLeaveEvent(ball, 'Ground', function(n) note('left') end, false)
        LuaCall.AddForce(ball, Vector2(0, -1))
        LuaCall.SetRollSpeed(ball, Vector2(1, 1), 0.5)
    )");
    auto* bhv = ball->GetComponent<RigidBodyBhv>();
    ASSERT_NE(bhv, nullptr);
    EXPECT_TRUE(bhv->IsActive);
    EXPECT_EQ(body->GetBodyType(), RigidbodyType2D::Dynamic);
    RunUntil(Time::time() + 1.5);
    EXPECT_EQ(Heard(), "hit Basket");
    Run("LuaCall.RigidClearAllEvents(ball); LuaCall.ActiveForce(ball)");
    EXPECT_TRUE(bhv->collEvents.empty());
    EXPECT_TRUE(bhv->collLeaveEvents.empty());
    EXPECT_TRUE(Errors().empty());
}

// SetRollSpeed tweens both movers of the node through their SetSpeed, the flying mover with z 0.
TEST_F(LuaCallInteractionTest, RollSpeedReachesBothMovers) {
    auto& r = TypeRegistry::Get();
    r.Register<FlyStandIn>("FlyStandIn");
    r.Register<FlyScrollingStandIn>("FlyScrolling");
    r.Register<FlyMoveStandIn>("FlyMove");
    auto* scroll = item->AddComponent<FlyScrollingStandIn>();
    auto* move = item->AddComponent<FlyMoveStandIn>();
    Run("LuaCall.SetRollSpeed(item, Vector2(3, 4), 0.5); LuaCall.SetRollSpeed(basket, Vector2(1, 1), 1)");
    EXPECT_FLOAT_EQ(scroll->time, 0.5f);
    EXPECT_FLOAT_EQ(move->time, 0.5f);
    Vector2 v2;
    Vector3 v3{9, 9, 9};
    ASSERT_TRUE(FromValue(scroll->speed, v2));
    ASSERT_TRUE(FromValue(move->speed, v3));
    EXPECT_FLOAT_EQ(v2.y, 4);
    EXPECT_FLOAT_EQ(v3.x, 3);
    EXPECT_FLOAT_EQ(v3.z, 0);
    EXPECT_TRUE(Errors().empty());
}

// RegScreenCheck reaches the node's ScreenCheck: a picture in view calls enter on the first
// frame; moved out, exit.
TEST_F(LuaCallInteractionTest, ScreenCheckEntry) {
    Node* pic = Node::Create("Pic");
    pic->AddComponent<SpriteRenderer>();
    pic->AddComponent<ScreenCheck>();
    Env().Set("pic", Value(pic->GetTransform()));
    Run("LuaCall.RegScreenCheck(pic, function() note('in') end, function() note('out') end)");
    Frames(2);
    EXPECT_EQ(Heard(), "in");
    pic->GetTransform()->SetPosition({40, 0, 0});
    Frames(1);
    EXPECT_EQ(Heard(), "out");
    // Missing components and missing nodes do nothing.
    Run("LuaCall.RegScreenCheck(item, nil, nil); LuaCall.BreakDrag(nil); LuaCall.ClearEvt(basket)");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace interaction_test
