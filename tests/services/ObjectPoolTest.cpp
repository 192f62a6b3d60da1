// Object pools: counts of New and Spawn, reuse oldest first, the double return, children that
// are partly pooled, placement under a scaled parent, "OnUnspawn" delivery and the messages.
#include <memory>
#include <string>

#include "ServicesFixture.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/ObjectPoolManager.h"

namespace services_test {
namespace {

using engine::Node;
using engine::Quaternion;
using engine::Vector3;

// Counts the "OnUnspawn" messages it receives.
class UnspawnProbe : public engine::Component {
    // The macro makes the probe a reflected type with engine::Component as its base; together with
    // Reflect below, it lets "OnUnspawn" be found by name.
    SPROUT_OBJECT(UnspawnProbe, engine::Component)
public:
    int unspawned = 0;
    void OnUnspawn() { ++unspawned; }
    static void Reflect(engine::TypeBuilder<UnspawnProbe>& t) {
        t.Base<engine::Component>().Method("OnUnspawn", &UnspawnProbe::OnUnspawn);
    }
};

// Gives each test one template of two nodes with a probe on both, so a complete return of one
// instance adds exactly two to Unspawned().
class ObjectPoolTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Done after the base SetUp, which registers the core types, and before the first
        // AddComponent of the probe.
        engine::TypeRegistry::Get().Register<UnspawnProbe>();
        // A template "Bubble" with a child "Inner", both listening for "OnUnspawn".
        auto root = Node::CreateDetached("Bubble");
        root->AddComponent<UnspawnProbe>();
        auto inner = Node::CreateDetached("Inner");
        inner->AddComponent<UnspawnProbe>();
        // Attach takes over inner, so inner must have its probe by now and must not be used after
        // this line.
        Node::Attach(std::move(inner), root.get());
        // The template owns the root from here on. The fixture holds it until after TearDown, so
        // it outlives the pools' use of it in a test.
        bubble = std::make_unique<engine::TemplateAsset>(std::move(root));
    }
    ObjectPoolManager& opm() { return *ObjectPoolManager::Instance(); }
    // at() throws for an id without a pool, and also for a negative id, which the cast turns into
    // a huge index. The reference is good only until ClearAll empties the list.
    Pool& pool(int id) { return *opm().poolList.at(static_cast<size_t>(id)); }
    // Walks the whole tree, and every node in it must carry a probe because the result of
    // GetComponent is used unchecked. For a Bubble returned once it gives 1 + 1 = 2.
    static int Unspawned(Node* n) {
        int count = n->GetComponent<UnspawnProbe>()->unspawned;
        for (auto& child : n->Children()) count += Unspawned(child.get());
        return count;
    }
    std::unique_ptr<engine::TemplateAsset> bubble;
};

TEST_F(ObjectPoolTest, NewFillsUpToATotalAndNeverAboveTheLimit) {
    int id = opm().New(bubble.get(), 5);
    EXPECT_EQ(id, 0);
    // The count is a total to fill up to, not a number to add: asking for 5 again leaves 5
    // instances, and asking for 3 below removes none.
    EXPECT_EQ(opm().New(bubble.get(), 5), 0);
    EXPECT_EQ(pool(0).inactiveList.size(), 5u);
    EXPECT_EQ(opm().New(bubble->GetRoot(), 3), 0);  // the template's node is the same template
    EXPECT_EQ(pool(0).inactiveList.size(), 5u);
    for (auto& r : pool(0).inactiveList) {
        EXPECT_FALSE(r->GetActiveSelf());
        EXPECT_EQ(r->GetParent(), opm().GetNode());
    }
    auto other = std::make_unique<engine::TemplateAsset>(Node::CreateDetached("Cake"));
    EXPECT_EQ(opm().New(other.get(), 1001), 1);  // over the limit: a pool, but no instance
    EXPECT_TRUE(pool(1).inactiveList.empty());
    EXPECT_EQ(opm().GetPoolID(other.get()), 1);
    // ClearAll drops the pools themselves, unlike ClearWithID, which keeps the pool and its id.
    opm().ClearAll();
    EXPECT_TRUE(opm().poolList.empty());
    EXPECT_EQ(opm().New(other.get(), 1000), 0);  // ids start again; 1000 is allowed
    EXPECT_EQ(pool(0).inactiveList.size(), 1000u);
}

TEST_F(ObjectPoolTest, SpawnWithoutAPoolMakesOneWithOneInstanceAndHandsItOut) {
    Node* a = opm().Spawn(bubble.get(), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetActiveSelf());
    EXPECT_EQ(pool(0).activeList.size(), 1u);
    EXPECT_TRUE(pool(0).inactiveList.empty());
    Node* b = opm().Spawn(bubble.get(), nullptr);  // none resting: a new one
    EXPECT_NE(a, b);
    EXPECT_EQ(pool(0).activeList.size(), 2u);
}

TEST_F(ObjectPoolTest, ReturnedInstancesRestAndAreReusedOldestFirstWithOnUnspawn) {
    Node* a = opm().Spawn(bubble.get(), nullptr);
    Node* b = opm().Spawn(bubble.get(), nullptr);
    // Returning a before b puts a at the front of the resting list, so the two spawns below must
    // give a first and then b.
    opm().Unspawn(a);
    opm().Unspawn(b->GetTransform());  // a placement handle counts as its node
    EXPECT_EQ(Unspawned(a), 2);        // the instance and its child
    EXPECT_FALSE(a->GetActiveSelf());
    EXPECT_EQ(a->GetParent(), opm().GetNode());
    EXPECT_EQ(pool(0).inactiveList.size(), 2u);
    EXPECT_EQ(opm().Spawn(bubble.get(), nullptr), a);
    EXPECT_EQ(opm().SpawnWithID(0, Vector3{1, 2, 3}), b);
    EXPECT_EQ(b->GetTransform()->GetPosition(), (Vector3{1, 2, 3}));
}

