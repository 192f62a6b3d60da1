// Object model: lifecycle order, activity, deferred destruction and weak handles.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// Checks when component hooks run and when nodes really go away, by recording the hooks as text.
// This pointer leads to the running fixture's list: the Probe hooks append their tag and hook name
// to it, and tests compare the resulting sequence with the one they expect. The fixture gives each
// test a reset World, the registered Probe type and a clock that steps 0.1 s, and the test then
// moves things on itself with Frame() or FlushDestroyed(). While the pointer is null, hooks record
// nothing.
std::vector<std::string>* g_events = nullptr;

// Test component whose reflected fields cover a plain string, a number, a direct node reference
// and a reference buried in a record, so the clone test can check each of them. The tag prefixes
// its log entries, which tells two probes apart in one event list.
class Probe : public Component {
    SPROUT_OBJECT(Probe, Component)
public:
    std::string tag = "p";
    int counter = 0;
    Ref<Node> target;
    Ref<Node> recordTarget;  // kept in a record: [{ "target": node }]
    Value GetRecords() const {
        ValueMap record;
        record["target"] = Value(static_cast<Object*>(recordTarget.Get()));
        return Value(ValueList{Value(std::move(record))});
    }
    void SetRecords(const Value& v) {
        const ValueList* list = v.AsList();
        const ValueMap* record = list && !list->empty() ? (*list)[0].AsMap() : nullptr;
        // Without a record the iterator is only a placeholder; the next line tests record first,
        // so it is neither compared nor dereferenced. A missing list, an empty list, a missing key
        // or an object that is not a Node all end in an empty reference.
        auto it = record ? record->find("target") : ValueMap::const_iterator{};
        recordTarget = Ref<Node>(record && it != record->end() ? dynamic_cast<Node*>(it->second.AsObject()) : nullptr);
    }
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Base<Component>()
            .Field("tag", &Probe::tag)
            .Field("counter", &Probe::counter)
            .Field("target", &Probe::target)
            .Property("records", &Probe::GetRecords, &Probe::SetRecords, true)
            .Method("Ping", [](Probe* p, int n) { p->counter += n; });
    }

protected:
    void Log(const char* what) {
        if (g_events) g_events->push_back(tag + ":" + what);
    }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnStart() override { Log("start"); }
    void OnTick() override { Log("tick"); }
    void OnLateTick() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        RegisterCoreTypes(TypeRegistry::Get());
        TypeRegistry::Get().Register<Probe>();
        World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
        g_events = &events;
    }
    void TearDown() override {
        // The reset comes first, while the event list still exists, so hooks it may trigger have
        // somewhere to write. Clearing the pointer afterwards keeps it from outliving the fixture
        // that owns the list.
        World::Reset();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    Node* n = Node::Create("a");
    n->AddComponent<Probe>();
    World::Get().Frame();
    World::Get().Frame();
    n->SetActive(false);
    n->SetActive(true);
    Object::Destroy(n);
    EXPECT_TRUE(World::Get().Scenes().GetActiveScene()->FindRoot("a"));  // deferred to the end of the frame
    World::Get().Frame();
    // Create and enable come from AddComponent, before any frame. Start appears once, in the first
    // frame, and is not repeated after the node is switched off and on. The last frame still ticks
    // the node already marked for destruction, then disables and destroys it.
    std::vector<std::string> want = {"p:create", "p:enable", "p:start", "p:tick", "p:late", "p:tick", "p:late",
                                     "p:disable", "p:enable", "p:tick", "p:late", "p:disable", "p:destroy"};
    EXPECT_EQ(events, want);
}

TEST_F(LifecycleTest, RefReadsEmptyOnceDestroyed) {
    Node* n = Node::Create("a");
    Probe* p = n->AddComponent<Probe>();
    Ref<Node> rn(n);
    Ref<Probe> rp(p);
    Ref<Transform> rt(n->GetTransform());
    Object::Destroy(n);
    // Destroy only marks the node, so the reference holds until the flush. Afterwards the
    // references to its component and transform read empty too, while WasSet() still tells a lost
    // target from one never assigned.
    EXPECT_TRUE(rn);
    World::Get().FlushDestroyed();
    EXPECT_FALSE(rn);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(rn.WasSet());
}

