// Bubble emitters (rising and animated bubbles from a fixed pool) and the blow trigger.
#include "MinigameWorld.h"

#include <cmath>

#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/SceneSteps.h"
#include "minigames/BlowItem.h"
#include "minigames/BubbleCreator.h"
#include "minigames/BubbleRise.h"
#include "minigames/BubbleUp.h"

namespace minigames_test {
namespace {

class BubblesTest : public MinigameWorld {
protected:
    // An emitter of `type` bubbles; the template is inactive so copies wait in the pool.
    // Rising bubbles get a canvas group to fade unless `withPicture` is false.
    BubbleCreator* Emitter(BubbelType type, bool templateActive = false, bool withPicture = true) {
        Node* tpl = Node::Create("BubbleTpl");
        tpl->SetActive(templateActive);
        if (type == BubbelType::NORMAL && withPicture) tpl->AddComponent<engine::CanvasGroup>();
        if (type == BubbelType::ANIMATION) {
            tpl->AddComponent<BubbleUp>();
            Node::Create("Skel", tpl->GetTransform())->AddComponent<SkeletonAnimation>();
        }
        Node* root = Node::Create("Emitter");
        auto* e = root->AddComponent<BubbleCreator>();
        e->Bubble = tpl;
        e->bubbelType = type;
        return e;
    }
    // A blow trigger (a 3D trigger box of edge `size` at the origin) heard on the bus.
    void BlowTrigger(int index, float size) {
        Listen({"ZebraBlow"});
        Node* item = Node::Create("Blow");
        item->AddComponent<BlowItem>()->currIndex = index;
        auto* box = item->AddComponent<BoxCollider>();
        box->SetSize({size, size, size});
        box->SetIsTrigger(true);
    }
    static Node* Puff(Vector3 at) {
        Node* puff = Node::Create("Puff");
        puff->GetTransform()->SetPosition(at);
        puff->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return puff;
    }
    static int ActiveCount(BubbleCreator* e) {
        int n = 0;
        for (auto& b : e->bubblePool) n += b->GetActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(BubblesTest, FullPoolEmitsNothing) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL);
    e->CreatTimeMin = e->CreatTimeMax = 100;  // no emission of its own
    Frames(1);
    ASSERT_EQ(e->bubblePool.size(), 5u);
    EXPECT_EQ(ActiveCount(e), 0);
    for (int i = 0; i < 6; ++i) e->CreateABubble();
    EXPECT_EQ(ActiveCount(e), 5);
    EXPECT_TRUE(Errors().empty());
}

// Start at y -5 with the defaults: up to 1.5 in 6.5 s while growing by 0.2, then on toward 5
// while fading out in 1.75 s, and gone below the top.
TEST_F(BubblesTest, RisingBubbleGrowsFadesAndReturns) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL);
    e->CreatTimeMin = e->CreatTimeMax = 100;
    e->StartPosList = {Vector3(1, -5, 0)};
    e->minScaleValue = e->maxScaleValue = 0.5f;
    e->bubbleMaxCount = 1;
    Frames(1);
    Node* b = e->bubblePool[0].Get();
    const double t0 = Time::time();
    e->CreateABubble();
    ASSERT_TRUE(b->GetActiveSelf());
    EXPECT_FLOAT_EQ(b->GetTransform()->GetLocalScale().x, 0.5f);
    RunUntil(t0 + 3.25);
    EXPECT_GT(b->GetTransform()->GetLocalPosition().y, -5.f);
    EXPECT_LT(b->GetTransform()->GetLocalPosition().y, 1.5f);
    RunUntil(t0 + 6.5 + 0.05);
    EXPECT_NEAR(b->GetTransform()->GetLocalPosition().y, 1.5, 0.1);
    EXPECT_NEAR(b->GetTransform()->GetLocalScale().x, 0.7, 1e-3);
    EXPECT_FLOAT_EQ(b->GetTransform()->GetLocalPosition().x, 1.f);
    RunUntil(t0 + 8.1);
    EXPECT_TRUE(b->GetActiveSelf());
    RunUntil(t0 + 8.4);
    EXPECT_FALSE(b->GetActiveSelf());
    EXPECT_LT(b->GetTransform()->GetLocalPosition().y, 5.f);
    // Back in the pool, it is launched again.
    e->CreateABubble();
    EXPECT_TRUE(b->GetActiveSelf());
    EXPECT_TRUE(Errors().empty());
}

// The emitter's own clock: with intervals in [0, 0.2] the pool fills within a second.
TEST_F(BubblesTest, EmitterLaunchesAtRandomIntervals) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL);
    e->CreatTimeMax = 0.2f;
    Frames(1);
    EXPECT_GE(e->creatTime, 0.f);
    EXPECT_LE(e->creatTime, 0.2f);
    RunUntil(Time::time() + 1.2);
    EXPECT_EQ(ActiveCount(e), 5);
    for (auto& b : e->bubblePool) EXPECT_NE(b->GetComponent<BubbleRise>(), nullptr);
}

