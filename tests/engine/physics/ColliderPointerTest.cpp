// Collider pointer events for the mouse and for several touches at once, through a camera ray
// (here: straight down +z, 100 screen pixels per world unit).
#include "PhysicsFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/ColliderPointerRouter.h"
#include "engine/physics/collision3d/BoxCollider.h"

using namespace physics_test;

namespace {

// Appends node name, event word and pointer id to g_log, as in "a enter -1". The mouse appears as
// id -1 and a touch under the id it was injected with. No frame number is added, so a whole
// frame's log can be compared for equality.
class PointerProbe : public Component, public ColliderPointerHandler {
    SPROUT_OBJECT(PointerProbe, Component)
public:
    void OnMouseEnter(const ColliderPointer& p) override { Note("enter", p); }
    void OnMouseExit(const ColliderPointer& p) override { Note("exit", p); }
    void OnMouseDown(const ColliderPointer& p) override { Note("down", p); }
    void OnMouseDrag(const ColliderPointer& p) override { Note("drag", p); }
    void OnMouseUp(const ColliderPointer& p) override { Note("up", p); }
    void OnMouseUpAsButton(const ColliderPointer& p) override { Note("click", p); }

private:
    void Note(const char* what, const ColliderPointer& p) {
        if (g_log) g_log->push_back(GetNode()->GetName() + " " + what + " " + std::to_string(p.pointerId));
    }
};

class ColliderPointerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Input state is reached through a static accessor, not through the world, so it is
        // cleared here and again in TearDown to keep held buttons out of the next test.
        Input::State().Reset();
        input_ = std::make_unique<InputSystem>(false);
        input_->Install(World::Get());
        // Screen (400, 100) becomes a ray from (4, 1, -10) towards +z, which meets b_ at (4, 1,
        // 0). The router is a singleton, so TearDown takes the source out again.
        ColliderPointerRouter::Get().SetRaySource([](const Vector2& s, Vector3& o, Vector3& d) {
            o = {s.x / 100, s.y / 100, -10};
            d = {0, 0, 1};
            return true;
        });
        a_ = Item("a", {1, 1, 0});
        b_ = Item("b", {4, 1, 0});
    }
    void TearDown() override {
        ColliderPointerRouter::Get().SetRaySource(nullptr);
        PhysicsTest::TearDown();
        Input::State().Reset();
    }
    Node* Item(const char* name, Vector3 at) {
        Node* n;
        Make<BoxCollider2D>(name, at, &n);
        n->AddComponent<PointerProbe>();
        return n;
    }
    // Clears the log before the frame, so the result holds only what this one frame reported;
    // events injected beforehand are delivered within it.
    std::vector<std::string> Step() {
        log.clear();
        Frames(1);
        return log;
    }
    using L = std::vector<std::string>;
    std::unique_ptr<InputSystem> input_;
    Node* a_ = nullptr;
    Node* b_ = nullptr;
};

TEST_F(ColliderPointerTest, MouseDownDragUpAndClick) {
    Input::InjectMouseMove({100, 100});
    EXPECT_EQ(Step(), (L{"a enter -1"}));
    Input::InjectMouseButton(0, true, {100, 100});
    EXPECT_EQ(Step(), (L{"a down -1"}));
    EXPECT_EQ(Step(), (L{"a drag -1"}));  // every frame while held, moved or not
    Input::InjectMouseMove({400, 100});
    // Hover and press are tracked apart: enter and exit follow the pointer to b, while the drag
    // stays with a, where the button went down.
    EXPECT_EQ(Step(), (L{"a exit -1", "b enter -1", "a drag -1"}));
    Input::InjectMouseButton(0, false, {400, 100});
    EXPECT_EQ(Step(), (L{"a up -1"}));  // released over another collider: no click
    EXPECT_EQ(Step(), L{});
    Input::InjectMouseButton(0, true, {400, 100});
    // Runs the press in a frame of its own and drops its report, so the next log shows just the
    // release.
    Step();
    Input::InjectMouseButton(0, false, {400, 100});
    EXPECT_EQ(Step(), (L{"b up -1", "b click -1"}));
    Input::InjectMouseMove({700, 700});
    EXPECT_EQ(Step(), (L{"b exit -1"}));
}

// Two fingers drag two items at once; lifting one releases only its item; a cancelled touch
// gets its up (so nothing stays held) but no click.
TEST_F(ColliderPointerTest, TwoTouchesAndACancelledOne) {
    Input::InjectTouch(1, PlatformEventType::TouchDown, {100, 100});
    Input::InjectTouch(2, PlatformEventType::TouchDown, {400, 100});
    EXPECT_EQ(Step(), (L{"a enter 1", "a down 1", "b enter 2", "b down 2"}));
    Input::InjectTouch(1, PlatformEventType::TouchMove, {120, 100});
    EXPECT_EQ(Step(), (L{"a drag 1", "b drag 2"}));
    Input::InjectTouch(1, PlatformEventType::TouchUp, {120, 100});
    // A lifted finger no longer hovers, so exit follows the click; a mouse release leaves its
    // collider entered.
    EXPECT_EQ(Step(), (L{"a up 1", "a click 1", "a exit 1", "b drag 2"}));
    EXPECT_EQ(Step(), (L{"b drag 2"}));
    Input::InjectTouch(2, PlatformEventType::TouchCancel, {400, 100});
    // Cancelling turns the order of a normal lift around: exit comes before up.
    EXPECT_EQ(Step(), (L{"b exit 2", "b up 2"}));
    EXPECT_EQ(Step(), L{});
}

// The nearest collider under the pointer wins, whichever kind it is; no ray source, no hit.
TEST_F(ColliderPointerTest, NearestColliderWins) {
    Node* front;
    Make<BoxCollider>("front", {1, 1, -2}, &front);
    front->AddComponent<PointerProbe>();
    EXPECT_EQ(ColliderPointerRouter::Get().HitTest({100, 100}), front);
    // At z = -2 the box lay before a_ on the ray; at z = 3 it lies behind, so a_ at z = 0 is now
    // nearer. No frame runs in between: HitTest has to see the move at once.
    front->GetTransform()->SetPosition({1, 1, 3});
    EXPECT_EQ(ColliderPointerRouter::Get().HitTest({100, 100}), a_);
    a_->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(ColliderPointerRouter::Get().HitTest({100, 100}), front);
    ColliderPointerRouter::Get().SetRaySource(nullptr);
    EXPECT_EQ(ColliderPointerRouter::Get().HitTest({100, 100}), nullptr);
}

}  // namespace
