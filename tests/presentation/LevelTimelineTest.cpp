// The level timeline controller and the app's own clips and signals on the virtual clock:
// string signals to every matching pair, messages to scripts, the asset list with a checked
// index, registrations that leave with the node, mix sounds reaching PlayMixSound, skeletal and
// animator clips setting their states.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "boot/RunEnv.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTypes.h"
#include "presentation/AnimationEvent.h"
#include "presentation/MessengerLevelController.h"
#include "presentation/MixSoundRoute.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SignalReceiverWithString.h"
#include "script/ScriptTypes.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"
#include "services/Messenger.h"
#include "services/ServiceTypes.h"

using namespace engine;

namespace {

// Stands in for the skeletal runtime's component: records what a clip asks of it.
class SkeletonDouble : public Component, public SkeletalControlTarget {
    SPROUT_OBJECT(SkeletonDouble, Component)
public:
    // One text entry per call, in call order, so a test can compare the whole sequence at once.
    std::vector<std::string> calls;
    Node* SkeletalNode() const override { return GetNode(); }
    void ClearSkeletalTrack(int track) override { calls.push_back("clear " + std::to_string(track)); }
    // Returning true tells the clip that the animation was set. Track 1 with "walk" and loop on is
    // recorded as "set 1 walk loop".
    bool SetSkeletalAnimation(int track, std::string_view a, bool loop) override {
        calls.push_back("set " + std::to_string(track) + " " + std::string(a) + (loop ? " loop" : ""));
        return true;
    }
    // The cast drops the fraction, so "update 0" stands for any step below one second, not just
    // for zero.
    void UpdateSkeletalState(float s) override { calls.push_back("update " + std::to_string(static_cast<int>(s))); }
    void SetBonesToSetupPose() override { calls.push_back("setup"); }
    void SetSkeletalTimeScale(float s) override { calls.push_back("speed " + std::to_string(static_cast<int>(s))); }
    static void Reflect(TypeBuilder<SkeletonDouble>& t) { t.Base<Component>(); }
};

// Each test gets a fresh world with one scene, a root node "Level" and a TimelinePlayer on it.
// Tests attach components to the root, load a timeline from JSON text and step frames by hand.
class LevelTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAnimTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        RegisterPresentationTypes(r);
        // The double is registered like the real component types, but after World's own type
        // groups, since its Reflect names Component as its base.
        r.Register<SkeletonDouble>();
        World::Reset();
        RunEnv::ResetForTests();
        // Each frame advances the clock by 0.1 s, so marker and clip times in the tests are
        // multiples of 0.1 and Frames(6) covers about 0.6 s.
        World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
        InstallAnimation(World::Get());
        InstallTimeline(World::Get());
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
        auto scene = std::make_unique<Scene>("Level");
        // root and player are plain pointers into the scene, which the world takes over below;
        // they must not be used after World::Reset.
        root = scene->AddRoot(Node::CreateDetached("Level"));
        World::Get().Scenes().Add(std::move(scene));
        player = root->AddComponent<TimelinePlayer>();
    }
    void TearDown() override {
        MixSoundRoute::Install(nullptr);
        World::Reset();
        RunEnv::ResetForTests();
        Log::RemoveSink(log);
    }
    // A parse failure is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The caller then gets null and has to stop by itself where that matters.
    std::shared_ptr<TimelineAsset> Load(const std::string& json) {
        std::string error;
        auto a = TimelineAsset::FromJson(json, "level.timeline.json", nullptr, &error);
        EXPECT_NE(a, nullptr) << error;
        // Held until the fixture is destroyed, which is after TearDown has reset the world, so raw
        // addresses taken from these assets stay valid for the whole test.
        keep.push_back(a);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    std::shared_ptr<CaptureSink> log;
    Node* root = nullptr;
    TimelinePlayer* player = nullptr;
    std::vector<std::shared_ptr<TimelineAsset>> keep;
};