TEST_F(LifecycleTest, InactiveParentDefersCreationUntilActive) {
    Node* parent = Node::Create("parent");
    parent->SetActive(false);
    Node* child = Node::Create("child", parent->GetTransform());
    child->AddComponent<Probe>();
    // The child is active in itself, but its inactive parent holds back even the create hook, not
    // just enable.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->GetActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p:create", "p:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    Node* n = Node::Create("a");
    Probe* p = n->AddComponent<Probe>();
    p->SetEnabled(false);
    World::Get().Frame();
    // The probe was enabled on being added and disabled before the first frame, so start is still
    // owed; it runs in the first frame that finds the component enabled.
    EXPECT_EQ(events, (std::vector<std::string>{"p:create", "p:enable", "p:disable"}));
    events.clear();
    p->SetEnabled(true);
    World::Get().Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"p:enable", "p:start", "p:tick", "p:late"}));
}

TEST_F(LifecycleTest, DestroyingInsideTickIsSafe) {
    // A component that destroys its own node and a sibling during the frame tick.
    struct Killer : Component {
        Ref<Node> victim;
        void OnTick() override {
            Object::Destroy(GetNode());
            if (victim) Object::Destroy(victim.Get());
        }
    };
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    b->AddComponent<Probe>();
    a->AddComponent<Killer>()->victim = b;
    // A single frame has to be enough: both nodes are marked during the tick and must be gone from
    // the scene's roots when Frame() returns.
    World::Get().Frame();
    EXPECT_EQ(World::Get().Scenes().GetActiveScene()->Roots().size(), 0u);
    EXPECT_EQ(events.back(), "p:destroy");
}

TEST_F(LifecycleTest, PersistentNodesSurviveSingleLoad) {
    Node* keep = Node::Create("keep");
    keep->AddComponent<Probe>();
    Node* child = Node::Create("child", keep->GetTransform());
    World::Get().Scenes().MarkPersistent(child);  // the root moves with it
    Node::Create("gone");
    World::Get().Scenes().Add(std::make_unique<Scene>("next"), LoadMode::Single);
    EXPECT_EQ(World::Get().Scenes().FindActive("keep"), keep);
    EXPECT_EQ(World::Get().Scenes().FindActive("gone"), nullptr);
    EXPECT_EQ(World::Get().Scenes().LoadedCount(), 1);
    // Only the probe on "keep" could log a destroy, as "gone" carries none, so a count of zero
    // shows that the persistent node was left untouched by the load.
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:destroy"), 0);
}

TEST_F(LifecycleTest, CloneCopiesFieldsRemapsInnerRefsAndRunsCreate) {
    auto tpl = Node::CreateDetached("tpl");
    Node* inner = Node::Attach(Node::CreateDetached("inner"), tpl.get());
    Node* outside = Node::Create("outside");
    Probe* p = tpl->AddComponent<Probe>();
    p->tag = "t";
    p->counter = 7;
    p->target = inner;
    p->recordTarget = inner;
    Probe* q = inner->AddComponent<Probe>();
    q->tag = "q";
    q->target = outside;
    tpl->GetTransform()->SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(events.empty());  // a template runs no hooks

    Node* copy = tpl->Instantiate();
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->counter, 7);
    // References to nodes inside the template must lead to the matching node of the copy, whereas
    // the one to "outside" keeps its original target.
    EXPECT_EQ(cp->target.Get(), copy->Find("inner"));
    EXPECT_EQ(cp->recordTarget.Get(), copy->Find("inner"));  // inside a record too
    EXPECT_EQ(copy->Find("inner")->GetComponent<Probe>()->target.Get(), outside);
    EXPECT_EQ(copy->GetTransform()->GetLocalPosition(), Vector3(1, 2, 3));
    // The entries carry the tags "t" and "q" instead of the default "p", so fields are copied
    // before create runs. The outer probe finishes create and enable before the inner one begins.
    EXPECT_EQ(events, (std::vector<std::string>{"t:create", "t:enable", "q:create", "q:enable"}));
}

TEST_F(LifecycleTest, MessagesReachComponentsAndDescendants) {
    Node* root = Node::Create("root");
    Node* kid = Node::Create("kid", root->GetTransform());
    Probe* a = root->AddComponent<Probe>();
    Probe* b = kid->AddComponent<Probe>();
    Value arg(3);
    EXPECT_EQ(root->SendMessage("Ping", std::span<const Value>(&arg, 1)), 1);
    EXPECT_EQ(root->BroadcastMessage("Ping", std::span<const Value>(&arg, 1)), 2);
    EXPECT_EQ(root->BroadcastMessage("NoSuchMessage"), 0);
    // The root's probe gets 3 from SendMessage and 3 from BroadcastMessage, the kid's only the
    // broadcast. The return values count the components that took the message.
    EXPECT_EQ(a->counter, 6);
    EXPECT_EQ(b->counter, 3);
}

}  // namespace
