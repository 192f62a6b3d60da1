// The catch-the-fish game: entering, roaming, taps that catch or let the fish escape, the net,
// the fish going home, disabling, and a script playing it.
#include "MinigameWorld.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/physics/BoxCollider2D.h"
#include "minigames/CatchInfo.h"
#include "minigames/TwoFish.h"

namespace minigames_test {
namespace {

class TwoFishTest : public MinigameWorld {
protected:
    void SetUp() override {
        MinigameWorld::SetUp();
        Listen({"EvtOnClickFish", "EventOnCatchFish", "EvtOnFishEscape"});
        Node* netParent = Node::Create("Net");
        netParent->GetTransform()->SetLocalPosition({4, 2, 0});
        net = Node::Create("CatchPoint", netParent->GetTransform())->GetTransform();
        net->SetLocalPosition({1, 1, 0});
    }
    TwoFish* Fish(Vector2 at, bool withSkel = false) {
        Node* n = Box("Fish", at, {2, 2});
        if (withSkel) Node::Create("Skel", n->GetTransform())->AddComponent<SkeletonAnimation>();
        auto* f = n->AddComponent<TwoFish>();
        f->tarTrans = net;
        Frames(1);
        return f;
    }
    Vector3 Pos(TwoFish* f) { return f->GetNode()->GetTransform()->GetLocalPosition(); }
    void Send(const char* name) { EventMgr::Instance()->Send(name); }
    void TapFish(TwoFish* f) {
        Vector3 p = f->GetNode()->GetTransform()->GetPosition();
        Press({p.x, p.y});
        Release({p.x, p.y});
    }
    Transform* net = nullptr;
};

// With the defaults an entering fish heads for x 17 at 1.5 units per second: from 30 units
// away it takes 20 s; without a skeletal animation it then idles (Flow), with one it roams.
TEST_F(TwoFishTest, EntersFromTheSide) {
    for (bool skel : {false, true}) {
        TwoFish* f = Fish({-13, -2}, skel);
        const double t0 = Time::time();
        f->ChangeState(EFishState::Enter);
        EXPECT_FLOAT_EQ(f->tarPos.x, 17.f);
        const bool facesRight = skel ? f->skelAnim->GetNode()->GetTransform()->GetLocalEulerAngles().y > 179
                                     : f->GetNode()->GetTransform()->GetLocalEulerAngles().y > 179;
        EXPECT_TRUE(facesRight);
        const float dy = f->tarPos.y + 2;
        const double want = std::sqrt(30.0 * 30.0 + dy * dy) / 1.5;
        RunUntil(t0 + want - 0.1);
        EXPECT_EQ(f->curState, EFishState::Enter);
        RunUntil(t0 + want + 0.02);
        EXPECT_NEAR(Pos(f).x, 17.f, 0.05f);  // a roaming fish is already on its way again
        EXPECT_EQ(f->curState, skel ? EFishState::Swiming : EFishState::Flow) << skel;
        if (skel) {
            auto* s = f->GetNode()->GetComponentInChildren<SkeletonAnimation>();
            EXPECT_EQ(s->calls.front(), "0 swim loop");
            EXPECT_GE(f->tarPos.y, -4.5f);
            EXPECT_LE(f->tarPos.y, -0.5f);
        }
        Object::Destroy(f->GetNode());
        Frames(1);
    }
}

// Flow: a fish without a skeletal animation arrives and idles there, playing its swim clip on
// the classic animation among its children (the clip playing before stops); asked to idle
// while it roams, it stops where it is instead of roaming on.
TEST_F(TwoFishTest, FlowIdlesWithTheSwimClip) {
    TwoFish* f = Fish({-13, -2});
    Node* body = Node::Create("Body", f->GetNode()->GetTransform());
    auto* anim = body->AddComponent<Animation>();
    anim->playAutomatically = false;
    for (const char* name : {"swim", "wiggle"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->SetLength(1.f);
        clip->wrapMode = WrapMode::Loop;
        anim->AddClip(clip, name);
    }
    ASSERT_TRUE(anim->Play("wiggle"));
    f->ChangeState(EFishState::Enter);
    const double t0 = Time::time();
    while (f->curState == EFishState::Enter && Time::time() < t0 + 30) Frames(1);
    ASSERT_EQ(f->curState, EFishState::Flow);
    EXPECT_TRUE(anim->IsPlaying("swim"));
    EXPECT_FALSE(anim->IsPlaying("wiggle"));
    const Vector3 arrived = Pos(f);
    EXPECT_NEAR(arrived.x, 17.f, 0.05f);
    RunUntil(Time::time() + 3);
    EXPECT_EQ(Pos(f), arrived);
    EXPECT_TRUE(anim->IsPlaying("swim"));

    f->ChangeState(EFishState::Swiming);
    RunUntil(Time::time() + 0.5);
    anim->Play("wiggle");
    f->ChangeState(EFishState::Flow);
    EXPECT_TRUE(anim->IsPlaying("swim"));
    const Vector3 stopped = Pos(f);
    RunUntil(Time::time() + 40);
    EXPECT_EQ(Pos(f), stopped);
    EXPECT_EQ(f->curState, EFishState::Flow);
    EXPECT_TRUE(Errors().empty());
}

// A tapped catchable fish stops where it is and goes into the net only when it opens; a second
// opening does nothing.
TEST_F(TwoFishTest, CaughtFishWaitsForTheNet) {
    TwoFish* f = Fish({-3, -2});
    f->canCatch = true;
    f->ChangeState(EFishState::Swiming);
    RunUntil(Time::time() + 0.5);
    TapFish(f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "EvtOnClickFish");
    auto* info = heard[0].data.As<CatchInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fish.Get(), f->GetNode());
    EXPECT_TRUE(info->catchSuc);
    EXPECT_EQ(f->curState, EFishState::Catching);
    EXPECT_EQ(f->tarPos, Vector3(5, 3, 0));  // the catch point plus its parent
    const Vector3 stopped = Pos(f);
    RunUntil(Time::time() + 2);
    EXPECT_EQ(Pos(f), stopped);
    Send("EvtOpenNetBag");
    const float d = std::hypot(5 - stopped.x, 3 - stopped.y);
    RunUntil(Time::time() + d / 20);
    EXPECT_LT(f->GetNode()->GetTransform()->GetLocalScale().x, 0.9f);  // shrinking on the way
    RunUntil(Time::time() + d / 20 + 0.05);
    EXPECT_FALSE(f->GetNode()->GetActiveSelf());
    EXPECT_EQ(f->curState, EFishState::Over);
    // Deactivated, it is back at its start with its start scale.
    EXPECT_EQ(Pos(f), Vector3(-3, -2, 0));
    EXPECT_FLOAT_EQ(f->GetNode()->GetTransform()->GetLocalScale().x, 1.f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].name, "EventOnCatchFish");
    EXPECT_EQ(heard[1].data.As<Node>(), f->GetNode());
    Send("EvtOpenNetBag");
    Frames(30);
    EXPECT_EQ(heard.size(), 2u);
}

// Not catchable and not leaving: it darts to a random spot three times faster than it roams,
// reports its escape on arrival and roams on.
TEST_F(TwoFishTest, TappedFishDartsAwayAndRoamsOn) {
    TwoFish* f = Fish({0, -2});
    f->ChangeState(EFishState::Swiming);
    TapFish(f);
    EXPECT_EQ(f->curState, EFishState::Escape);
    const Vector3 from = Pos(f), to = f->tarPos;
    const double t0 = Time::time();
    const double want = std::hypot(to.x - from.x, to.y - from.y) / 3;
    while (heard.size() < 2 && Time::time() < t0 + 20) Frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].name, "EvtOnFishEscape");
    EXPECT_NEAR(Time::time() - t0, want, 0.05);
    EXPECT_EQ(f->curState, EFishState::Swiming);
    EXPECT_FALSE(heard[0].data.As<CatchInfo>()->catchSuc);
}