// Two reactions share the name "Say" with "Other" registered between them. The one string emitter
// must give "1:hello" and then "2:hello"; a plain marker of the same name that got through would
// add further entries.
TEST_F(LevelTimelineTest, StringSignalsRunEveryMatchingPairInOrderAndIgnorePlainSignals) {
    auto* receiver = root->AddComponent<SignalReceiverWithString>();
    std::vector<std::string> got;
    receiver->AddReaction("Say", [&](std::string s) { got.push_back("1:" + s); });
    receiver->AddReaction("Other", [&](std::string s) { got.push_back("other:" + s); });
    receiver->AddReaction("Say", [&](std::string s) { got.push_back("2:" + s); });
    player->SetAssetOwned(Load(R"({"tracks": [{"type": "SignalTrack", "markers": [
        {"type": "SignalEmitterWithString", "time": 0.2, "signal": "Say", "param": "hello"},
        {"type": "SignalMarker", "time": 0.3, "signal": "Say"}]}]})"));
    player->Play();
    Frames(6);
    EXPECT_EQ(got, (std::vector<std::string>{"1:hello", "2:hello"}));
}

TEST_F(LevelTimelineTest, ControllerBroadcastsStepsAndSwitchesTimelinesByMessage) {
    auto* ctl = root->AddComponent<MessengerLevelController>();
    auto* receiver = root->AddComponent<SignalReceiverWithString>();
    // Scene form of the receiver: the signal calls the controller's method by name.
    ValueMap event{{"target", Value(ctl)}, {"method", Value("StepStart")}};
    // This method takes the signal's parameter, while StepStart above is heard through a messenger
    // without arguments.
    ValueMap sound{{"target", Value(ctl)}, {"method", Value("PlaySound")}};
    receiver->SetSignalList(Value(ValueList{Value(ValueMap{{"signalAsset", Value("step")}, {"events", Value(ValueList{Value(event)})}}),
                                            Value(ValueMap{{"signalAsset", Value("voice")}, {"events", Value(ValueList{Value(sound)})}})}));
    std::vector<std::string> heard;
    // The delegates are kept in variables because the same ones are needed to remove the listeners
    // at the end. Their lambdas refer to the local list heard, so they must not stay registered
    // after the test.
    Delegate<> onStep([&] { heard.push_back("StepStart"); });
    Delegate<std::string> onSound([&](std::string s) { heard.push_back("PlaySound " + s); });
    Messenger<>::AddListener("StepStart", onStep);
    Messenger<std::string>::AddListener("PlaySound", onSound);
    auto a = Load(R"({"tracks": [{"type": "SignalTrack", "markers": [{"type": "SignalEmitterWithString", "time": 0, "signal": "step"}]}]})");
    auto b = Load(R"({"tracks": [{"type": "SignalTrack", "markers": [{"type": "SignalEmitterWithString", "time": 0.1, "signal": "voice", "param": "hi"}]}]})");
    auto c = Load(R"({"duration": 5})");
    // Messages select by position in this list: 0 emits "step", 1 emits "voice", and 2 is an empty
    // timeline of 5 s.
    ctl->playableAssetList = {Ref<TimelineAsset>(a.get()), Ref<TimelineAsset>(b.get()), Ref<TimelineAsset>(c.get())};
    Frames(1);  // the controller's first run registers its listeners
    // No Play call follows, so the "StepStart" expected below also shows that selecting a timeline
    // starts it.
    Messenger<int>::Broadcast("SetPlayableAsset", 0);
    Frames(2);
    Messenger<int>::Broadcast("SetPlayableAsset", 1);
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"StepStart", "PlaySound hi"}));
    EXPECT_TRUE(log->Contains("step start"));
    // With three timelines the valid indexes are 0 to 2, so 3 is the first one past the end. It is
    // reported in the log, and index 2 still works right after it.
    Messenger<int>::Broadcast("SetPlayableAsset", 3);
    EXPECT_TRUE(log->Contains("SetPlayableAsset(3): the list has 3 timelines"));
    Messenger<int>::Broadcast("SetPlayableAsset", 2);
    EXPECT_EQ(player->GetAsset(), c.get());
    // Paused first, so that the "Play" message has a visible effect.
    player->Pause();
    Messenger<>::Broadcast("Play");
    EXPECT_TRUE(player->IsPlaying());
    player->Pause();
    Object::Destroy(ctl);
    // Destroy alone does not finish the removal; the flush does, and with it the controller's
    // listeners go. The player was paused just before, so it would be playing if one were left.
    World::Get().FlushDestroyed();
    Messenger<>::Broadcast("Play");  // no controller hears it any more
    EXPECT_FALSE(player->IsPlaying());
    Messenger<>::RemoveListener("StepStart", onStep);
    Messenger<std::string>::RemoveListener("PlaySound", onSound);
}

