// Clip animation: sampling every kind of target, wrap modes, speed and unscaled time, events
// with arguments, content errors; the Animator's parameters and transitions.
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// Stands in for a sprite renderer: a colour and a sprite that clips drive by name.
class FakeRenderer : public Component {
    SPROUT_OBJECT(FakeRenderer, Component)
public:
    // White matters to the alpha curve test, where red must still be 1 after the clip has changed
    // the alpha alone.
    Color color = Color::White();
    Ref<Object> sprite;
    static void Reflect(TypeBuilder<FakeRenderer>& t) {
        // Clips find these fields by their registered strings, so a curve with property "color" or
        // "sprite" depends on this spelling.
        t.Base<Component>().Field("color", &FakeRenderer::color).Field("sprite", &FakeRenderer::sprite);
    }
};

// Turns calls made by name into text lines, so one vector comparison checks which methods ran, in
// what order and with which argument.
class EventSink : public Component {
    SPROUT_OBJECT(EventSink, Component)
public:
    std::vector<std::string> calls;
    static void Reflect(TypeBuilder<EventSink>& t) {
        // The prefix tells which argument type arrived. Fade keeps the first four characters of
        // std::to_string, so 0.5, printed as "0.500000", is recorded as "f:0.50". Tick records the
        // frame number, which shows the frame an event fired in.
        t.Base<Component>()
            .Method("OnAnimEvt", [](EventSink* s, std::string k) { s->calls.push_back("s:" + k); })
            .Method("SetLevel", [](EventSink* s, int n) { s->calls.push_back("i:" + std::to_string(n)); })
            .Method("Fade", [](EventSink* s, float f) { s->calls.push_back("f:" + std::to_string(f).substr(0, 4)); })
            .Method("Tick", [](EventSink* s) { s->calls.push_back("tick@" + std::to_string(Time::frameCount())); });
    }
};

// Looks assets up by name among the objects it owns and ignores the first argument. Callers get a
// raw pointer, so this object has to outlive the clips and controllers that were loaded through
// it.
class Assets : public AssetResolver {
public:
    std::vector<std::unique_ptr<Object>> owned;
    Object* ResolveAsset(std::string_view, std::string_view asset, std::string& error) override {
        for (auto& o : owned)
            if (o->GetName() == asset) return o.get();
        // The text is written on failure alone; ContentErrorsAreReported expects it to come back
        // out of AnimationClip::FromJson.
        error = "no asset " + std::string(asset);
        return nullptr;
    }
};

class AnimTest : public ::testing::Test {
protected:
    // The reset comes first, so that the clock and the animation system are installed into a fresh
    // world, and the types are registered before a test adds components or loads clips.
    void SetUp() override {
        World::Reset();
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterAnimTypes(r);
        r.Register<FakeRenderer>();
        r.Register<EventSink>();
        // One frame lasts 0.1 s, so Frames(3) means 0.3 s of play. The expected values in the
        // tests below are worked out from this step.
        World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
        InstallAnimation(World::Get());
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
        // Plain named objects are enough for sprite keys, because FakeRenderer::sprite is a
        // Ref<Object> and the resolver compares names.
        for (const char* n : {"frame1", "frame2"}) {
            auto o = std::make_unique<Object>();
            o->SetName(n);
            assets.owned.push_back(std::move(o));
        }
    }
    // The sink stays attached until the world is gone. The time scale is put back to 1 because
    // UnscaledTimeAndPlayAutomatically sets it to 0, and a later test would otherwise run with
    // stopped time.
    void TearDown() override {
        World::Reset();
        Log::RemoveSink(capture);
        Time::SetTimeScale(1);
    }
    // "clip" names the clip when the JSON has no "name" of its own; kMove has one and is therefore
    // played as "move". A failed load is recorded but does not stop the test, so null can be
    // returned.
    std::shared_ptr<AnimationClip> Clip(const std::string& json) {
        std::string error;
        auto c = AnimationClip::FromJson(json, "clip", &assets, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    Assets assets;
    std::shared_ptr<CaptureSink> capture;
};

// Moves 10 units in 1 s, so x grows by 1 with each 0.1 s frame while the clip plays forward at
// speed 1.
const char* kMove = R"({
  "name": "move", "wrapMode": "once",
  "curves": [
    {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}
  ]})";

