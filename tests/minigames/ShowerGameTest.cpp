// The shower game: dragging the head (never above 85 % of the view), spraying, the water sound
// on channel 1, drops that splash and shrink, the receiver's reports, the hose and release.
#include "engine/physics/collision3d/BoxCollider.h"
#include "minigames/FollowNode.h"
#include "minigames/ShowerDriver.h"
#include "minigames/ShowerSound.h"
#include "minigames/SprayWater.h"
#include "minigames/TakeShower.h"
#include "minigames/WaterDrop.h"
#include "minigames/WaterPipe.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

class ShowerGameTest : public MinigameWorld {
protected:
    void SetUp() override {
        MinigameWorld::SetUp();
        ShowerSound::ResetForTests();
        ShowerSound::Install([](const ShowerSound::Call&) {});  // recorded, not played
    }
    void TearDown() override {
        ShowerSound::ResetForTests();
        MinigameWorld::TearDown();
    }
    // A shower head at (0, 0) with a box, its nozzle pointing down, a drop template (layer 10,
    // a small box) and the driver on "Shower".
    ShowerDriver* Shower() {
        Node* head = Node::Create("Head");
        head->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        Node* nozzle = Node::Create("Nozzle", head->GetTransform());
        nozzle->GetTransform()->SetEulerAngles({90, 0, 0});  // forward turned to −y
        auto* spray = nozzle->AddComponent<SprayWater>();
        Node* dropRoot = Node::Create("Drops");
        Node* drop = Node::Create("Drop", dropRoot->GetTransform());
        drop->SetLayer(10);
        auto* box = drop->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        auto* tmpl = drop->AddComponent<WaterDrop>();
        drop->SetActive(false);
        auto* d = Node::Create("Shower")->AddComponent<ShowerDriver>();
        d->shower = head->GetTransform();
        d->sprayWaterPoint = spray;
        d->water = tmpl;
        d->speed = 2;
        d->G = 10;
        Frames(1);
        return d;
    }
    int Flying() {
        int n = 0;
        for (WaterDrop* w : Live<WaterDrop>()) n += w->m_working ? 1 : 0;
        return n;
    }
};

// Holding the head drags it and sprays every 0.05 s with the water sound on channel 1; the head
// stops at 85 % of the view's height; letting go stops the sound.
TEST_F(ShowerGameTest, DragSpraysAndPlaysTheWaterSound) {
    ShowerDriver* d = Shower();
    Env().Set("shower", Value(static_cast<Object*>(d->GetNode()->GetTransform())));
    Run("LuaCall.StartShower(shower, nil, true)");
    EXPECT_TRUE(d->working);
    Frames(1);
    EXPECT_EQ(Flying(), 0);
    Input::InjectMouseButton(0, true, Screen(0, 0));
    RunUntil(Time::time() + 0.5);
    EXPECT_TRUE(d->playing);
    ASSERT_EQ(ShowerSound::Calls().size(), 1u);
    EXPECT_TRUE(ShowerSound::Calls()[0].play);
    EXPECT_EQ(ShowerSound::Calls()[0].channel, 1);
    EXPECT_EQ(ShowerSound::Calls()[0].pack, "Hall/Sound/Com");
    EXPECT_EQ(ShowerSound::Calls()[0].name, "water_plant_watering_loop");
    // One drop per three physics steps at 60 per second: about ten in half a second.
    EXPECT_NEAR(Flying(), 10, 1);
    // Dragged up to y = 4.9: it stops at 85 % of the view (y = 3.5).
    for (float y = 0.25f; y <= 4.4f; y += 0.25f) {
        Input::InjectMouseMove(Screen(0.5f, y));
        Frames(2);
    }
    Input::InjectMouseMove(Screen(0.5f, 4.4f));
    Frames(2);
    EXPECT_FLOAT_EQ(d->shower->GetPosition().y, 3.5f);
    EXPECT_NEAR(d->shower->GetPosition().x, 0.5f, 1e-4);
    Input::InjectMouseButton(0, false, Screen(0.5f, 4.4f));
    Frames(2);
    EXPECT_FALSE(d->playing);
    ASSERT_EQ(ShowerSound::Calls().size(), 2u);
    EXPECT_FALSE(ShowerSound::Calls()[1].play);
    // Pressing beside the head sprays nothing.
    const int before = static_cast<int>(Live<WaterDrop>().size());
    RunUntil(Time::time() + 3);
    Input::InjectMouseButton(0, true, Screen(-8, -4));
    RunUntil(Time::time() + 0.5);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(static_cast<int>(Live<WaterDrop>().size()), before);
    Input::InjectMouseButton(0, false, Screen(-8, -4));
}