// Leaving the pond: the caught animation plays once, then the escape is reported and the fish
// swims off to x -30.
TEST_F(TwoFishTest, EscapingFishLeavesThePond) {
    TwoFish* f = Fish({0, -2}, true);
    f->canEscape = true;
    auto* skel = f->GetNode()->GetComponentInChildren<SkeletonAnimation>();
    TapFish(f);
    EXPECT_EQ(skel->calls.back(), "0 fish_caught once");
    RunUntil(Time::time() + 0.9);
    EXPECT_EQ(heard.size(), 1u);
    RunUntil(Time::time() + 0.2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].name, "EvtOnFishEscape");
    EXPECT_FLOAT_EQ(f->tarPos.x, -30.f);
    const double t0 = Time::time();
    while (f->curState == EFishState::Escape && Time::time() < t0 + 20) Frames(1);
    EXPECT_NEAR(Time::time() - t0, 30.0 / 3, 0.1);
    EXPECT_EQ(f->curState, EFishState::Swiming);
    EXPECT_NEAR(Pos(f).x, -30.f, 0.1f);
}

// Going home is for roaming fish only, and ends there.
TEST_F(TwoFishTest, FishOutOnlyWhileRoaming) {
    TwoFish* f = Fish({-13, -2});
    f->ChangeState(EFishState::Enter);
    Send("EvtFishOut");
    EXPECT_FLOAT_EQ(f->tarPos.x, 17.f);
    f->canCatch = true;
    TapFish(f);
    Send("EvtFishOut");
    EXPECT_EQ(f->curState, EFishState::Catching);
    EXPECT_EQ(f->tarPos, Vector3(5, 3, 0));
    f->ChangeState(EFishState::Swiming);
    RunUntil(Time::time() + 1);
    Send("EvtFishOut");
    EXPECT_EQ(f->tarPos, Vector3(-13, -2, 0));
    RunUntil(Time::time() + 30);
    EXPECT_EQ(Pos(f), Vector3(-13, -2, 0));
    EXPECT_EQ(f->curState, EFishState::Swiming);
}

