// Touch routing through MultiTouchManager: several fingers drag several items at once, clicks
// come before the release of the same touch, the engine's pointer events are ignored by routed
// items, and lost or cancelled fingers release what they hold.
#include "InteractionWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "interaction/Controller.h"
#include "interaction/MultiTouchManager.h"

namespace interaction_test {
namespace {

class MultiTouchTest : public InteractionWorld {
protected:
    void SetUp() override {
        InteractionWorld::SetUp();
        MultiTouchManager::SetTouchPlatform(true);
        a = Item("A", {-6, 2});
        b = Item("B", {-6, -2});
        Frames(1);
    }
    Controller* Item(const std::string& name, Vector2 at) {
        Node* n = Box(name, at, {1, 1});
        auto* c = n->AddComponent<Controller>();
        c->isMultiTouchEnable = true;
        c->isDragEnable = true;
        for (const char* opt : {"PointDown", "PointClick", "PointUp", "EndDrag"})
            c->SetOptEvent(opt, ActionEx([this, name, opt](Value) { heard.push_back(name + "." + opt); }), false);
        return c;
    }
    static void Touch(int64_t finger, PlatformEventType type, Vector2 world) {
        Input::InjectTouch(finger, type, Screen(world.x, world.y));
    }
    std::string Heard() {
        std::string s;
        for (auto& h : heard) s += (s.empty() ? "" : ",") + h;
        heard.clear();
        return s;
    }
    static float X(Controller* c) { return c->GetTransform()->GetPosition().x; }

    Controller *a = nullptr, *b = nullptr;
    std::vector<std::string> heard;
};

// Two fingers drag two items; lifting one releases only its item. The drag starts on the
// first frame the finger moves (so the grab offset is from there).
TEST_F(MultiTouchTest, TwoFingersDragTwoItems) {
    ASSERT_EQ(MultiTouchManager::Instance()->ControlList->size(), 2u);
    Touch(1, PlatformEventType::TouchDown, {-6, 2});
    Touch(2, PlatformEventType::TouchDown, {-6, -2});
    Frames(1);
    EXPECT_EQ(Heard(), "A.PointDown,B.PointDown") << "pressed once each, not by the engine's events too";
    for (int i = 0; i <= 4; ++i) {
        Touch(1, PlatformEventType::TouchMove, {-6.f + i, 2});
        Touch(2, PlatformEventType::TouchMove, {-6.f + 2 * i, -2});
        Frames(1);
    }
    EXPECT_NEAR(X(a), -2, 1e-3);
    EXPECT_NEAR(X(b), 2, 1e-3);
    EXPECT_TRUE(a->dragInited && b->dragInited);
    Touch(1, PlatformEventType::TouchUp, {-2, 2});
    Frames(1);
    EXPECT_EQ(Heard(), "A.PointClick,A.PointUp,A.EndDrag") << "the click comes before the release";
    EXPECT_FALSE(a->dragInited);
    EXPECT_TRUE(b->dragInited);
    Touch(2, PlatformEventType::TouchMove, {3, -2});
    Frames(1);
    EXPECT_NEAR(X(b), 3, 1e-3);
    EXPECT_NEAR(X(a), -2, 1e-3);
    Touch(2, PlatformEventType::TouchUp, {3, -2});
    Frames(1);
    EXPECT_EQ(Heard(), "B.PointClick,B.PointUp,B.EndDrag");
}

// A finger that is cancelled, or that vanishes with every touch, releases its item at the last
// position seen instead of leaving it dragging in trigger mode.
TEST_F(MultiTouchTest, CancelledAndLostFingersRelease) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (Case c : {Case{"cancelled", true}, Case{"lost", false}}) {
        SCOPED_TRACE(c.name);
        a->GetTransform()->SetPosition({-6, 2, 0});
        Frames(1);
        Touch(1, PlatformEventType::TouchDown, {-6, 2});
        Frames(1);
        for (int i = 1; i <= 3; ++i) {
            Touch(1, PlatformEventType::TouchMove, {-6.f + i, 2});
            Frames(1);
        }
        ASSERT_TRUE(a->dragInited);
        if (c.cancel)
            Touch(1, PlatformEventType::TouchCancel, {-3, 2});
        else
            Input::State().Reset();
        Frames(1);
        EXPECT_FALSE(a->dragInited);
        EXPECT_FALSE(a->GetNode()->GetComponent<Collider2D>()->GetIsTrigger());
        EXPECT_EQ(Heard(), "A.PointDown,A.PointUp,A.EndDrag");
        EXPECT_TRUE(MultiTouchManager::Instance()->ControllerDatas.empty());
        Frames(30);
    }
}

// A 3D collider hit first wins the touch: an item behind another node's 3D box gets nothing,
// and no 2D query is made for it.
TEST_F(MultiTouchTest, ThreeDimensionalHitsComeFirst) {
    Node* blocker = Node::Create("Blocker");
    blocker->GetTransform()->SetPosition({-6, 2, -1});
    blocker->AddComponent<BoxCollider>();
    Frames(1);
    Touch(1, PlatformEventType::TouchDown, {-6, 2});
    Touch(2, PlatformEventType::TouchDown, {-6, -2});
    Frames(1);
    EXPECT_EQ(Heard(), "B.PointDown");
    Touch(1, PlatformEventType::TouchUp, {-6, 2});
    Touch(2, PlatformEventType::TouchUp, {-6, -2});
    Frames(1);
}

// Items that do not ask for touch routing, or on a platform without it, take the engine's
// pointer events; a removed item (destroyed) is no longer routed.
TEST_F(MultiTouchTest, RoutingNeedsTheFlagAndThePlatform) {
    Controller* plain = Item("C", {6, 2});
    plain->isMultiTouchEnable = false;
    Frames(1);
    EXPECT_FALSE(plain->isSupportMultiTouch());
    EXPECT_EQ(MultiTouchManager::Instance()->ControlList->size(), 2u);
    Touch(1, PlatformEventType::TouchDown, {6, 2});
    Frames(1);
    Touch(1, PlatformEventType::TouchUp, {6, 2});
    Frames(1);
    EXPECT_EQ(Heard(), "C.PointDown,C.PointUp,C.EndDrag,C.PointClick") << "the engine's order: up, then click";
    Object::Destroy(a->GetNode());
    Frames(1);
    EXPECT_EQ(MultiTouchManager::Instance()->ControlList->size(), 1u);
    MultiTouchManager::SetTouchPlatform(false);
    EXPECT_FALSE(b->isSupportMultiTouch());
}

}  // namespace
}  // namespace interaction_test
