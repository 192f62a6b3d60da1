// Singleton bases: one instance, the second-construction error, the shared persistent node.
#include <gtest/gtest.h>

#include "boot/DDOLSingleton.h"
#include "boot/Singleton.h"
#include "engine/core/CoreTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace demo_ns {
// Checks two singleton bases. Singleton<T> builds its object at the first Instance() call and
// throws when another is constructed, while DDOLSingleton<T> puts its object on a persistent node
// that several services share. Counter records how often Init runs and whether the instance was
// already registered by then. The DDOL tests reset the World before and after each test, because
// the services live on its nodes.
class Counter : public Singleton<Counter> {
public:
    int inits = 0;
    bool initSawInstance = true;
    void Init() override {
        ++inits;
        initSawInstance = HasInstance();
    }
};
}  // namespace demo_ns

namespace {

TEST(SingletonTest, InstanceIsCreatedOnceAndInitRunsBeforeRegistration) {
    auto& a = demo_ns::Counter::Instance();
    auto& b = demo_ns::Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.inits, 1);
    EXPECT_FALSE(a.initSawInstance);
}

TEST(SingletonTest, SecondConstructionRaisesWithTheFullTypeName) {
    // Makes sure the instance exists even when this test runs alone; without it, Probe could be
    // the first construction.
    demo_ns::Counter::Instance();
    // Probe runs Counter's base constructor, which is where the second construction is noticed, so
    // the message names Counter and not Probe.
    struct Probe : demo_ns::Counter {};
    try {
        Probe p;
        FAIL() << "no exception";
    } catch (const SingletonException& e) {
        EXPECT_STREQ(e.what(), "This demo_ns::Counter Singleton Instance is not null !!!");
    }
}

class ServiceA : public DDOLSingleton<ServiceA> {};
class ServiceB : public DDOLSingleton<ServiceB> {};

class DDOLTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

TEST_F(DDOLTest, TwoServicesShareOnePersistentNode) {
    ServiceA* a = ServiceA::Instance();
    ServiceB* b = ServiceB::Instance();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetNode(), b->GetNode());
    EXPECT_EQ(a->GetNode()->GetName(), "DDOLGameObject");
    EXPECT_TRUE(a->GetNode()->GetScene()->IsPersistent());
    EXPECT_EQ(ServiceA::Instance(), a);
    engine::World::Get().Scenes().Add(std::make_unique<engine::Scene>("next"));
    EXPECT_EQ(ServiceA::Instance(), a);  // survives a scene load
}

TEST_F(DDOLTest, ANodeOfThatNameInTheSceneIsAdopted) {
    engine::Node* placed = engine::Node::Create("DDOLGameObject");
    // Drops the remembered node so that Instance() has to look for one by name and meets the
    // placed node.
    ServiceA::set_go(nullptr);
    // The quit of the previous test's world cleared Instance; go may point at a destroyed node.
    ServiceA* a = ServiceA::Instance();
    EXPECT_EQ(a->GetNode(), placed);
    EXPECT_EQ(ServiceB::Instance()->GetNode(), placed);
}

TEST_F(DDOLTest, QuitClearsInstance) {
    ServiceA* a = ServiceA::Instance();
    ASSERT_TRUE(a);
    engine::World::Get().RunQuitHandlers();
    // Peek reads the pointer without creating anything, whereas Instance() creates on demand and
    // could hide the cleared state.
    EXPECT_EQ(ServiceA::Peek(), nullptr);
}

}  // namespace