TEST_F(TwoFishTest, DisabledFishGoesHomeAndHearsNothing) {
    TwoFish* f = Fish({2, -1});
    f->GetNode()->GetTransform()->SetLocalScale({1.5f, 1.5f, 1});
    f->startScale = {1.5f, 1.5f, 1};
    f->ChangeState(EFishState::Swiming);
    RunUntil(Time::time() + 1);
    f->SetEnabled(false);
    EXPECT_EQ(Pos(f), Vector3(2, -1, 0));
    Send("EvtFishStart");
    RunUntil(Time::time() + 2);
    EXPECT_EQ(Pos(f), Vector3(2, -1, 0));
    EXPECT_EQ(f->curState, EFishState::Swiming);
}

TEST_F(TwoFishTest, BadSpeedsWriteErrorLines) {
    TwoFish* f = Fish({0, -2});
    f->swimSpeed = 0;
    f->escapeSpeed = -1;
    f->ChangeState(EFishState::Enter);
    Frames(2);
    EXPECT_TRUE(std::isfinite(Pos(f).x));
    EXPECT_FALSE(Errors().empty());
    // Without a catch point the fish only stops.
    f->tarTrans = nullptr;
    f->ChangeState(EFishState::Catching);
    EXPECT_NE(Errors().back().find("tarTrans"), std::string::npos);
}

// Nodes destroyed mid-move: a fish gone while it swims ends its moves quietly, and a catch point
// gone before the tap leaves the fish where it is with the error line of a missing catch point.
TEST_F(TwoFishTest, DestroyedMidMove) {
    TwoFish* gone = Fish({-13, -2});
    gone->ChangeState(EFishState::Enter);
    RunUntil(Time::time() + 1);
    Object::Destroy(gone->GetNode());
    RunUntil(Time::time() + 25);
    EXPECT_TRUE(heard.empty());

    TwoFish* f = Fish({0, -2});
    f->canCatch = true;
    f->ChangeState(EFishState::Swiming);
    RunUntil(Time::time() + 0.5);
    Object::Destroy(net->GetNode());
    Frames(1);
    TapFish(f);
    EXPECT_EQ(f->curState, EFishState::Catching);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("tarTrans"), std::string::npos);
    EXPECT_EQ(f->tarPos, Pos(f));  // no old roaming spot taken for the net
    Send("EvtOpenNetBag");
    Frames(2);
    EXPECT_FALSE(f->GetNode()->GetActiveSelf());  // shrunk away where it was
    EXPECT_EQ(f->curState, EFishState::Over);
}

// A script starts the fish, hears the tap with its catch record and opens the net.
TEST_F(TwoFishTest, ScriptsPlayTheFish) {
    Env().Set("net", Value(net->GetParent()));
    Run("NetBag = net");
    TwoFish* f = Fish({-13, -2});
    EXPECT_EQ(f->netbag.Get(), net->GetParent());
    f->canCatch = true;
    Run(R"(
        taps = {}
        T = {}
        EventMgr.Instance:Reg("EvtOnClickFish", function(self, e) taps[#taps + 1] = e.data.catchSuc end, T)
        EventMgr.Instance:Reg("EventOnCatchFish", function(self, e) caught = e.data.name end, T)
        EventMgr.Instance:Send("EvtFishStart")
    )");
    EXPECT_EQ(f->curState, EFishState::Enter);
    RunUntil(Time::time() + 1);
    TapFish(f);
    EXPECT_TRUE(Run("return taps[1]").AsBool());
    Run("EventMgr.Instance:Send('EvtOpenNetBag')");
    RunUntil(Time::time() + 3);
    EXPECT_EQ(Run("return caught").AsString(), "Fish");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace minigames_test
