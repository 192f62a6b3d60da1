// Overlap checks and bounds watches, the state controller with its items, the stored switch and
// the pick-up item.
#include <fstream>

#include "InteractionWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "interaction/ControllerItem.h"
#include "interaction/OverlapChecker.h"
#include "interaction/PickableItem_N1R.h"
#include "interaction/StateController.h"
#include "interaction/Switch.h"
#include "interaction/UpdateTrigger.h"
#include "services/Messenger.h"

namespace interaction_test {
namespace {

using OverlapStateTest = InteractionWorld;

struct OverlapRecord {
    std::vector<std::string> targets;  // node names, "nil" for none
    int overlapCalls = 0;
    size_t lastCount = 0;
};

OverlapRecord* Listen(OverlapChecker* c, OverlapRecord& r) {
    c->overlapTarget.AddListener(Delegate<Value>([&r](Value v) {
        auto* n = dynamic_cast<Node*>(v.AsObject());
        r.targets.push_back(n ? n->GetName() : "nil");
    }));
    c->overlapCollider.AddListener(Delegate<Value, Value>([&r](Value, Value list) {
        ++r.overlapCalls;
        r.lastCount = list.AsList() ? list.AsList()->size() : 0;
    }));
    return &r;
}

// Without overlaps: none; without filters: every overlapping node; with filters: only the first
// known target, or nothing at all. A check sees only its own colliders, not what an earlier
// check with more overlaps left in the shared buffer.
TEST_F(OverlapStateTest, OverlapCheckFilters) {
    Node* probe = Box("Probe", {0, 0}, {2, 2});
    auto* checker = probe->AddComponent<OverlapChecker>();
    Node* lonely = Box("Lonely", {8, 0}, {1, 1});
    auto* lonelyChecker = lonely->AddComponent<OverlapChecker>();
    Node* single = Box("Single", {-8, 0}, {1, 1});
    auto* singleChecker = single->AddComponent<OverlapChecker>();
    Box("Near", {-8.5f, 0}, {1, 1});
    Box("A", {0.5f, 0}, {1, 1});
    Box("B", {-0.5f, 0}, {1, 1});
    Node* c = Box("C", {0, 0.5f}, {1, 1});
    Frames(2);
    OverlapRecord all, none, one;
    Listen(checker, all);
    Listen(lonelyChecker, none);
    Listen(singleChecker, one);
    checker->Check();
    EXPECT_EQ(all.targets.size(), 3u);
    EXPECT_EQ(all.lastCount, 3u);
    EXPECT_TRUE(HasLine("colliders 3"));
    singleChecker->Check();
    EXPECT_EQ(one.targets, (std::vector<std::string>{"Near"}));
    EXPECT_EQ(one.lastCount, 1u);
    lonelyChecker->Check();
    EXPECT_EQ(none.targets, (std::vector<std::string>{"nil"}));
    EXPECT_EQ(none.overlapCalls, 0);

    all = {};
    checker->targetNameFilter = {"Nobody"};
    checker->Check();
    EXPECT_TRUE(all.targets.empty()) << "filters that match nothing report nothing, not even none";
    checker->targetFilter = {Ref<Collider2D>(c->GetComponent<Collider2D>())};
    checker->Check();
    EXPECT_EQ(all.targets, (std::vector<std::string>{"C"}));
}

// The bounds watch calls every frame of an overlap, a once area only on its first; a second
// registration of an area replaces the first; registration is gated by isActive.
TEST_F(OverlapStateTest, UpdateTriggerWatchesBounds) {
    Node* self = Box("Self", {0, 0}, {2, 2});
    auto* watch = self->AddComponent<UpdateTrigger>();
    Node* near = Box("Near", {1, 0}, {2, 2});
    Node* far = Box("Far", {9, 0}, {1, 1});
    int every = 0, once = 0, replaced = 0;
    watch->SetTriggerArea(near, UpdateTrigger::Callback([&] { ++replaced; }), false);
    watch->SetTriggerArea(near, UpdateTrigger::Callback([&] { ++every; }), false);
    watch->SetTriggerArea(far, UpdateTrigger::Callback([&] { ++once; }), true);
    Frames(5);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(every, 5);
    EXPECT_EQ(once, 0);
    far->GetTransform()->SetPosition({1, 1, 0});
    Frames(5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(watch->triggerEvents.size(), 2u) << "a spent once area stays registered";
    watch->SetActive(false);
    watch->SetTriggerArea(far, UpdateTrigger::Callback([&] { ++once; }), false);
    Frames(2);
    EXPECT_EQ(once, 1);
}

const char* kStatesScene = R"({ "nodes": [
    { "name": "Jar", "components": [ { "type": "StateController", "fields": {
          "stateNames": ["empty", "half", "full"],
          "controlItems": [ { "node": "Jar/Many", "component": "ControllerItem" },
                            { "node": "Jar/Few", "component": "ControllerItem" } ] } } ],
      "children": [
        { "name": "Many", "components": [ { "type": "ControllerItem", "fields": {
              "stateVisibles": [true, false, true, false, false] } } ] },
        { "name": "Few", "components": [ { "type": "ControllerItem", "fields": { "stateVisibles": [false] } } ] }
      ] } ] })";