TEST_F(BubblesTest, BadEmittersWriteErrorLines) {
    struct Case {
        const char* what;
        std::function<void(BubbleCreator*)> set;
        const char* line;
    } cases[] = {
        {"empty pool", [](BubbleCreator* e) { e->bubbleMaxCount = 0; }, "bubblePool == null || bubblePool.Count < 1"},
        {"negative count", [](BubbleCreator* e) { e->bubbleMaxCount = -3; }, "negative"},
        {"no template", [](BubbleCreator* e) { e->Bubble = nullptr; }, "no Bubble template"},
    };
    for (const Case& c : cases) {
        log->Clear();
        BubbleCreator* e = Emitter(BubbelType::NORMAL);
        c.set(e);
        Frames(1);
        e->CreateABubble();
        bool found = false;
        for (auto& line : Errors()) found = found || line.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
        Object::Destroy(e->GetNode());
        Frames(1);
    }
}

// A rise speed of zero or less (or no number) cannot rise: an error line, and the bubble goes
// back to the pool instead of hanging or turning into NaN.
TEST_F(BubblesTest, RiseSpeedMustBePositive) {
    for (float speed : {0.f, -1.f, NAN}) {
        log->Clear();
        BubbleCreator* e = Emitter(BubbelType::NORMAL);
        e->CreatTimeMin = e->CreatTimeMax = 100;
        e->RiseSpeed = speed;
        e->bubbleMaxCount = 1;
        Frames(1);
        e->CreateABubble();
        Frames(2);
        Node* b = e->bubblePool[0].Get();
        EXPECT_FALSE(b->GetActiveSelf()) << speed;
        EXPECT_TRUE(std::isfinite(b->GetTransform()->GetLocalPosition().y));
        EXPECT_EQ(Errors().size(), 1u) << speed;
        Object::Destroy(e->GetNode());
    }
}

// An animated bubble floats up, plays "stand", pops with "click" between 2 and 3 s after it
// was enabled and is inactive 0.5 s after the pop; relaunched, it stands again.
TEST_F(BubblesTest, AnimatedBubblePopsAndHides) {
    BubbleCreator* e = Emitter(BubbelType::ANIMATION);
    e->CreatTimeMin = e->CreatTimeMax = 100;
    e->bubbleMaxCount = 2;
    Frames(1);
    ASSERT_EQ(ActiveCount(e), 0);  // copies of an inactive template wait
    Node* b = e->bubblePool[0].Get();
    auto* skel = b->GetComponentInChildren<SkeletonAnimation>(true);
    const double t0 = Time::time();
    e->CreateABubble();
    ASSERT_TRUE(b->GetActiveSelf());
    ASSERT_FALSE(skel->calls.empty());
    EXPECT_EQ(skel->calls[0], "1 stand loop");
    const float y0 = b->GetTransform()->GetPosition().y;
    RunUntil(t0 + 1);
    EXPECT_NEAR(b->GetTransform()->GetPosition().y - y0, 1.f, 0.05f);
    while (b->GetActiveSelf() && Time::time() < t0 + 5) Frames(1);
    ASSERT_FALSE(b->GetActiveSelf());
    double popAt = -1;
    for (size_t i = 0; i < skel->calls.size(); ++i)
        if (skel->calls[i] == "1 click once") {
            popAt = skel->times[i];
            break;
        }
    ASSERT_GE(popAt, 0);
    EXPECT_GE(popAt - t0, 2.0);
    EXPECT_LE(popAt - t0, 3.0 + 1.0 / 30);
    EXPECT_NEAR(Time::time() - popAt, 0.5, 2.0 / 60);
    // The pop waits of the last life do not hide the relaunched bubble.
    skel->calls.clear();
    e->CreateABubble();
    RunUntil(Time::time() + 1.5);
    EXPECT_TRUE(b->GetActiveSelf());
    EXPECT_EQ(skel->calls.front(), "1 stand loop");
}

TEST_F(BubblesTest, BlowTriggerReportsInAndOut) {
    BlowTrigger(2, 1);
    Node* puff = Puff({-3, 0, 0});
    for (int i = 0; i <= 60; ++i) {
        puff->GetTransform()->SetPosition({-3 + 0.1f * i, 0, 0});
        Frames(1);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].data.AsInt(), 2);
    EXPECT_EQ(heard[1].data.AsInt(), 0);
}

// A puff resting in the trigger is heard once on the way in; one destroyed inside ends its
// blow with 0 (nothing is called on the gone collider), and the next puff is heard again.
TEST_F(BubblesTest, BlowTriggerHearsStayingAndDestroyedPuffs) {
    BlowTrigger(4, 2);
    Node* first = Puff({0, 0, 0});
    Frames(30);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].data.AsInt(), 4);
    Object::Destroy(first);
    Frames(3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].data.AsInt(), 0);
    Puff({0, 0, 0});
    Frames(3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].data.AsInt(), 4);
    EXPECT_TRUE(Errors().empty());
}

