// Drag-and-drop of world items with the mouse: the release judging, the return with its shake
// and timings, the scale feedback and the edge cases of the controller.
#include <cmath>

#include "InteractionWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "interaction/Controller.h"

namespace interaction_test {
namespace {

class ControllerDropTest : public InteractionWorld {
protected:
    void SetUp() override {
        InteractionWorld::SetUp();
        // An item at (-6, 0) and three areas across the screen; A and B overlap each other.
        item = Box("Item", {-6, 0}, {1, 1});
        ctrl = item->AddComponent<Controller>();
        ctrl->isDragEnable = true;
        areaA = Box("AreaA", {0, 0}, {3, 3});
        areaB = Box("AreaB", {1, 0}, {3, 3});
        wrong = Box("Wrong", {6, 0}, {3, 3});
        Frames(1);
    }
    // A recorder of callbacks: each one appends its label.
    Controller::Callback Note(const std::string& label) {
        return Controller::Callback([this, label] { heard.push_back(label); });
    }
    ActionEx NoteArg(const std::string& label) {
        return ActionEx([this, label](Value v) {
            auto* t = dynamic_cast<Transform*>(v.AsObject());
            heard.push_back(label + ":" + (t ? t->GetNode()->GetName() : "?"));
        });
    }
    std::string Heard() {
        std::string s;
        for (auto& h : heard) s += (s.empty() ? "" : ",") + h;
        heard.clear();
        return s;
    }
    Vector3 Pos() const { return item->GetTransform()->GetPosition(); }
    float Z() const {
        float z = item->GetTransform()->GetEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    Node* item = nullptr;
    Controller* ctrl = nullptr;
    Node *areaA = nullptr, *areaB = nullptr, *wrong = nullptr;
    std::vector<std::string> heard;
};

// The judging order of one drop: every overlapping trigger area (registration order), tags,
// and wrong areas only when nothing was right; where the item ends up.
TEST_F(ControllerDropTest, ReleaseJudgesTriggersThenTagsThenWrongAreas) {
    struct Case {
        const char* name;
        Vector2 to;
        bool endDrag;
        const char* heard;
        bool home;  // returned to where it started
    };
    const Case cases[] = {
        {"over both triggers", {0.5f, 0}, false, "A,B", false},
        {"over the wrong area", {6, 0}, false, "wrong", true},
        {"nowhere", {-6, 3}, false, "", true},
        // An "EndDrag" handler takes over: a wrong drop calls back but the item stays.
        {"wrong with EndDrag", {6, 0}, true, "wrong,end", false},
        {"right with EndDrag", {0.5f, 0}, true, "A,B,end", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item->GetTransform()->SetPosition({-6, 0, 0});
        ctrl->ClearAllEvents();
        ctrl->SetTriggerArea(areaA, Note("A"), false, true);
        ctrl->SetTriggerArea(areaB, Note("B"), false, true);
        ctrl->SetWrongArea(wrong, Note("wrong"), false);
        if (c.endDrag) ctrl->SetOptEvent("EndDrag", ActionEx([this](Value) { heard.push_back("end"); }), false);
        DragMouse({-6, 0}, c.to);
        EXPECT_EQ(Heard(), c.heard);
        RunUntil(Time::time() + 0.6);
        const Vector3 p = Pos();
        if (c.home) {
            EXPECT_NEAR(p.x, -6, 1e-3);
            EXPECT_NEAR(p.y, 0, 1e-3);
        } else {
            EXPECT_NEAR(p.x, c.to.x, 1e-3);
        }
        EXPECT_FALSE(ctrl->dragInited);
        EXPECT_FALSE(item->GetComponent<Collider2D>()->GetIsTrigger());
        EXPECT_TRUE(item->GetComponent<Collider2D>()->GetEnabled());
    }
}

// A right area also over the wrong one keeps the wrong callback silent.
TEST_F(ControllerDropTest, RightDropIgnoresAnOverlappingWrongArea) {
    ctrl->SetTriggerArea(areaA, Note("A"), false, true);
    ctrl->SetWrongArea(areaB, Note("wrong"), false);
    DragMouse({-6, 0}, {0.5f, 0});
    EXPECT_EQ(Heard(), "A");
}

// Tag triggers report each overlapping node of the tag; with once only the first; a spent once
// record (tag or area) still makes later drops right without calling anything.
TEST_F(ControllerDropTest, TagTriggersAndSpentOnceRecords) {
    areaA->SetTag("fruit");
    areaB->SetTag("fruit");
    Node* third = Box("AreaC", {0.5f, 1}, {3, 3});
    third->SetTag("fruit");
    Frames(1);
    ctrl->SetTriggerAreaWithTag("fruit", NoteArg("tag"), false, true);
    DragMouse({-6, 0}, {0.5f, 0});
    EXPECT_EQ(Heard(), "tag:AreaA,tag:AreaC,tag:AreaB") << "in the order they were entered";
    RunUntil(Time::time() + 0.5);  // not returned: right

    ctrl->ClearAllEvents();
    ctrl->SetTriggerAreaWithTag("fruit", NoteArg("once"), true, true);
    ctrl->SetWrongArea(areaA, Note("wrong"), false);
    item->GetTransform()->SetPosition({-6, 0, 0});
    DragMouse({-6, 0}, {0.5f, 0});
    EXPECT_EQ(Heard(), "once:AreaA");
    item->GetTransform()->SetPosition({-6, 0, 0});
    DragMouse({-6, 0}, {0.5f, 0});
    EXPECT_EQ(Heard(), "");  // spent, yet right: no wrong area, no return
    RunUntil(Time::time() + 0.6);
    EXPECT_NEAR(Pos().x, 0.5f, 1e-3);

    ctrl->ClearAllEvents();
    ctrl->SetTriggerArea(wrong, Note("onceArea"), true, true);
    for (const char* expect : {"onceArea", ""}) {
        item->GetTransform()->SetPosition({-6, 0, 0});
        DragMouse({-6, 0}, {6, 0});
        EXPECT_EQ(Heard(), expect);
        RunUntil(Time::time() + 0.6);
        EXPECT_NEAR(Pos().x, 6, 1e-3);
    }
}

// The return: colliders off at once, a 0.2 s wait, a 0.2 s move home (ease out-back), colliders
// back on; a wrong drop also shakes through 10, -10, 8, -8, 0 degrees. A wrong area without a
// callback still returns and shakes.
TEST_F(ControllerDropTest, WrongDropReturnsAndShakesOnTime) {
    ctrl->SetWrongArea(wrong, Controller::Callback(), false);
    Press({-6, 0});
    MoveTo({-6, 0}, {6, 0});
    Release({6, 0});
    const double t0 = Time::time();
    Collider2D* col = item->GetComponent<Collider2D>();
    EXPECT_FALSE(col->GetEnabled());
    float maxZ = 0, minZ = 0;
    while (Time::time() < t0 + 0.19) {
        Frames(1);
        maxZ = std::max(maxZ, Z());
        minZ = std::min(minZ, Z());
        EXPECT_NEAR(Pos().x, 6, 1e-3) << "waits 0.2 s before moving";
    }
    RunUntil(t0 + 0.38);
    EXPECT_FALSE(col->GetEnabled());
    EXPECT_LT(Pos().x, 0) << "on its way home";
    while (Time::time() < t0 + 0.45) {
        Frames(1);
        maxZ = std::max(maxZ, Z());
        minZ = std::min(minZ, Z());
    }
    EXPECT_NEAR(maxZ, 10, 1.0);
    EXPECT_NEAR(minZ, -10, 1.0);
    EXPECT_TRUE(col->GetEnabled());
    EXPECT_NEAR(Pos().x, -6, 1e-3);
    EXPECT_NEAR(Z(), 0, 1e-3);
}

// A tap on a draggable item without "EndDrag" is a return to where it is: its colliders are off
// for 0.4 s, so a second tap within that time reaches nothing.
TEST_F(ControllerDropTest, TapPausesTheCollidersForPointFourSeconds) {
    int downs = 0;
    ctrl->SetOptEvent("PointDown", ActionEx([&](Value) { ++downs; }), false);
    auto tap = [&] {
        Press({-6, 0});
        Release({-6, 0});
    };
    tap();
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(item->GetComponent<Collider2D>()->GetEnabled());
    tap();
    EXPECT_EQ(downs, 1);
    RunUntil(Time::time() + 0.45);
    tap();
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(InteractionSound::PlayedCount(), 2) << "the tap sound of each press";
}

// Option events in the order of a drag: down, begin, up, end (after judging), click on release
// over the item.
TEST_F(ControllerDropTest, OptionEventsOfADrag) {
    for (const char* name : {"PointDown", "BeginDrag", "PointUp", "EndDrag", "PointClick"})
        ctrl->SetOptEvent(name, NoteArg(name), false);
    DragMouse({-6, 0}, {-3, 0});
    EXPECT_EQ(Heard(), "PointDown:Item,BeginDrag:Item,PointUp:Item,EndDrag:Item,PointClick:Item");
    // Registering none removes an option; registering while inactive is ignored.
    ctrl->SetOptEvent("PointClick", ActionEx(), false);
    ctrl->SetActive(false);
    ctrl->SetOptEvent("PointUp", ActionEx(), false);
    Press({-3, 0});
    Release({-3, 0});
    EXPECT_EQ(Heard(), "PointDown:Item,PointUp:Item");
}

// LockAxle (1, 0, 0) keeps x while y follows; DragOffset is added to every position; the grab
// offset keeps the point under the pointer.
TEST_F(ControllerDropTest, LockAxleAndDragOffset) {
    ctrl->LockAxle = {1, 0, 0};
    ctrl->SetOptEvent("EndDrag", ActionEx([](Value) {}), false);  // stay where dropped
    Press({-5.8f, 0.2f});
    MoveTo({-5.8f, 0.2f}, {2, 3});
    EXPECT_NEAR(Pos().x, -6, 1e-3);
    EXPECT_NEAR(Pos().y, 2.8f, 1e-3);
    Release({2, 3});
    ctrl->LockAxle = {};
    ctrl->DragOffset = {0, 1, 0};
    Press({-6, 2.8f});
    MoveTo({-6, 2.8f}, {-4, 0});
    EXPECT_NEAR(Pos().x, -4, 1e-3);
    EXPECT_NEAR(Pos().y, 1, 1e-3);
    Release({-4, 0});
}

// BreakDrag mid-drag judges the drop where the item is and leaves it inactive and not
// draggable: later pointer movement does nothing.
TEST_F(ControllerDropTest, BreakDragJudgesNowAndDisables) {
    ctrl->SetTriggerArea(areaA, Note("A"), false, true);
    Press({-6, 0});
    MoveTo({-6, 0}, {0, 0});
    ctrl->BreakDrag();
    EXPECT_EQ(Heard(), "A");
    EXPECT_FALSE(ctrl->isActive);
    EXPECT_FALSE(ctrl->isDragEnable);
    EXPECT_FALSE(ctrl->dragInited);
    MoveTo({0, 0}, {4, 4});
    EXPECT_NEAR(Pos().x, 0, 1e-3);
    Release({4, 4});
    EXPECT_EQ(Heard(), "");
}

// Scale feedback: up by 1.2 while dragged, back on release; a right drop bounces (1.25) and
// ends at the original size times the end scale; no option event: no scale on hover.
TEST_F(ControllerDropTest, ScaleUpAndBounceBack) {
    Node* parent = Node::Create("Holder");
    item->SetParent(parent);
    ctrl->ActEnterScale = true;
    ctrl->SetDragEndScale(0.5f);
    ctrl->SetTriggerArea(areaA, Note("A"), false, true);
    Input::InjectMouseMove(Screen(-6, 0));
    Frames(3);
    EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1, 1e-4) << "hover without option events";
    Press({-6, 0});
    MoveTo({-6, 0}, {-4, 0});
    EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1.2f, 1e-3);
    MoveTo({-4, 0}, {0, 0});
    Release({0, 0});
    const double t0 = Time::time();
    float peak = 0;
    while (Time::time() < t0 + 0.6) {
        Frames(1);
        if (Time::time() > t0 + 0.12) peak = std::max(peak, item->GetTransform()->GetLocalScale().x);
    }
    EXPECT_NEAR(peak, 0.625f, 0.01) << "the bounce: 1.25 times the end size";
    EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 0.5f, 1e-3);
}

// ClearAllEvents (and the pool's "OnUnspawn") drops triggers and options but keeps the wrong
// areas: a reused item still returns and shakes until they are set again.
TEST_F(ControllerDropTest, ClearAllEventsKeepsWrongAreas) {
    ctrl->SetTriggerArea(areaA, Note("A"), false, true);
    ctrl->SetWrongArea(wrong, Note("wrong"), false);
    ctrl->SetOptEvent("EndDrag", NoteArg("end"), false);
    item->SendMessage("OnUnspawn");
    EXPECT_FALSE(ctrl->triggerEvents.has_value());
    EXPECT_FALSE(ctrl->optEvents.has_value());
    DragMouse({-6, 0}, {6, 0});
    EXPECT_EQ(Heard(), "wrong");
    RunUntil(Time::time() + 0.6);
    EXPECT_NEAR(Pos().x, -6, 1e-3);
}

// Contact triggers report without a drag, on every new contact; tag contact triggers report
// every overlapping node of the tag again on each new contact.
TEST_F(ControllerDropTest, ContactTriggersReportOnEntry) {
    areaA->SetTag("t");
    ctrl->SetTriggerArea(areaB, Note("touchB"), false, false);
    ctrl->SetTriggerAreaWithTag("t", NoteArg("tag"), false, false);
    Press({-6, 0});
    MoveTo({-6, 0}, {-1.2f, 0});  // into A
    EXPECT_EQ(Heard(), "tag:AreaA");
    MoveTo({-1.2f, 0}, {0.5f, 0});  // into B too
    EXPECT_EQ(Heard(), "touchB,tag:AreaA");
    Release({0.5f, 0});
}

// A drag whose pointer is lost (the input is reset, as when the window loses the pointer) ends
// as a release where the item was, instead of dragging forever in trigger mode.
TEST_F(ControllerDropTest, LostPointerEndsTheDrag) {
    ctrl->SetTriggerArea(areaA, Note("A"), false, true);
    // Touch input through the engine's pointer events: the finger vanishes without an end.
    Input::InjectTouch(1, PlatformEventType::TouchDown, Screen(-6, 0));
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::InjectTouch(1, PlatformEventType::TouchMove, Screen(-6 + i, 0));
        Frames(1);
    }
    Frames(2);
    EXPECT_TRUE(ctrl->dragInited);
    Input::State().Reset();
    Frames(2);
    EXPECT_FALSE(ctrl->dragInited);
    EXPECT_FALSE(item->GetComponent<Collider2D>()->GetIsTrigger());
    EXPECT_EQ(Heard(), "A");
}

