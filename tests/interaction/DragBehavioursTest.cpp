// The smaller drag mechanics: the UI element drag (DragBhv) with its targets and return, the
// spring dragger (Drag) with "candy" and "tack" bodies, and the swipe speed events.
#include <cmath>

#include "InteractionWorld.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/ui/RectTransform.h"
#include "interaction/Drag.h"
#include "interaction/DragBhv.h"
#include "interaction/DragCtrlSpeed.h"
#include "services/EventMgr.h"

namespace interaction_test {
namespace {

using DragBehavioursTest = InteractionWorld;

// An overlay canvas of the screen's size: canvas point (0, 0) is screen (200, 100).
const char* kCanvasScene = R"({ "nodes": [
    { "name": "Canvas", "transform": { "type": "RectTransform" },
      "components": [ { "type": "Canvas", "fields": { "renderMode": 0 } }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "name": "Tile", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [-100, 0], "sizeDelta": [40, 40] } },
          "components": [ { "type": "Image" }, { "type": "DragBhv", "fields": { "isDragEnable": true } } ] },
        { "name": "First", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [0, 0], "sizeDelta": [60, 60] } } },
        { "name": "Second", "transform": { "type": "RectTransform", "fields": { "anchoredPosition": [20, 0], "sizeDelta": [60, 60] } } }
      ] } ] })";

// Drops onto two overlapping targets call only the first registered; a target without a
// callback still keeps the element; elsewhere it springs back to orgPos and "EndDrag" runs.
// Registering a target again replaces it.
TEST_F(DragBehavioursTest, UiElementDropsOnTheFirstTarget) {
    Node* canvas = Load(kCanvasScene);
    Node* tile = canvas->Find("Tile");
    auto* drag = tile->GetComponent<DragBhv>();
    auto* rect = dynamic_cast<RectTransform*>(tile->GetTransform());
    Frames(1);
    EXPECT_TRUE(HasLine("Drag Tile Org Pos ; "));
    std::vector<std::string> heard;
    auto* first = dynamic_cast<RectTransform*>(canvas->Find("First")->GetTransform());
    auto* second = dynamic_cast<RectTransform*>(canvas->Find("Second")->GetTransform());
    drag->SetTriggerArea(first, DragBhv::Callback([&] { heard.push_back("old"); }));
    drag->SetTriggerArea(first, DragBhv::Callback([&] { heard.push_back("first"); }));
    drag->SetTriggerArea(second, DragBhv::Callback([&] { heard.push_back("second"); }));
    drag->SetOptEvent("EndDrag", DragBhv::Callback([&] { heard.push_back("end"); }), false);
    auto dragTo = [&](Vector2 from, Vector2 to) {
        Input::InjectMouseButton(0, true, from);
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            Input::InjectMouseMove(from + (to - from) * (i / 5.f));
            Frames(1);
        }
        Input::InjectMouseButton(0, false, to);
        Frames(1);
    };
    dragTo({100, 100}, {215, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    // The drag began at the first move (123, 100), past the 10-pixel threshold: the element
    // moved by the pointer's way from there, and stays where it was dropped.
    EXPECT_NEAR(rect->GetAnchoredPosition().x, -100 + (215 - 123), 1e-3);
    heard.clear();

    drag->RefreshPos();
    dragTo({192, 100}, {192, 180});
    EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
    float over = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        over = std::max(over, rect->GetAnchoredPosition().y);
    }
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 0, 1e-3);
    EXPECT_NEAR(rect->GetAnchoredPosition().x, -8, 1e-3);
    EXPECT_LT(over, 80.5f);
    heard.clear();

    // A press without a drag scales to 0.9 and back.
    Input::InjectMouseButton(0, true, {192, 100});
    Frames(10);
    EXPECT_NEAR(tile->GetTransform()->GetLocalScale().x, 0.9f, 1e-3);
    Input::InjectMouseButton(0, false, {192, 100});
    Frames(10);
    EXPECT_NEAR(tile->GetTransform()->GetLocalScale().x, 1, 1e-3);
    EXPECT_TRUE(heard.empty());
}

// The spring dragger: held on empty space and moved onto a "candy", it pulls the candy, which
// stays dynamic after release; a "tack" without a body that was first under the pointer is
// carried directly and stops on release.
TEST_F(DragBehavioursTest, SpringDraggerPicksCandyAndCarriesTacks) {
    auto* drag = camera->GetNode()->AddComponent<Drag>();
    Node* candy = Box("Candy", {2, 0}, {1, 1});
    candy->SetTag("candy");
    auto* body = candy->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetGravityScale(0);
    Node* tack = Box("Tack", {-4, 3}, {1, 1});
    tack->SetTag("tack");
    Frames(1);
    Input::InjectMouseButton(1, true, Screen(-2, 0));
    Frames(2);
    EXPECT_FALSE(drag->dragging);
    Input::InjectMouseMove(Screen(2, 0));
    Frames(2);
    EXPECT_TRUE(drag->dragging);
    EXPECT_FALSE(body->GetIsKinematic());
    EXPECT_TRUE(drag->springJoint->GetEnabled());
    Input::InjectMouseButton(1, false, Screen(2, 0));
    Frames(1);
    EXPECT_FALSE(drag->dragging);
    EXPECT_FALSE(body->GetIsKinematic()) << "a candy falls";
    EXPECT_FALSE(drag->springJoint->GetEnabled());

    Input::InjectMouseButton(1, true, Screen(-4, 3));
    Frames(1);
    Input::InjectMouseMove(Screen(-1, 3));
    Frames(2);
    EXPECT_TRUE(drag->movingTransform);
    EXPECT_NEAR(tack->GetTransform()->GetPosition().x, -1, 1e-3);
    Input::InjectMouseButton(1, false, Screen(-1, 3));
    Frames(1);
    EXPECT_FALSE(drag->movingTransform);
}

// A swipe of 300 pixels to the left held for a second sends about six "DragChangeSpeed"
// events, each measured from the press, the last about -300.
TEST_F(DragBehavioursTest, SwipeSendsSpeedChanges) {
    Run("EventMsg = { StartDragChangeSpeed = 'StartDragChangeSpeed', DragChangeSpeed = 'DragChangeSpeed',"
        " StopDragChangeSpeed = 'StopDragChangeSpeed' }");
    Node* n = Node::Create("Swipe");
    n->AddComponent<DragCtrlSpeed>();
    std::vector<double> changes;
    int starts = 0, stops = 0;
    auto* bus = EventMgr::Instance();
    bus->Reg("StartDragChangeSpeed", EventHandlerDelegate([&](EvtParam&) { ++starts; }), Value(1));
    bus->Reg("DragChangeSpeed", EventHandlerDelegate([&](EvtParam& p) { changes.push_back(p.data.AsNumber()); }), Value(1));
    bus->Reg("StopDragChangeSpeed", EventHandlerDelegate([&](EvtParam&) { ++stops; }), Value(1));
    Input::InjectMouseButton(0, true, {350, 100});
    Frames(1);
    for (int i = 1; i <= 60; ++i) {
        Input::InjectMouseMove({350 - 5.f * i, 100});
        Frames(1);
    }
    Input::InjectMouseButton(0, false, {50, 100});
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    ASSERT_GE(changes.size(), 5u);
    EXPECT_LE(changes.size(), 7u);
    EXPECT_NEAR(changes.back(), -300, 40);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_LT(changes[i], changes[i - 1]) << "from the press, growing";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace interaction_test