// A bubble with nothing to make transparent (no picture, no canvas group) still ends when its
// fade would: one error line for the content, however often it is launched.
TEST_F(BubblesTest, BubbleWithNothingToFade) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL, false, false);
    e->CreatTimeMin = e->CreatTimeMax = 100;
    e->StartPosList = {Vector3(0, 0, 0)};
    e->bubbleMaxCount = 1;
    Frames(1);
    Node* b = e->bubblePool[0].Get();
    for (int launch = 0; launch < 2; ++launch) {
        const double t0 = Time::time();
        e->CreateABubble();
        ASSERT_TRUE(b->GetActiveSelf());
        // Up to 1.5 in 1.5 s, then 3.5 s to the top with the fade over its first half.
        RunUntil(t0 + 1.5 + 1.75 - 0.1);
        EXPECT_TRUE(b->GetActiveSelf()) << launch;
        RunUntil(t0 + 1.5 + 1.75 + 0.1);
        EXPECT_FALSE(b->GetActiveSelf()) << launch;
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("no picture or canvas group"), std::string::npos);
}

// A bubble with a picture fades it out on the way to the top, without an error line.
TEST_F(BubblesTest, PictureFadesOnTheWayUp) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL);
    e->CreatTimeMin = e->CreatTimeMax = 100;
    e->StartPosList = {Vector3(0, 0, 0)};
    e->bubbleMaxCount = 1;
    Frames(1);
    Node* b = e->bubblePool[0].Get();
    auto* group = b->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    group->SetAlpha(0.3f);
    const double t0 = Time::time();
    e->CreateABubble();
    Frames(1);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);  // every launch starts opaque
    RunUntil(t0 + 1.5 + 1.2);
    EXPECT_LT(group->GetAlpha(), 1.f);
    EXPECT_GT(group->GetAlpha(), 0.f);
    RunUntil(t0 + 1.5 + 1.85);
    EXPECT_FALSE(b->GetActiveSelf());
    EXPECT_TRUE(Errors().empty());
}

// Scene data gives the start positions as lists of numbers; launched bubbles start at one of them.
TEST_F(BubblesTest, StartPositionsFromSceneData) {
    Node* root = test_support::LoadTestScene(R"({ "nodes": [
        { "name": "Bath", "children": [
            { "name": "Tpl", "active": false, "components": [ { "type": "CanvasGroup" } ] },
            { "name": "Emitter", "components": [ { "type": "BubbleCreator", "fields": {
                "CreatTimeMin": 100, "CreatTimeMax": 100, "bubbleMaxCount": 2, "bubbelType": 0,
                "StartPosList": [[-3, -5, 0], [3, -5]], "Bubble": { "node": "Bath/Tpl" } } } ] } ] } ] })",
                                             nullptr, LoadMode::Additive);
    ASSERT_NE(root, nullptr);
    auto* e = root->Find("Emitter")->GetComponent<BubbleCreator>();
    ASSERT_EQ(e->StartPosList.size(), 2u);
    EXPECT_EQ(e->StartPosList[0], Vector3(-3, -5, 0));
    EXPECT_EQ(e->StartPosList[1], Vector3(3, -5, 0));
    Frames(1);
    e->CreateABubble();
    e->CreateABubble();
    for (auto& b : e->bubblePool) {
        const Vector3 p = b->GetTransform()->GetLocalPosition();
        EXPECT_FLOAT_EQ(std::fabs(p.x), 3.f);
        EXPECT_FLOAT_EQ(p.y, -5.f);
    }
    EXPECT_TRUE(Errors().empty());
}

// A script reads the blow events and launches bubbles through the reflected operations.
TEST_F(BubblesTest, ScriptsLaunchBubblesAndHearBlows) {
    BubbleCreator* e = Emitter(BubbelType::NORMAL);
    e->CreatTimeMin = e->CreatTimeMax = 100;
    Frames(1);
    Env().Set("emitter", Value(static_cast<Object*>(e)));
    Node* item = Node::Create("Blow");
    Env().Set("blow", Value(static_cast<Object*>(item->AddComponent<BlowItem>())));
    Run(R"(
        blows = {}
        T = {}
        EventMgr.Instance:Reg("ZebraBlow", function(self, e) blows[#blows + 1] = e.data end, T)
        emitter:CreateABubble()
        emitter:CreateABubble()
        blow.currIndex = 3
    )");
    item->GetComponent<BlowItem>()->OnTriggerEnter(nullptr);
    EXPECT_EQ(ActiveCount(e), 2);
    EXPECT_EQ(Run("return blows[1]").AsInt(), 3);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace minigames_test