TEST_F(ObjectPoolTest, ReturningTwiceDestroysAndALaterSpawnSkipsIt) {
    Node* a = opm().Spawn(bubble.get(), nullptr);
    Node* b = opm().Spawn(bubble.get(), nullptr);
    // The Ref turns false once the node is gone, whereas the raw pointer would dangle and can't be
    // tested.
    engine::Ref<Node> aRef(a);
    opm().Unspawn(a);
    opm().Unspawn(b);
    opm().Unspawn(a);  // not handed out any more: destroyed
    // No frame runs in this test, so the pending destruction is carried out by hand before the Ref
    // is checked.
    engine::World::Get().FlushDestroyed();
    EXPECT_FALSE(aRef);
    EXPECT_EQ(pool(0).inactiveList.size(), 2u);  // still listed until it reaches the front
    // The list holds the destroyed a and then b. Spawn drops the first entry and hands out b,
    // which leaves the list empty.
    EXPECT_EQ(opm().Spawn(bubble.get(), nullptr), b);
    EXPECT_TRUE(pool(0).inactiveList.empty());
}

TEST_F(ObjectPoolTest, UnspawnChildrenReturnsPooledChildrenAndDestroysTheRest) {
    Node* holder = Node::Create("Holder");
    Node* pooled1 = opm().Spawn(bubble.get(), holder);
    engine::Ref<Node> stray(Node::Create("Stray", holder->GetTransform()));
    Node* pooled2 = opm().Spawn(bubble.get(), holder->GetTransform());
    // The holder's children are pooled1, stray and pooled2. Walking them from the last keeps the
    // indices still to be visited valid while children leave, and puts pooled2 first in the
    // resting list.
    opm().UnspawnChildren(holder);
    engine::World::Get().FlushDestroyed();
    EXPECT_EQ(holder->GetChildCount(), 0);
    EXPECT_FALSE(stray);
    EXPECT_EQ(pool(0).inactiveList.size(), 2u);
    EXPECT_EQ(pool(0).inactiveList[0].Get(), pooled2);  // returned last to first
    EXPECT_EQ(pool(0).inactiveList[1].Get(), pooled1);
}

TEST_F(ObjectPoolTest, SpawnUnderAScaledParentIsPlacedLocallyWithUnitScale) {
    Node* parent = Node::Create("Parent");
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    parent->GetTransform()->SetPosition({10, 0, 0});
    Node* a = opm().Spawn(bubble.get(), parent);
    opm().Unspawn(a);  // rests under the unscaled manager, with its world scale of 2 kept
    Node* again = opm().Spawn(bubble.get(), Vector3{1, 0, 0}, Quaternion::Identity(), parent);
    ASSERT_EQ(again, a);
    EXPECT_EQ(again->GetParent(), parent);
    // The instance rested with a local scale of 2; had that been carried over, this would read 2
    // and the world scale would be 4.
    EXPECT_EQ(again->GetTransform()->GetLocalScale(), Vector3::One());
    EXPECT_EQ(again->GetTransform()->GetLocalPosition(), (Vector3{1, 0, 0}));
    // The offset is scaled by the parent: 10 + 2 * 1 = 12.
    EXPECT_EQ(again->GetTransform()->GetPosition(), (Vector3{12, 0, 0}));
}

TEST_F(ObjectPoolTest, ClearWithIDDestroysInstancesAndKeepsThePool) {
    opm().New(bubble.get(), 2);
    // Of the two instances one is now handed out and one rests, so the clearing below has to reach
    // both lists.
    engine::Ref<Node> handedOut(opm().Spawn(bubble.get(), nullptr));
    engine::Ref<Node> resting(pool(0).inactiveList.front());
    opm().ClearWithID(0);
    opm().ClearWithID(7);  // no such pool: nothing
    opm().ClearWithID(-1);
    engine::World::Get().FlushDestroyed();
    EXPECT_FALSE(handedOut);
    EXPECT_FALSE(resting);
    EXPECT_EQ(opm().GetPoolID(bubble.get()), 0);
    EXPECT_NE(opm().Spawn(bubble.get(), nullptr), nullptr);  // refills on demand
    EXPECT_EQ(opm().SpawnWithID(5, Vector3{}), nullptr);
}

TEST_F(ObjectPoolTest, MissingArgumentsAreReportedWithTheirMessages) {
    EXPECT_EQ(opm().Spawn(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log->Contains("NullReferenceException: obj unspecified"));
    opm().UnspawnChildren(nullptr);
    EXPECT_TRUE(log->Contains("UnspawnChildren parent == null"));
    auto gone = std::make_unique<engine::TemplateAsset>(Node::CreateDetached("Gone"));
    // A count of 0 makes a pool without instances, so the spawn below has nothing resting to fall
    // back on and needs the template.
    opm().New(gone.get(), 0);
    int id = opm().GetPoolID(gone.get());
    gone.reset();  // the template's node goes with it
    EXPECT_EQ(opm().SpawnWithID(id, Vector3{}), nullptr);
    EXPECT_TRUE(log->Contains("NullReferenceException: obj unspecified"));
    EXPECT_EQ(opm().GetOPMTransform(), opm().GetNode()->GetTransform());
}

}  // namespace
}  // namespace services_test