// An item switched off while pressed never hears that release; switched on again it takes the
// next press instead of waiting for the old pointer forever.
TEST_F(ControllerDropTest, SwitchedOffWhilePressedTakesTheNextPress) {
    int downs = 0;
    ctrl->SetOptEvent("PointDown", ActionEx([&](Value) { ++downs; }), false);
    ctrl->SetOptEvent("EndDrag", ActionEx([](Value) {}), false);
    Press({-6, 0});
    item->SetActive(false);
    Release({-6, 0});
    item->SetActive(true);
    Frames(1);
    Press({-6, 0});
    Release({-6, 0});
    EXPECT_EQ(downs, 2);
}

// The delayed re-enable after a return leaves an item alone that went back to a pool meanwhile
// and does nothing for an item that is gone.
TEST_F(ControllerDropTest, ReturnSkipsPooledAndDestroyedItems) {
    ctrl->SetWrongArea(wrong, Controller::Callback(), false);
    DragMouse({-6, 0}, {6, 0});
    Node* pools = ObjectPoolManagerNode();
    item->SetParent(pools);
    RunUntil(Time::time() + 0.6);
    EXPECT_FALSE(item->GetComponent<Collider2D>()->GetEnabled());
    EXPECT_NEAR(Pos().x, 6, 1e-3);

    Node* other = Box("Other", {-6, 3}, {1, 1});
    auto* c2 = other->AddComponent<Controller>();
    c2->isDragEnable = true;
    Frames(1);
    DragMouse({-6, 3}, {-2, 3});
    Object::Destroy(other);
    RunUntil(Time::time() + 0.6);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace interaction_test

namespace interaction_test {
namespace {

using ControllerGeometryTest = InteractionWorld;

// A world item with a 3D box collider is picked by the engine's 3D ray and judged against 3D
// areas; its box is a trigger only while dragged.
TEST_F(ControllerGeometryTest, WorldItemWithA3DBox) {
    Node* item = Node::Create("Cube");
    item->GetTransform()->SetPosition({-6, 0, 0});
    auto* box = item->AddComponent<BoxCollider>();
    auto* ctrl = item->AddComponent<Controller>();
    ctrl->isDragEnable = true;
    Node* area = Node::Create("Zone");
    area->GetTransform()->SetPosition({4, 0, 0});
    area->GetTransform()->SetLocalScale({3, 3, 3});
    area->AddComponent<BoxCollider>();
    int right = 0;
    ctrl->SetTriggerArea(area, Controller::Callback([&] { ++right; }), false, true);
    Frames(1);
    EXPECT_EQ(ctrl->GetCollider(), box);
    Press({-6, 0});
    MoveTo({-6, 0}, {4, 0});
    EXPECT_TRUE(box->GetIsTrigger());
    Release({4, 0});
    EXPECT_EQ(right, 1);
    EXPECT_FALSE(box->GetIsTrigger());
    EXPECT_NEAR(item->GetTransform()->GetPosition().x, 4, 1e-3);
}

// A canvas item on an overlay canvas follows the pointer with its pivot (plus DragOffset, no
// grab offset) through the UI events, and is judged against areas of the same canvas.
TEST_F(ControllerGeometryTest, CanvasItemFollowsThePointerInItsCanvas) {
    Node* canvas = Load(R"({ "nodes": [
        { "name": "Canvas", "transform": { "type": "RectTransform" },
          "components": [ { "type": "Canvas", "fields": { "renderMode": 0 } }, { "type": "GraphicRaycaster" } ],
          "children": [
            { "name": "Card", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [-100, 0], "sizeDelta": [40, 40] } },
              "components": [ { "type": "Image" }, { "type": "BoxCollider2D", "fields": { "size": [40, 40] } },
                              { "type": "Controller", "fields": { "isDragEnable": true, "DragOffset": [0, 5, 0] } } ] },
            { "name": "Slot", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [100, 0], "sizeDelta": [80, 80] } },
              "components": [ { "type": "BoxCollider2D", "fields": { "size": [80, 80] } } ] }
          ] } ] })");
    Node* card = canvas->Find("Card");
    auto* ctrl = card->GetComponent<Controller>();
    std::vector<std::string> heard;
    ctrl->SetTriggerArea(canvas->Find("Slot"), Controller::Callback([&] { heard.push_back("slot"); }), false, true);
    ctrl->SetOptEvent("PointClick", ActionEx([&](Value) { heard.push_back("click"); }), false);
    Frames(1);
    EXPECT_TRUE(ctrl->IsUiCanvas);
    ASSERT_TRUE(ctrl->canvasRect);
    Input::InjectMouseButton(0, true, {95, 100});  // a little off the card's centre
    Frames(2);
    for (int i = 1; i <= 5; ++i) {
        Input::InjectMouseMove({95.f + 40 * i, 100});
        Frames(1);
    }
    Frames(2);
    auto* rect = dynamic_cast<RectTransform*>(card->GetTransform());
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 295 - 200, 1e-3) << "the pivot is under the pointer";
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 5, 1e-3);
    Input::InjectMouseButton(0, false, {295, 100});
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"slot", "click"}));
}

}  // namespace
}  // namespace interaction_test