// Every kind of target, sampled between and on keys.
TEST_F(AnimTest, SamplesEveryKindOfTarget) {
    // The keys for steps (active, sprite) change at 0.5 s, while the others run over the full
    // second. Icon's first colour key has three numbers and its last has four: the missing alpha
    // counts as 1.
    auto clip = Clip(R"({
      "curves": [
        {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
        {"property": "scale", "path": "Icon", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 1]}]},
        {"property": "active", "path": "Icon/Glow", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
        {"property": "color", "path": "Icon", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1, 0]}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        {"property": "sprite", "keys": [{"time": 0, "value": {"asset": "frame1"}}, {"time": 0.5, "value": {"asset": "frame2"}}]}
      ]})");
    ASSERT_TRUE(clip);
    // The JSON gives no length, so it comes from the latest key.
    EXPECT_FLOAT_EQ(clip->GetLength(), 1);
    Node* root = Node::Create("root");
    auto* rootRenderer = root->AddComponent<FakeRenderer>();
    Node* icon = Node::Create("Icon", root->GetTransform());
    auto* iconRenderer = icon->AddComponent<FakeRenderer>();
    Node* glow = Node::Create("Glow", icon->GetTransform());
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(clip, "all");
    anim->Play("all");
    // No frame has run yet: Play itself applies the values at time 0.
    EXPECT_FALSE(glow->GetActiveSelf());
    EXPECT_EQ(rootRenderer->sprite.Get()->GetName(), "frame1");
    Frames(3);  // 0.3 s
    // At 0.3 of the way: 90 * 0.3 = 27 degrees, scale 1 + 2 * 0.3 = 1.6, and Icon's red and alpha
    // fall to 0.7 as blue rises to 0.3.
    EXPECT_NEAR(root->GetTransform()->GetLocalEulerAngles().z, 27, 1e-3f);
    EXPECT_EQ(icon->GetTransform()->GetLocalScale(), Vector3(1.6f, 1.6f, 1));
    EXPECT_EQ(iconRenderer->color, Color(0.7f, 0, 0.3f, 0.7f));
    EXPECT_NEAR(rootRenderer->color.a, 0.7f, 1e-5f);
    EXPECT_EQ(rootRenderer->color.r, 1);
    // Booleans are not blended; the key at 0 holds until the one at 0.5 s is reached.
    EXPECT_FALSE(glow->GetActiveSelf());
    Frames(3);  // 0.6 s: steps switched
    EXPECT_TRUE(glow->GetActiveSelf());
    EXPECT_EQ(rootRenderer->sprite.Get()->GetName(), "frame2");
}