// A drop grows while it flies and, after a splash, shrinks by 2.5 per second: a drop of scale
// s is gone after (s − 0.1) / 2.5 s. It splashes once and is then free for reuse.
TEST_F(ShowerGameTest, DropSplashesAndShrinks) {
    Node* sink = Node::Create("Plant");
    sink->SetTag("TakeShower");
    sink->GetTransform()->SetPosition({0, -3, 0});
    sink->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    ShowerDriver* d = Shower();
    d->StartShower(nullptr, true);
    WaterDrop* drop = d->sprayWaterPoint->Spray(camera);
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->m_ready);
    while (!drop->m_afterTrigger && Time::time() < 5) Frames(1);
    ASSERT_TRUE(drop->m_afterTrigger);
    EXPECT_FALSE(drop->m_collider->GetEnabled());
    EXPECT_GT(drop->m_V.y, 2.5f);  // bounced up at 3 … 6, one frame of gravity since
    const float s = drop->GetTransform()->GetLocalScale().x;
    const double splashAt = Time::time();
    while (drop->m_working && Time::time() < splashAt + 3) Frames(1);
    EXPECT_NEAR(Time::time() - splashAt, (s - 0.1) / 2.5, 0.04);
    EXPECT_TRUE(drop->m_ready);
    EXPECT_FALSE(drop->GetNode()->GetActiveSelf());
    EXPECT_FLOAT_EQ(drop->GetTransform()->GetLocalScale().x, 0.5f);
}

// With waterCount 10 and once set, the report comes with the eleventh drop and never again;
// drops of another layer do not count.
TEST_F(ShowerGameTest, ReceiverReportsOnTheEleventhDropOnce) {
    Node* plant = Node::Create("Plant");
    auto* box = plant->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(true);
    plant->AddComponent<TakeShower>();
    Env().Set("plant", Value(static_cast<Object*>(plant->GetTransform())));
    Run("reports = 0; LuaCall.SetTakeShowerCallback(plant, function() reports = reports + 1 end, true)");
    Node* stray = Node::Create("Stray");
    stray->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    stray->GetTransform()->SetPosition({5, 0, 0});
    Node* drop = Node::Create("Drop");
    drop->SetLayer(10);
    drop->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    drop->GetTransform()->SetPosition({5, 5, 0});
    auto dip = [&](Node* n) {
        n->GetTransform()->SetPosition({0, 0, 0});
        Frames(1);
        n->GetTransform()->SetPosition({5, 5, 0});
        Frames(1);
    };
    for (int i = 0; i < 5; ++i) dip(stray);
    for (int i = 0; i < 10; ++i) dip(drop);
    EXPECT_EQ(Run("return reports").AsInt(), 0);
    dip(drop);
    EXPECT_EQ(Run("return reports").AsInt(), 1);
    for (int i = 0; i < 30; ++i) dip(drop);
    EXPECT_EQ(Run("return reports").AsInt(), 1);
    EXPECT_FALSE(plant->GetComponent<TakeShower>()->work);
    // A negative count from content is an error line and counts as 0: every drop reports.
    plant->GetComponent<TakeShower>()->waterCount = -3;
    Run("LuaCall.SetTakeShowerCallback(plant, function() reports = reports + 1 end, false)");
    dip(drop);
    dip(drop);
    EXPECT_EQ(Run("return reports").AsInt(), 3);
    EXPECT_EQ(Errors().size(), 1u);
}