TEST_F(LevelTimelineTest, MixSoundClipsCallPlayMixSoundOfTheScripts) {
    // The script double joins its two arguments with "|". Joining nil is an error in Lua, so the
    // entry "|nopack" also shows that a missing pack name arrives as an empty string.
    RunEnv::GetLuaEnv().DoString("mixes = {} function PlayMixSound(p, f) mixes[#mixes + 1] = p .. '|' .. f end", "double");
    player->SetAssetOwned(Load(R"({"tracks": [{"type": "MixSoundTrack", "clips": [
        {"start": 0.1, "duration": 1, "asset": {"PackName": "story/voice", "FileName": "hello", "volume": 0.5}},
        {"start": 0.2, "duration": 1, "asset": {"PackName": "story/voice", "FileName": "muted", "mute": true}},
        {"start": 0.3, "duration": 1, "asset": {"FileName": "nopack"}}]}]})"));
    player->Play();
    Frames(6);
    // Three clips give two entries, because the muted one never reaches the script.
    EXPECT_EQ(RunEnv::GetLuaEnv().DoString("return table.concat(mixes, ',')", "check").ToString(), "story/voice|hello,|nopack");
}

TEST_F(LevelTimelineTest, SkeletalAndAnimatorClipsSetTheirStatesAtClipStart) {
    Node* hero = Node::Create("Hero", root->GetTransform());
    // Starts inactive so that the check below proves playback activates the bound node.
    hero->SetActive(false);
    auto* skel = hero->AddComponent<SkeletonDouble>();
    auto* anim = hero->AddComponent<Animator>();
    std::string error;
    auto ctrl = AnimatorController::FromJson(R"({"parameters": [{"name": "jump", "type": "trigger"}, {"name": "mood", "type": "int"}],
        "states": [{"name": "idle"}]})", "c", nullptr, &error);
    ASSERT_NE(ctrl, nullptr) << error;
    anim->SetControllerOwned(ctrl);
    // The trigger clip deliberately carries paramInt 9 and paramBool true as well, values that its
    // paramType must make it ignore.
    player->SetAssetOwned(Load(R"({"tracks": [
        {"type": "SkelAnimationControlTrack", "binding": "Hero", "clips": [
          {"start": 0.1, "duration": 1, "asset": {"track": 1, "animationName": "walk", "loop": true, "clearTrack": true}}]},
        {"type": "AnimatorStateControlTrack", "binding": "Hero", "clips": [
          {"start": 0.1, "duration": 1, "asset": {"paramType": "Int", "paramName": "mood", "paramInt": 4}},
          {"start": 0.2, "duration": 1, "asset": {"paramType": "Trigger", "paramName": "jump", "paramInt": 9, "paramBool": true}}]}]})"));
    player->Play();
    Frames(2);
    EXPECT_TRUE(hero->GetActiveSelf());
    // clearTrack puts the clear ahead of the new animation; the update and the setup pose follow
    // it. The exact list also shows that the clip sets its state once, not on each frame.
    EXPECT_EQ(skel->calls, (std::vector<std::string>{"clear 1", "set 1 walk loop", "update 0", "setup"}));
    EXPECT_EQ(anim->GetInteger("mood"), 4);
    Frames(1);
    EXPECT_EQ(anim->GetInteger("mood"), 4);  // the trigger clip set only the trigger
    // Fails only if there are warnings and some captured line contains "lacks"; unrelated warnings
    // are tolerated.
    EXPECT_TRUE(log->Texts(LogLevel::Warning).empty() || !log->Contains("lacks"));
    std::string bad;
    // A negative track index is refused at load time: the whole timeline comes back null, and the
    // error names the file and the path to the field, counting from 0.
    EXPECT_EQ(TimelineAsset::FromJson(R"({"tracks": [{"type": "SkelAnimationControlTrack", "clips": [{"duration": 1, "asset": {"track": -1}}]}]})",
                                      "bad.timeline.json", nullptr, &bad),
              nullptr);
    EXPECT_NE(bad.find("bad.timeline.json: tracks[0].clips[0].asset.track: must be an animation track index"), std::string::npos) << bad;
}

}  // namespace