TEST_F(AnimTest, WrapModesSpeedAndNormalisedTime) {
    // After 13 frames the clip is at 1.3 s: "once" has stopped at 10, "clamp" holds 10 but still
    // counts as playing, "loop" is 0.3 s into its second pass (x = 3), and "pingPong" is 0.3 s
    // into the way back (10 - 3 = 7). At 2.0 s "pingPong" is back at 0.
    struct Case {
        const char* mode;
        int frames;
        float x;
        bool playing;
    } cases[] = {
        {"once", 5, 5, true}, {"once", 10, 10, false}, {"once", 13, 10, false},
        {"loop", 13, 3, true}, {"pingPong", 13, 7, true}, {"pingPong", 20, 0, true},
        {"clamp", 13, 10, true},
    };
    for (auto& c : cases) {
        // Each case gets a fresh world, so the animation system and the 0.1 s clock are installed
        // again. The type registrations from SetUp are not repeated.
        World::Reset();
        InstallAnimation(World::Get());
        World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
        std::string json = kMove;
        // Replaces the first "once" in the text, which has to be the wrapMode value; the same word
        // earlier in kMove, for example in the name, would be changed instead.
        json.replace(json.find("once"), 4, c.mode);
        auto clip = Clip(json);
        Node* n = Node::Create("mover");
        auto* anim = n->AddComponent<Animation>();
        anim->AddClip(clip);
        ASSERT_TRUE(anim->Play("move"));
        Frames(c.frames);
        EXPECT_NEAR(n->GetTransform()->GetLocalPosition().x, c.x, 1e-3f) << c.mode << " " << c.frames;
        EXPECT_EQ(anim->GetIsPlaying(), c.playing) << c.mode << " " << c.frames;
    }
    World::Reset();
    InstallAnimation(World::Get());
    World::Get().SetClock(std::make_unique<VirtualClock>(0.1));
    Node* n = Node::Create("mover");
    auto* anim = n->AddComponent<Animation>();
    anim->AddClip(Clip(kMove));
    anim->Play("move");
    AnimationState* s = anim->GetState("move");
    // Two frames are 0.2 s, which at speed 2 moves the 1 s clip to 0.4.
    s->SetSpeed(2);
    Frames(2);
    EXPECT_NEAR(s->GetNormalizedTime(), 0.4f, 1e-5f);
    s->SetNormalizedTime(0.9f);
    // Applies the time just set without running a frame, so x is exactly 0.9 of the 10 units.
    anim->Sample();
    EXPECT_NEAR(n->GetTransform()->GetLocalPosition().x, 9, 1e-3f);
    EXPECT_FALSE(anim->Play("missing"));
}

// With the game's time stopped, only a clip on unscaled time moves; a clip set to play
// automatically starts when its component is enabled.
TEST_F(AnimTest, UnscaledTimeAndPlayAutomatically) {
    Node* a = Node::Create("scaled");
    auto* sa = a->AddComponent<Animation>();
    sa->AddClip(Clip(kMove));
    sa->Play("move");
    Node* b = Node::Create("unscaled");
    // The node is inactive while the component is set up, so enabling happens after the clip is
    // there to be started. Nothing calls Play on this one.
    b->SetActive(false);
    auto* ub = b->AddComponent<Animation>();
    ub->AddClip(Clip(kMove));
    ub->useUnscaledTime = true;
    b->SetActive(true);  // the first added clip is the default one
    EXPECT_TRUE(ub->GetIsPlaying());
    // Both clips are playing at this point and neither has advanced yet. Four frames then leave
    // the scaled one at 0 and take the other 0.4 s along, to x = 4.
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(a->GetTransform()->GetLocalPosition().x, 0);
    EXPECT_NEAR(b->GetTransform()->GetLocalPosition().x, 4, 1e-3f);
}

// Events call methods by name with their argument, once per pass, in play order; one at time
// 0 fires on the first advance; a call nobody takes is reported.
TEST_F(AnimTest, EventsCallMethodsByName) {
    // With no curves there are no keys to take a length from, so the JSON states it.
    auto clip = Clip(R"({"wrapMode": "loop", "length": 1,
      "events": [{"time": 0, "function": "Tick"}, {"time": 0.25, "function": "OnAnimEvt", "string": "hit"},
                 {"time": 0.5, "function": "SetLevel", "int": 3}, {"time": 0.75, "function": "Fade", "float": 0.5},
                 {"time": 0.8, "function": "Nobody"}]})");
    Node* n = Node::Create("actor");
    auto* sink = n->AddComponent<EventSink>();
    auto* anim = n->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("clip");
    Frames(3);
    // The event at time 0 fires in frame 1 and not inside Play. The one at 0.25 s falls between
    // the second and third frame.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"tick@1", "s:hit"}));
    sink->calls.clear();
    Frames(9);  // to 1.2 s: round the loop once; time 0 comes again at 1.0 s
    // From 0.3 s to 1.2 s the clip passes 0.5, 0.75, 0.8 and the loop point, reached in frame 10.
    // The second pass stops at 0.2 s, short of "hit", and "Nobody" was passed once, hence one
    // report.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"i:3", "f:0.50", "tick@10"}));
    EXPECT_EQ(capture->Count("animation event 'Nobody' of clip 'clip' has no receiver on 'actor'"), 1u);
}

