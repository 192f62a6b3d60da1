// Screen effects: spawned from a pool at a screen point, back in the pool once their last
// particle system stops (flags reset for the next spawn), pools found again after the pool
// manager dropped them, a root without particles going back at once, and a missing effect.
#include "tests/services/AudioUiWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "services/ObjectPoolManager.h"
#include "services/SECallBack.h"
#include "services/SEManger.h"

namespace audioui_test {
namespace {

using engine::Node;
using engine::ParticleSystem;

class SEMangerTest : public AudioUiWorld {
protected:
    void SetUp() override {
        AudioUiWorld::SetUp();
        Node* camNode = Node::Create("Cam");
        camNode->AddComponent<engine::Camera>();
        camera = camNode;
    }
    static void Burst(ParticleSystem* ps, float duration, float life) {
        ps->loop = false;
        ps->playOnAwake = false;
        ps->duration = duration;
        ps->startLifetime = life;
        ps->rateOverTime = 0;
        ps->burst = 3;
    }
    // A root system ending after 0.2 s and a child system ending after 0.9 s.
    void AddTwoSystemEffect(const std::string& name) {
        auto root = Node::CreateDetached(name);
        Burst(root->AddComponent<ParticleSystem>(), 0.1f, 0.2f);
        Node* child = Node::Attach(Node::CreateDetached("Sparks"), root.get());
        Burst(child->AddComponent<ParticleSystem>(), 0.3f, 0.9f);
        AddTemplate("hall/se", name, std::move(root));
    }
    static int Resting(const std::string& name) {
        int n = 0;
        for (auto& pool : ObjectPoolManager::Instance()->poolList)
            if (pool->templateName == name) n += static_cast<int>(pool->inactiveList.size());
        return n;
    }
    Node* camera = nullptr;
};

TEST_F(SEMangerTest, TwoSystemEffectReturnsOnceAfterBothStop) {
    AddTwoSystemEffect("Star");
    Node* fx = SEManger::Instance()->SpawnSEwithScreen("Star", engine::Vector3{200, 100, 10}, camera, 7, "#FF0000");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->GetActiveInHierarchy());
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->sortingOrder, 7);
    EXPECT_EQ(fx->GetChild(0)->GetComponent<ParticleSystem>()->sortingOrder, 7);
    EXPECT_FLOAT_EQ(fx->GetComponent<ParticleSystem>()->startColor.r, 1.f);
    EXPECT_FLOAT_EQ(fx->GetTransform()->GetPosition().z, 0.f);
    EXPECT_TRUE(fx->GetComponent<SECallBack>()->ISParent);
    EXPECT_FALSE(fx->GetChild(0)->GetComponent<SECallBack>()->ISParent);

    RunUntil(0.5);  // the root system has stopped, the child's has not
    EXPECT_TRUE(fx->GetActiveSelf());
    EXPECT_TRUE(fx->GetComponent<SECallBack>()->ISFinish);
    RunUntil(1.2);
    EXPECT_FALSE(fx->GetActiveSelf());
    EXPECT_EQ(Resting("Star"), 1);
    EXPECT_FALSE(fx->GetComponent<SECallBack>()->ISFinish);
    EXPECT_FALSE(fx->GetChild(0)->GetComponent<SECallBack>()->ISFinish);

    // The same instance comes again and ends again.
    Node* again = SEManger::Instance()->SpawnSEwithScreen("Star", engine::Vector3{10, 10, 10}, camera, 1, "");
    EXPECT_EQ(again, fx);
    EXPECT_EQ(Resting("Star"), 0);
    RunUntil(2.5);
    EXPECT_FALSE(again->GetActiveSelf());
    EXPECT_EQ(Resting("Star"), 1);
}

// After ObjectPoolManager.ClearAll the stored ids are stale; the effect finds its pool again.
TEST_F(SEMangerTest, PoolIdsAreResolvedAgainAfterThePoolsWereCleared) {
    AddTwoSystemEffect("Star");
    AddTwoSystemEffect("Ring");
    SEManger& se = *SEManger::Instance();
    ASSERT_NE(se.SpawnSEwithScreen("Star", {}, camera, 0, ""), nullptr);
    ObjectPoolManager::Instance()->ClearAll();
    Node* ring = se.SpawnSEwithScreen("Ring", {}, camera, 0, "");  // takes pool id 0 now
    ASSERT_NE(ring, nullptr);
    Node* star = se.SpawnSEwithScreen("Star", {}, camera, 0, "");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetName().rfind("Star", 0), 0u) << star->GetName();
    se.ClearAllSE();
    EXPECT_TRUE(se.dic.empty());
}

TEST_F(SEMangerTest, RootWithoutParticlesGoesBackAtOnce) {
    auto root = Node::CreateDetached("Hollow");
    Node* child = Node::Attach(Node::CreateDetached("Sparks"), root.get());
    Burst(child->AddComponent<ParticleSystem>(), 0.1f, 0.1f);
    AddTemplate("hall/se", "Hollow", std::move(root));
    EXPECT_EQ(SEManger::Instance()->SpawnSEwithScreen("Hollow", {}, camera, 0, ""), nullptr);
    EXPECT_EQ(Resting("Hollow"), 1);
    EXPECT_TRUE(Logged("screen effect without a particle system on its root: Hollow"));
}

TEST_F(SEMangerTest, MissingEffectIsAnErrorNamingIt) {
    EXPECT_EQ(SEManger::Instance()->SpawnSEwithScreen("Nope", {}, camera, 0, ""), nullptr);
    EXPECT_TRUE(Logged("screen effect not found: Nope"));
    EXPECT_TRUE(SEManger::Instance()->dic.empty());
}

TEST_F(SEMangerTest, ScriptsPlayAndClearEffects) {
    AddTwoSystemEffect("Star");
    lua().Set("Cam", engine::Value(camera));
    Run(R"(
        fx = LuaCall.PlayEffect("Star", Vector3(5, 5, 10), Cam, 3, "blue")
        LuaCall.ClearSE()
    )");
    EXPECT_TRUE(lua().Get("fx").As<Node>() != nullptr);
    EXPECT_TRUE(SEManger::Instance()->dic.empty());
}

}  // namespace
}  // namespace audioui_test
