// The facade's animation half: skeletal PlayAnim and its frame-animation companion, the
// runtime queue on track 0, the facade's two sequencers on the virtual clock, skins, slots
// and colours of both variants.
#include "engine/anim/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/script/SkelWorld.h"

namespace luacall_test {
namespace {

using namespace engine::skeletal;

class LuaCallSkelTest : public SkelWorld {};

// Idle loops; after one cycle X; 0.5 s later jump twice; Y once after the second; jump then
// holds its last frame.
TEST_F(LuaCallSkelTest, SequencerPlaysIdleThenJumpTwice) {
    auto* s = WorldSkel();
    Transform* t = s->GetTransform();
    std::vector<double> x, y;
    LuaCall::PlayAnimAppendXX(t, "idle", 0, 0, Record(x));
    LuaCall::PlayAnimAppendXX(t, "jump", 0.5f, 2, Record(y));
    Frames(2);
    EXPECT_EQ(Playing(s->GetState()), "idle");
    EXPECT_TRUE(s->GetState()->GetCurrent(0)->loop);
    RunUntil(1.3);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0], 1.0, 0.05);
    EXPECT_EQ(Playing(s->GetState()), "idle");  // still looping while jump waits its delay
    RunUntil(1.6);
    EXPECT_EQ(Playing(s->GetState()), "jump");
    RunUntil(3.2);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_NEAR(y[0], 2.5, 0.1);
    EXPECT_EQ(Playing(s->GetState()), "jump");
    EXPECT_NEAR(s->GetSkeleton()->FindBone("root")->y, 8, 1e-4);  // its last frame
    EXPECT_TRUE(LuaCall::AnimSeqMgr.empty());  // the sequence ended
}

// Fault mended: an entry the skeleton cannot play wrote no line and stalled its sequence.
TEST_F(LuaCallSkelTest, SequencerSkipsAnEntryTheSkeletonLacks) {
    auto* s = WorldSkel();
    std::vector<double> missing, next;
    LuaCall::PlayAnimAppendXX(s->GetTransform(), "fly", 0, 1, Record(missing));
    LuaCall::PlayAnimAppendXX(s->GetTransform(), "jump", 0, 1, Record(next));
    RunUntil(1.0);
    EXPECT_TRUE(log->Contains("has no animation 'fly'; going on with the next entry"));
    EXPECT_EQ(missing.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0], 0.5, 0.1);
}

// The tables hold one record per node identity; clearing empties the lists, the records stay.
TEST_F(LuaCallSkelTest, SequencesAreKeptPerNode) {
    auto* a = WorldSkel("a");
    auto* b = WorldSkel("b");
    LuaCall::PlayAnimAppendXX(a->GetTransform(), "idle", 0, 0, {});
    LuaCall::PlayAnimAppendXX(b->GetTransform(), "jump", 0, 0, {});
    Frames(2);
    EXPECT_EQ(LuaCall::AnimSeqMgr.size(), 2u);
    EXPECT_EQ(Playing(a->GetState()), "idle");
    EXPECT_EQ(Playing(b->GetState()), "jump");
    LuaCall::ClearAnimSeqXX(a->GetTransform());
    EXPECT_EQ(LuaCall::AnimSeqMgr.size(), 2u);
    Object::Destroy(b->GetNode());
    Frames(1);
    LuaCall::PlayAnimOne(nullptr);  // clean-up: the emptied and the orphaned records go
    EXPECT_TRUE(LuaCall::AnimSeqMgr.empty());
}

TEST_F(LuaCallSkelTest, TargetSequencerHandsTheFirstTargetToBothGroups) {
    auto* s = WorldSkel();
    std::vector<std::string> got;
    auto rec = [&got](Value target, Value trans) { got.push_back(target.AsString() + "/" + (trans.As<Transform>() ? "node" : "nil")); };
    LuaCall::PlayLuaAnimAppend(s->GetTransform(), "jump", 0, 1, rec, Value("first"));
    LuaCall::PlayLuaAnimAppend(s->GetTransform(), "jump", 0, 1, rec, Value("second"));
    RunUntil(1.5);
    EXPECT_EQ(got, (std::vector<std::string>{"first/node", "first/node"}));
}