// Visibilities are trimmed or grown (with true) to the number of states; states switch by index
// and name; bad indexes are error lines that change nothing.
TEST_F(OverlapStateTest, StatesTrimAndSwitch) {
    Node* jar = Load(kStatesScene);
    Frames(1);
    auto* ctl = jar->GetComponent<StateController>();
    auto* many = jar->Find("Many")->GetComponent<ControllerItem>();
    auto* few = jar->Find("Few")->GetComponent<ControllerItem>();
    EXPECT_EQ(many->stateVisibles, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(few->stateVisibles, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(jar->Find("Many")->GetActiveSelf());
    EXPECT_FALSE(jar->Find("Few")->GetActiveSelf());
    ctl->ChangeStateByName("half");
    EXPECT_EQ(ctl->curState, 1);
    EXPECT_FALSE(jar->Find("Many")->GetActiveSelf());
    EXPECT_TRUE(jar->Find("Few")->GetActiveSelf());
    ctl->ChangeStateByName("overflowing");
    EXPECT_EQ(ctl->curState, 1);
    EXPECT_TRUE(Errors().empty());
    ctl->ChangeState(3);
    EXPECT_EQ(ctl->curState, 1);
    EXPECT_EQ(ctl->GetControlName(7), "");
    EXPECT_EQ(few->GetContrlName(2), "full");
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], "控制器序号越界");
    EXPECT_EQ(Errors()[1], "没有找到对应的控制器id：7");
    // A visibility list shorter than the states (changed by a script) is an error line, not a
    // read past its end.
    many->stateVisibles = {true};
    ctl->ChangeState(2);
    EXPECT_EQ(Errors().size(), 3u);
    ctl->curState = 9;
    ctl->Refresh();
    EXPECT_EQ(ctl->curState, 0);
    Object::Destroy(jar->Find("Few"));
    Frames(1);
    EXPECT_EQ(ctl->controlItems.size(), 1u);
}

// The switch stores its state: turned off, a new start shows it off; a missing or broken file
// counts as on.
TEST_F(OverlapStateTest, SwitchRemembersItsState) {
    auto make = [&] {
        Node* n = Box("Switch", {0, 0}, {2, 2});
        Node* on = Node::Create("On", n->GetTransform());
        Node* off = Node::Create("Off", n->GetTransform());
        auto* s = n->AddComponent<Switch>();
        s->OpenIcon = Ref<Node>(on);
        s->CloseIcon = Ref<Node>(off);
        Frames(1);
        return s;
    };
    Switch* s = make();
    EXPECT_TRUE(s->isOpen);
    EXPECT_EQ(test_support::ReadAll(data.File("AnimatonSwitchFile")), "{\"AnimSwitch\":true}\n");
    Input::InjectMouseButton(0, true, Screen(0, 0));
    Frames(1);
    Input::InjectMouseButton(0, false, Screen(0, 0));
    Frames(1);
    EXPECT_FALSE(s->isOpen);
    EXPECT_EQ(test_support::ReadAll(data.File("AnimatonSwitchFile")), "{\"AnimSwitch\":false}\n");
    Object::Destroy(s->GetNode());
    Frames(1);
    Switch* again = make();
    EXPECT_FALSE(again->isOpen);
    EXPECT_FALSE(again->OpenIcon->GetActiveSelf());
    EXPECT_TRUE(again->CloseIcon->GetActiveSelf());
    Object::Destroy(again->GetNode());
    data.Write("AnimatonSwitchFile", "not json");
    Frames(1);
    EXPECT_TRUE(make()->isOpen);
}

// The pick-up item: not pickable for 4 s; dropped, it flies to its target in 0.4 s, settles
// under it and says "Put". An empty list of idle states is an error line, not a pick from an
// empty list.
TEST_F(OverlapStateTest, PickUpItemFliesToItsTarget) {
    Node* place = Node::Create("Place");
    place->GetTransform()->SetPosition({5, 1, 0});
    Node* marker = Node::Create("Marker", place->GetTransform());
    marker->AddComponent<SpriteRenderer>();
    marker->SetActive(false);
    Node* n = Box("Leaf", {-5, 0}, {1, 1});
    auto* item = n->AddComponent<PickableItem_N1R>();
    item->target = Ref<Node>(place);
    item->hideTime = 1.5f;
    int puts = 0;
    std::vector<std::string> sounds;
    auto put = Messenger<>::Callback([&] { ++puts; });
    auto sound = Messenger<std::string>::Callback([&](std::string s) { sounds.push_back(s); });
    Messenger<>::AddListener("Put", put);
    Messenger<std::string>::AddListener("PlaySound", sound);
    Messenger<std::string>::AddListener("PlayLangSound", sound);
    Frames(1);
    EXPECT_FALSE(n->GetComponent<Collider2D>()->GetEnabled());
    RunUntil(3.9);
    EXPECT_FALSE(n->GetComponent<Collider2D>()->GetEnabled());
    RunUntil(4.05);
    EXPECT_TRUE(n->GetComponent<Collider2D>()->GetEnabled());
    EXPECT_FALSE(Errors().empty()) << "the idle routine found no states to show";
    item->OnDragStart(n);
    EXPECT_TRUE(marker->GetActiveSelf());
    item->OnDragStop(n);
    EXPECT_FALSE(marker->GetActiveSelf());
    EXPECT_FALSE(n->GetComponent<Collider2D>()->GetEnabled());
    const double t0 = Time::time();
    RunUntil(t0 + 0.3);
    EXPECT_EQ(puts, 0);
    RunUntil(t0 + 0.45);
    EXPECT_EQ(puts, 1);
    EXPECT_EQ(n->GetParent(), place);
    EXPECT_NEAR(n->GetTransform()->GetPosition().x, 5, 1e-3);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ui_click", "count_1"}));
    Messenger<>::RemoveListener("Put", put);
    Messenger<std::string>::RemoveListener("PlaySound", sound);
    Messenger<std::string>::RemoveListener("PlayLangSound", sound);
}

}  // namespace
}  // namespace interaction_test