// Spraying before Init and Init without a template are error lines; release removes the drops,
// the nozzle, the head, the root and the driver, and stops the sound.
TEST_F(ShowerGameTest, BadSetUpAndRelease) {
    Node* n = Node::Create("Nozzle");
    auto* spray = n->AddComponent<SprayWater>();
    Frames(1);
    EXPECT_EQ(spray->Spray(camera), nullptr);
    spray->Init(1, 1, nullptr);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], "not Inited ！！！");
    EXPECT_EQ(Errors()[1], "There must be an “WaterDrop” or give me a “WaterDrop” !!! ");

    ShowerDriver* d = Shower();
    Node* root = Node::Create("Root");
    d->ojbRoot = root;
    d->StartShower(nullptr, true);
    EXPECT_EQ(d->sprayWaterPoint->m_pool.size(), 10u);
    Ref<Node> head(d->shower->GetNode()), driver(d->GetNode()), rootAlive(root);
    Ref<Node> aDrop(d->sprayWaterPoint->m_pool[3]->GetNode());
    Input::InjectMouseButton(0, true, Screen(0, 0));
    Frames(3);
    EXPECT_TRUE(d->playing);
    Env().Set("shower", Value(static_cast<Object*>(d->GetNode()->GetTransform())));
    Run("LuaCall.ReleaseShower(shower)");
    Frames(2);
    EXPECT_FALSE(head);
    EXPECT_FALSE(driver);
    EXPECT_FALSE(rootAlive);
    EXPECT_FALSE(aDrop);
    EXPECT_FALSE(ShowerSound::Calls().back().play);
    Input::InjectMouseButton(0, false, Screen(0, 0));
    Frames(1);
}

// The hose's links glide to evenly spread points between its ends once the start has moved.
TEST_F(ShowerGameTest, HoseSpreadsItsLinks) {
    Node* tap = Node::Create("Tap");
    tap->GetTransform()->SetPosition({0, 0, 0});
    Node* link2 = Node::Create("L2", tap->GetTransform());
    Node* link1 = Node::Create("L1", link2->GetTransform());
    Node* start = Node::Create("Start", link1->GetTransform());
    auto* pipe = Node::Create("Pipe")->AddComponent<WaterPipe>();
    pipe->startTrans = start->GetTransform();
    pipe->endTrans = tap->GetTransform();
    pipe->ActiveMove = true;
    Frames(1);
    ASSERT_EQ(pipe->followObj.size(), 2u);
    pipe->GetTransform()->SetPosition({6, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(link1->GetComponent<FollowNode>()->TargetPos.x, 4);
    EXPECT_FLOAT_EQ(link2->GetComponent<FollowNode>()->TargetPos.x, 2);
    // A hose whose end is not above its start has no links and says so.
    auto* bad = Node::Create("Bad")->AddComponent<WaterPipe>();
    bad->startTrans = tap->GetTransform();
    bad->endTrans = start->GetTransform();
    Frames(1);
    EXPECT_TRUE(bad->followObj.empty());
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace minigames_test

namespace minigames_test {
namespace {

// Without a player of its own the water sound goes to the audio service, which looks for the
// clip in the pack's bundle (missing here: the asset lookup says so).
TEST_F(MinigameWorld, ShowerSoundReachesTheAudioService) {
    ShowerSound::ResetForTests();
    ShowerSound::Play("Hall/Sound/Com/", "water_plant_watering_loop");
    ShowerSound::Stop("Hall/Sound/Com/", "water_plant_watering_loop");
    Frames(2);
    EXPECT_EQ(ShowerSound::Calls().size(), 2u);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors()[0].find("hall/sound/com"), std::string::npos) << Errors()[0];
    ShowerSound::ResetForTests();
}

}  // namespace
}  // namespace minigames_test