TEST_F(LuaCallSkelTest, RuntimeQueueCallsBackPerCompletion) {
    auto* s = WorldSkel();
    std::vector<double> done;
    std::vector<Value> args;
    LuaCall::PlayAnimAppend(s->GetTransform(), "idle", 0, 3, Record(done, &args), true);
    RunUntil(3.5);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_NEAR(done[0], 1.0, 0.05);
    EXPECT_NEAR(done[2], 3.0, 0.05);
    EXPECT_EQ(args[0].As<Transform>(), s->GetTransform());
    // A looping entry calls back every cycle.
    done.clear();
    LuaCall::PlayAnimAppend(s->GetTransform(), "jump", 0, -1, Record(done), true);
    RunUntil(5.0);
    EXPECT_EQ(done.size(), 3u);
    LuaCall::ClearAnimSeq(s->GetTransform());
    Frames(1);
    EXPECT_EQ(Playing(s->GetState()), "<empty>");
}

TEST_F(LuaCallSkelTest, RuntimeQueueWithAMissingNameWarnsAndCallsBackAtOnce) {
    auto* s = WorldSkel();
    std::vector<double> done;
    LuaCall::PlayAnimAppend(s->GetTransform(), "fly", 0, 2, Record(done), false);
    ASSERT_EQ(done.size(), 1u);
    auto warnings = log->Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'skel' animation 'fly': Animation not found: fly"), std::string::npos) << warnings[0];
}

// Fault mended: with both a skeleton and a frame animation on the node the callback came twice.
TEST_F(LuaCallSkelTest, PlayAnimCallsBackOnceOnANodeWithBothKinds) {
    auto* s = WorldSkel();
    s->GetNode()->AddComponent<Animation>();
    std::vector<double> done;
    LuaCall::PlayAnim(s->GetTransform(), "jump", false, Record(done), 0);
    RunUntil(1.0);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 0.5, 0.05);
    // A name the skeleton lacks goes to the frame animation only (which calls back after 0.1 s).
    done.clear();
    LuaCall::PlayAnim(s->GetTransform(), "fly", false, Record(done), 0);
    RunUntil(1.5);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(Playing(s->GetState()), "jump");
}

TEST_F(LuaCallSkelTest, StateQueriesSkinsSlotsAndColours) {
    auto* w = WorldSkel();
    auto* u = UiSkel();
    Transform* wt = w->GetTransform();
    Transform* ut = u->GetTransform();
    EXPECT_EQ(LuaCall::GetAnimState(wt), w->GetState());
    EXPECT_EQ(LuaCall::GetAnimState(ut), u->GetState());
    EXPECT_EQ(LuaCall::GetAnimState(Node::Create("bare")->GetTransform()), nullptr);
    EXPECT_FLOAT_EQ(LuaCall::GetSkelTime(wt, "jump"), 0.5f);
    EXPECT_FLOAT_EQ(LuaCall::GetSkelTime(wt, "fly"), 0.f);
    EXPECT_FLOAT_EQ(LuaCall::GetSkelTime(nullptr, "jump"), 0.f);
    EXPECT_EQ(LuaCall::GetCurrPlayAnimName(wt).AsString("?"), "");
    LuaCall::PlaySkelWithTrack(wt, "idle", true, {}, 0);
    EXPECT_EQ(LuaCall::GetCurrPlayAnimName(wt).AsString(), "idle");
    EXPECT_EQ(LuaCall::GetCurrPlayAnimName(ut).AsString("?"), "");  // no world variant
    EXPECT_TRUE(LuaCall::GetCurrPlayAnimName(nullptr).IsNil());

    EXPECT_EQ(LuaCall::GetSkinName(wt).AsString(), "default");
    LuaCall::ChangeSkelSkin(wt, "red");
    EXPECT_EQ(LuaCall::GetSkinName(wt).AsString(), "red");
    EXPECT_EQ(w->GetSkeleton()->FindSlot("dot")->attachment->region->name, "red");
    EXPECT_EQ(Playing(w->GetState()), "idle");  // a live switch keeps what plays
    LuaCall::SetSkin(wt, "default", true);       // re-initialised with the skin
    EXPECT_EQ(w->Instance().initialSkinName, "default");
    EXPECT_EQ(Playing(w->GetState()), "-");
    LuaCall::SetSkin(ut, "red", false);  // the UI variant always re-initialises
    EXPECT_EQ(LuaCall::GetSkinName(ut).AsString(), "red");

    LuaCall::SetSlotShow(wt, "dot", false);
    EXPECT_FLOAT_EQ(w->GetSkeleton()->FindSlot("dot")->color.a, 0.f);
    LuaCall::SetSlotsToSetupPose(wt);
    EXPECT_FLOAT_EQ(w->GetSkeleton()->FindSlot("dot")->color.a, 1.f);

    LuaCall::SetSkelSpeed(wt, 2);
    LuaCall::SetSkelSpeed(ut, 0.5f);
    EXPECT_FLOAT_EQ(w->Instance().timeScale, 2);
    EXPECT_FLOAT_EQ(u->Instance().timeScale, 0.5f);
    LuaCall::SetSkelColor(ut, 255, 0, 51, 255);
    EXPECT_EQ(u->color, Color(1, 0, 0.2f, 1));
    LuaCall::SetMaskType(wt, 1);
    EXPECT_EQ(w->maskInteraction, MaskInteraction::VisibleInsideMask);
    LuaCall::SetMaskType(wt, 7);  // out of range: nothing
    EXPECT_EQ(w->maskInteraction, MaskInteraction::VisibleInsideMask);
}