namespace {

// Animation events reach the event bus: SendEvent with "", OnAnimEvt under the scripts' key of
// "EvtAnimEvt".
TEST_F(LevelTimelineTest, AnimationEventsRaiseBusEvents) {
    // The script table maps EvtAnimEvt to "AnimKey". The second handler below listens on that
    // value, so it hears the event only if the name was looked up in the table.
    RunEnv::GetLuaEnv().DoString("EventMsg = { EvtAnimEvt = 'AnimKey', Landed = 'Landed' }", "keys");
    auto* ev = root->AddComponent<AnimationEvent>();
    std::vector<std::string> got;
    // Only the address matters: turned into an integer, it serves as the owner value for both
    // registrations.
    int owner = 0;
    EventMgr::Instance()->Reg("Landed", EventHandlerDelegate([&](EvtParam& p) { got.push_back("Landed:" + p.data.ToString()); }),
                              Value(static_cast<int64_t>(reinterpret_cast<intptr_t>(&owner))));
    EventMgr::Instance()->Reg("AnimKey", EventHandlerDelegate([&](EvtParam& p) { got.push_back("AnimKey:" + p.data.ToString()); }),
                              Value(static_cast<int64_t>(reinterpret_cast<intptr_t>(&owner))));
    const Value landed[] = {Value("Landed")};
    // Called by method name through the node, as a message, whereas OnAnimEvt below is called
    // directly.
    root->SendMessage("SendEvent", landed);
    ev->OnAnimEvt("jump");
    EXPECT_EQ(got, (std::vector<std::string>{"Landed:", "AnimKey:jump"}));
}

// The example of docs/content-format.md is a valid timeline.
TEST_F(LevelTimelineTest, DocumentedExampleLoads) {
    // If the file cannot be opened, the text stays empty and the search for the heading fails the
    // test.
    std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/docs/content-format.md");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string doc = buf.str();
    size_t at = doc.find("## Timelines");
    ASSERT_NE(at, std::string::npos);
    // The opening fence with its line break is 8 characters long. With open at 100 and close at
    // 150, the JSON starts at 108 and is 42 characters long.
    size_t open = doc.find("```json\n", at), close = doc.find("```\n", open + 8);
    ASSERT_NE(open, std::string::npos);
    auto a = Load(doc.substr(open + 8, close - open - 8));
    ASSERT_NE(a, nullptr);
    // These numbers describe the example in the document, so a change to its tracks or length has
    // to be made here too.
    EXPECT_EQ(a->Tracks().size(), 6u);
    EXPECT_DOUBLE_EQ(a->GetDuration(), 6);
}

}  // namespace