TEST_F(AnimTest, ContentErrorsAreReported) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"curves": [{"keys": [{"time": 0, "value": 1}]}]})", "curve 0: needs a \"property\""},
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]})", "does not fit"},
        {R"({"curves": [{"property": "scale", "keys": [{"time": -1, "value": [1, 1, 1]}]}]})", "negative"},
        {R"({"wrapMode": "sometimes"})", "unknown wrapMode"},
        {R"({"curves": [{"property": "sprite", "keys": [{"time": 0, "value": {"asset": "nope"}}]}]})", "no asset nope"},
        {R"({"events": [{"time": 1}]})", "an event needs"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::FromJson(c.json, "bad", &assets, &error), nullptr) << c.json;
        // Compares a part of the message, so the wording around it can change without breaking the
        // case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A clip whose targets are missing plays without effect and warns once.
    auto clip = Clip(R"({"curves": [{"property": "color", "path": "Gone", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
    Node* n = Node::Create("lonely");
    auto* anim = n->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("clip");
    Frames(3);
    // The target is named as path and property. Three frames were played, and still there is one
    // message.
    EXPECT_EQ(capture->Count("nothing to animate for Gone:color"), 1u);
}

// Runs one small state machine on top of the clip fixture: "idle" and "jump" have clips, "show"
// and "hurt" have none and are left through their conditions.
class AnimatorTest : public AnimTest {
protected:
    void SetUp() override {
        // Must come first: it fills the assets, registers the types and installs the animation
        // system used below.
        AnimTest::SetUp();
        std::string error;
        // Owned by the assets under the name "idle", so that the controller's JSON can find it
        // through the resolver. The cast below is valid because the object was created as an
        // AnimationClip here.
        assets.owned.push_back(std::unique_ptr<Object>(new AnimationClip()));
        auto* idle = static_cast<AnimationClip*>(assets.owned.back().get());
        idle->SetName("idle");
        idle->SetLength(1);
        // Rises 5 units in 0.5 s, which is 1 unit a frame. No resolver is needed, since no key
        // names an asset.
        auto jump = AnimationClip::FromJson(R"({"curves": [{"property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 5, 0]}]}]})", "jump", nullptr, &error);
        jumpClip = jump;
        // A transition without "from" applies in any state. "exitTime" counts in clip lengths, so
        // 1 means the end of the jump clip, 0.5 s after it starts.
        controller = AnimatorController::FromJson(R"({
          "parameters": [{"name": "State", "type": "int"}, {"name": "isJump", "type": "bool"},
                         {"name": "hit", "type": "trigger"}, {"name": "speed", "type": "float", "default": 1}],
          "defaultState": "idle",
          "states": [{"name": "idle", "clip": "idle", "loop": true}, {"name": "show"}, {"name": "jump"}, {"name": "hurt"}],
          "transitions": [
            {"from": "idle", "to": "show", "conditions": [{"parameter": "State", "mode": "greater", "threshold": 0}]},
            {"from": "show", "to": "idle", "conditions": [{"parameter": "State", "mode": "equals", "threshold": 0}]},
            {"from": "idle", "to": "jump", "conditions": [{"parameter": "isJump", "mode": "if"}]},
            {"from": "jump", "to": "idle", "exitTime": 1},
            {"to": "hurt", "conditions": [{"parameter": "hit", "mode": "if"}]},
            {"from": "hurt", "to": "idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.5}]}
          ]})", "pet", &assets, &error);
        ASSERT_TRUE(controller) << error;
        // The JSON gives "jump" no clip, so it is attached here by position: index 2 has to stay
        // in step with the order of "states".
        controller->states[2].clip = Ref<AnimationClip>(jumpClip.get());
        node = Node::Create("pet");
        animator = node->AddComponent<Animator>();
        animator->SetController(controller.get());
    }
    std::string State() { return animator->GetCurrentStateName(); }
    // Keeps the jump clip alive for the whole test, as the state is given just a Ref made from the
    // raw pointer.
    std::shared_ptr<AnimationClip> jumpClip;
    std::shared_ptr<AnimatorController> controller;
    Node* node = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsOnParameters) {
    Frames(1);
    EXPECT_EQ(State(), "idle");
    // Any value above the threshold 0 leads to "show"; 2 shows that the test is "greater" and not
    // "equals 1".
    animator->SetInteger("State", 2);
    Frames(1);
    EXPECT_EQ(State(), "show");
    animator->SetInteger(Animator::StringToHash("State"), 0);  // by hash
    Frames(1);
    EXPECT_EQ(State(), "idle");
    // A bool leads to a clip that returns by its exit time.
    animator->SetBool("isJump", true);
    Frames(1);
    EXPECT_EQ(State(), "jump");
    // Cleared while the jump still plays; left true, it would send "idle" straight back to "jump"
    // after the exit.
    animator->SetBool("isJump", false);
    Frames(3);
    // The frame that entered "jump" did not advance its clip, so three more frames give 0.3 s and
    // y = 3. Two more reach 0.5 s, the exit time.
    EXPECT_NEAR(node->GetTransform()->GetLocalPosition().y, 3, 1e-3f);
    Frames(2);
    EXPECT_EQ(State(), "idle");
    // A trigger is used up by the transition from any state.
    animator->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(State(), "hurt");
    EXPECT_FALSE(animator->GetBool("hit"));
    // "speed" starts at its default of 1, which is not below 0.5, so "hurt" holds until the value
    // is lowered.
    Frames(2);
    EXPECT_EQ(State(), "hurt");
    animator->SetFloat("speed", 0.2f);
    Frames(1);
    EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, UnknownParametersDisableAndPlay) {
    animator->SetFloat("nothing", 1);
    animator->SetBool("State", true);  // wrong type
    // The two messages tell a parameter that does not exist from one that exists with another
    // type.
    EXPECT_EQ(capture->Count("SetFloat of a parameter the controller does not have"), 1u);
    EXPECT_EQ(capture->Count("SetBool of parameter 'State', which is of another type"), 1u);
    animator->SetEnabled(false);
    // A disabled animator still takes the value but makes no transition; the first frame after
    // enabling acts on it.
    animator->SetInteger("State", 1);
    Frames(2);
    EXPECT_EQ(State(), "idle");
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(State(), "show");
    EXPECT_TRUE(animator->Play("jump", 0.5f));
    // An unknown state is refused and the jump started above goes on, as the height after the next
    // frame shows.
    EXPECT_FALSE(animator->Play("fly"));
    Frames(1);
    // The start 0.5 is a fraction of the 0.5 s clip: 0.25 s gives y = 2.5, and one frame adds 1.
    EXPECT_NEAR(node->GetTransform()->GetLocalPosition().y, 3.5f, 1e-3f);  // 0.25 s in, then 0.1 s more
    std::string error;
    // Transition targets are checked at load, so one unknown name makes the whole controller fail
    // to load.
    EXPECT_EQ(AnimatorController::FromJson(R"({"states": [{"name": "a"}], "transitions": [{"to": "b"}]})", "x", nullptr, &error), nullptr);
    EXPECT_NE(error.find("no state 'b'"), std::string::npos);
}

}  // namespace