// Timeline clips drive both variants through the timeline's skeletal interface.
TEST_F(LuaCallSkelTest, ComponentsServeTimelineClips) {
    for (Component* c : {static_cast<Component*>(WorldSkel()), static_cast<Component*>(UiSkel())}) {
        auto* target = dynamic_cast<engine::SkeletalControlTarget*>(c);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->SkeletalNode(), c->GetNode());
        EXPECT_FALSE(target->SetSkeletalAnimation(0, "fly", true));
        EXPECT_FALSE(target->SetSkeletalAnimation(-1, "jump", true));
        ASSERT_TRUE(target->SetSkeletalAnimation(0, "jump", false));
        target->SetSkeletalTimeScale(0);  // frozen: only the clip's own steps move it
        target->UpdateSkeletalState(0.5f);
        SkelState* state = LuaCall::GetAnimState(c->GetTransform());
        EXPECT_EQ(Playing(state), "jump");
        Frames(3);
        EXPECT_NEAR(state->GetCurrent(0)->trackTime, 0.5f, 1e-5f);
        target->ClearSkeletalTrack(0);
        EXPECT_EQ(Playing(state), "-");
    }
}

// From scripts: both PlayAnim forms by the type of the third argument, and a bad track is a
// warning, not a script error.
TEST_F(LuaCallSkelTest, ScriptsReachBothForms) {
    auto* s = WorldSkel("hero");
    Env().Set("hero", Value(static_cast<Object*>(s->GetTransform())));
    Run(R"(
        calls = 0
        LuaCall.PlayAnim(hero, "jump", false, function() calls = calls + 1 end, 0)
        LuaCall.PlayAnim(hero, "idle", function() calls = calls + 10 end, true)
        LuaCall.PlayAnim(hero, "jump", true, nil, 99)
        skelTime = LuaCall.GetSkelTime(hero, "idle")
        name = LuaCall.GetCurrPlayAnimName(hero)
    )");
    EXPECT_EQ(Global("name").AsString(), "jump");
    EXPECT_DOUBLE_EQ(Global("skelTime").AsNumber(), 1.0);
    EXPECT_TRUE(log->Contains("track 99 is out of range"));
    RunUntil(1.0);
    EXPECT_EQ(Global("calls").AsInt(), 1);  // no frame animation on the node: the frame form does nothing
}

}  // namespace
}  // namespace luacall_test
