// The player on the virtual clock (0.1 s frames): signal order and times, pause and resume,
// stop notifications, wrap modes, speed, swapping the asset, bindings, clip callbacks and
// callbacks that stop or swap the player while it reports.
#include "tests/engine/timeline/TimelineFixture.h"

#include "engine/core/Transform.h"

using namespace engine;
using timeline_test::ClipLog;
using timeline_test::RecordingRuntime;
using timeline_test::SignalLog;
using timeline_test::TimelineFixture;

namespace {

// The first track lists its markers out of order, and b and y share 0.5, so the text can show both
// the sorting by time and the tie between tracks. The empty binding reaches the player's own node;
// Other is found by name.
constexpr const char* kSignals = R"({
  "duration": 1.0,
  "tracks": [
    { "type": "SignalTrack", "binding": "", "markers": [ { "time": 0.5, "signal": "b" }, { "time": 0, "signal": "a" } ] },
    { "type": "SignalTrack", "binding": "Other", "markers": [ { "time": 0.3, "signal": "x" }, { "time": 0.5, "signal": "y" } ] }
  ] })";

// Puts one SignalLog on the player's node and one on Other, so a test can tell which binding a
// marker followed. stops takes the player's time at each stop, and its size counts the
// notifications.
class TimelinePlayerTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        log = playerNode->AddComponent<SignalLog>();
        other = Node::Create("Other", root->GetTransform());
        otherLog = other->AddComponent<SignalLog>();
        stopId = player->AddStoppedListener([this](TimelinePlayer* p) { stops.push_back(p->GetTime()); });
    }
    SignalLog* log = nullptr;
    Node* other = nullptr;
    SignalLog* otherLog = nullptr;
    std::vector<double> stops;
    int stopId = 0;
};

TEST_F(TimelinePlayerTest, SignalsReachTheBoundNodesInTimeOrderThenThePlayerStopsOnce) {
    std::vector<std::string> order;
    log->onNotify = [&](TimelinePlayer&, const TimelineMarker& m) { order.push_back(static_cast<const SignalMarker&>(m).signal); };
    otherLog->onNotify = log->onNotify;
    player->SetAssetOwned(Load(kSignals));
    player->Play();
    Frames(1);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"a@0.0"}));
    // Eleven frames in all take the player from 0 to 1.0, the duration, where the default wrap
    // mode stops it.
    Frames(10);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"a@0.0", "b@0.5"}));
    EXPECT_EQ(otherLog->seen, (std::vector<std::string>{"x@0.3", "y@0.5"}));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "x", "b", "y"}));  // same time: track order
    EXPECT_EQ(stops, std::vector<double>{0.0});  // the time is back at the start when listeners run
    EXPECT_FALSE(player->HasGraph());
    player->Stop();  // already stopped: nobody is told again
    Frames(3);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(TimelinePlayerTest, PauseKeepsTheTimeAndResumeGoesOnFromIt) {
    player->SetAssetOwned(Load(kSignals));
    player->Play();
    Frames(3);  // 0, 0.1, 0.2
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    Frames(10);
    EXPECT_NEAR(player->GetTime(), 0.2, 1e-6);
    EXPECT_TRUE(otherLog->seen.empty());
    player->Resume();
    // A resumed player moves on at once, unlike a fresh Play whose first frame stays at 0: this
    // one frame goes from 0.2 to 0.3 and fires x.
    Frames(1);
    EXPECT_EQ(otherLog->seen, (std::vector<std::string>{"x@0.3"}));
    player->Pause();
    player->Play();  // Play on a paused player continues too
    Frames(2);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"a@0.0", "b@0.5"}));
    EXPECT_TRUE(stops.empty());
}

// None reaches 1.0 on frame 11, stops and goes back to 0, so frame 12 adds nothing. Hold gets
// there on the same frame but stays at 1.0 and reports no stop. Loop wraps to 0.0 there, fires a
// again and is at 0.5 on frame 16. At speed 2 four frames visit 0, 0.2, 0.4 and 0.6, so b, due at
// 0.5, is logged with the time of the frame that passed it.
TEST_F(TimelinePlayerTest, WrapSpeedAndRestart) {
    struct Case {
        TimelineWrap wrap;
        float speed;
        int frames;
        std::vector<std::string> signals;
        size_t stopCount;
        double timeAfter;
    } cases[] = {
        {TimelineWrap::None, 1, 12, {"a@0.0", "b@0.5"}, 1, 0.0},
        {TimelineWrap::Hold, 1, 15, {"a@0.0", "b@0.5"}, 0, 1.0},
        {TimelineWrap::Loop, 1, 16, {"a@0.0", "b@0.5", "a@0.0", "b@0.5"}, 0, 0.5},
        {TimelineWrap::None, 2, 4, {"a@0.0", "b@0.6"}, 0, 0.6},
    };
    for (const Case& c : cases) {
        log->seen.clear();
        stops.clear();
        player->Stop();
        // The Hold and Loop rows leave the player running, so the Stop above tells the listener;
        // without this clear that stop would count against the next row.
        stops.clear();
        player->wrapMode = c.wrap;
        player->SetSpeed(c.speed);
        player->SetAssetOwned(Load(kSignals));
        player->Play();
        Frames(c.frames);
        EXPECT_EQ(log->seen, c.signals) << static_cast<int>(c.wrap) << " x" << c.speed;
        EXPECT_EQ(stops.size(), c.stopCount) << static_cast<int>(c.wrap);
        EXPECT_NEAR(player->GetTime(), c.timeAfter, 1e-6) << static_cast<int>(c.wrap);
    }
    // A refused speed leaves the old one in place, here the 2 set by the last row.
    player->SetSpeed(-1);
    EXPECT_TRUE(capture->Contains("speed must be a number >= 0"));
    EXPECT_FLOAT_EQ(player->GetSpeed(), 2);
}

TEST_F(TimelinePlayerTest, SwappingTheAssetEndsTheOldClipsWithoutAStopAndStartsTheNewOne) {
    auto first = Load(R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 5, "asset": {"tag": "old"}}]}]})");
    auto second = Load(R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 1, "asset": {"tag": "new"}}]}]})");
    player->SetAssetOwned(first);
    player->Play();
    Frames(3);
    // The old clip is cut off at 0.2 of its 5 s, so it logs stopped and not end. The swap itself
    // ends the old graph and starts the new one, both at world time 0.3; play follows on the next
    // frame, with the player back at 0.
    player->SetAssetOwned(second);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetAsset(), second.get());
    Frames(1);
    EXPECT_EQ(ClipLog(), (std::vector<std::string>{"old:start@0.0", "old:play@0.1", "old:stopped@0.3", "old:graphstop@0.3",
                                                   "new:start@0.3", "new:play@0.4"}));
    EXPECT_TRUE(stops.empty());
    EXPECT_NEAR(player->GetTime(), 0.0, 1e-6);
}

// The file lists short first, yet long leads the log because it starts earlier. short lies from
// 0.42 to 0.45, between the frames at 0.4 and 0.5, so its play and its end both come on the frame
// at 0.5, logged as world time 0.6.
TEST_F(TimelinePlayerTest, ClipsStartAndEndOnceEvenWhenAFrameStepsOverThem) {
    player->SetAssetOwned(Load(R"({"duration": 1, "tracks": [{"type": "RecordingTrack", "clips": [
        {"start": 0.42, "duration": 0.03, "asset": {"tag": "short"}},
        {"start": 0.2, "duration": 0.2, "asset": {"tag": "long"}}]}]})"));
    player->Play();
    Frames(12);
    EXPECT_EQ(ClipLog(), (std::vector<std::string>{"long:start@0.0", "short:start@0.0", "long:play@0.3", "long:end@0.5",
                                                   "short:play@0.6", "short:end@0.6", "long:graphstop@1.1",
                                                   "short:graphstop@1.1"}));
}

TEST_F(TimelinePlayerTest, ActivationTracksShowTheNodeInsideClipsAndRevertAfterwards) {
    Node* hero = Node::Create("Hero", other->GetTransform());
    hero->SetActive(false);
    player->SetAssetOwned(Load(R"({"tracks": [{"type": "ActivationTrack", "binding": "Root/Other/Hero",
        "clips": [{"start": 0.2, "duration": 0.3}]}, {"type": "SignalTrack", "markers": [{"time": 1}]}]})"));
    player->Play();
    Frames(2);
    EXPECT_FALSE(hero->GetActiveSelf());
    Frames(1);
    EXPECT_TRUE(hero->GetActiveSelf());
    // These frames bring the time to 0.5, exactly the clip's end, which already counts as outside
    // it.
    Frames(3);
    EXPECT_FALSE(hero->GetActiveSelf());
    player->Stop();
    EXPECT_FALSE(hero->GetActiveSelf());
}

TEST_F(TimelinePlayerTest, AnimationTrackMovesTheBoundNodeBlendingFromItsPose) {
    Node* hero = Node::Create("Hero", root->GetTransform());  // found by name in the scene
    hero->GetTransform()->SetLocalPosition({10, 0, 0});
    player->SetAssetOwned(Load(R"({"tracks": [{"type": "AnimationTrack", "binding": "Hero", "clips": [
        {"start": 0, "duration": 1, "easeIn": 0.5, "asset": {"clip": {"curves": [{"property": "position",
          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]}}}]}]})"));
    // Keeps the player at 1.0 for the last check, which comes after 13 frames; the default mode
    // would have stopped it on frame 11.
    player->wrapMode = TimelineWrap::Hold;
    player->Play();
    Frames(1);
    EXPECT_NEAR(hero->GetTransform()->GetLocalPosition().x, 10, 1e-4);  // weight 0 at the start
    Frames(2);  // t 0.2: weight 0.4 of x 0.8, 0.6 of the rest pose 10
    // The ease-in gives the weight 0.2 / 0.5 = 0.4 and the curve gives 4 * 0.2 = 0.8, so x is 0.32
    // + 6 = 6.32.
    EXPECT_NEAR(hero->GetTransform()->GetLocalPosition().x, 0.4f * 0.8f + 0.6f * 10, 1e-4);
    Frames(10);
    EXPECT_NEAR(hero->GetTransform()->GetLocalPosition().x, 4, 1e-4);
}

TEST_F(TimelinePlayerTest, BindingOverridesAndMissingNodes) {
    Node* stand = Node::Create("Stand", root->GetTransform());
    auto* standLog = stand->AddComponent<SignalLog>();
    player->SetAssetOwned(Load(R"({"tracks": [
        {"name": "cue", "type": "SignalTrack", "binding": "Other", "markers": [{"time": 0, "signal": "go"}]},
        {"type": "SignalTrack", "binding": "Nowhere", "markers": [{"time": 0, "signal": "lost"}]}]})"));
    // The override goes by track name and wins over the Other in the file. The second track finds
    // no node, and the first must still deliver its signal.
    player->SetBinding("cue", stand);
    player->Play();
    Frames(1);
    EXPECT_EQ(standLog->seen, (std::vector<std::string>{"go@0.0"}));
    EXPECT_TRUE(otherLog->seen.empty());
}

TEST_F(TimelinePlayerTest, ReceiversAndClipsMayStopSwapOrDestroyThePlayerWhileItReports) {
    auto swapTo = Load(R"({"tracks": [{"type": "SignalTrack", "markers": [{"time": 0, "signal": "fresh"}]}]})");
    player->SetAssetOwned(Load(kSignals));
    log->onNotify = [&](TimelinePlayer& p, const TimelineMarker& m) {
        if (static_cast<const SignalMarker&>(m).signal == "a") p.SetAssetOwned(swapTo);
    };
    player->Play();
    Frames(2);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"a@0.0", "fresh@0.0"}));
    EXPECT_TRUE(otherLog->seen.empty());  // the swap ended that pass

    log->onNotify = [&](TimelinePlayer& p, const TimelineMarker&) { p.Stop(); };
    player->Stop();
    stops.clear();
    player->SetAssetOwned(Load(kSignals));
    player->Play();
    Frames(3);
    EXPECT_EQ(stops.size(), 1u);

    // A Ref turns false once its node is destroyed, so it can still be asked afterwards.
    // playerNode, player and log are raw pointers and must not be used after the frames below.
    Ref<Node> alive(playerNode);
    RecordingRuntime::onPlay = [&](const ClipContext& c) { Object::Destroy(c.player->GetNode()); };
    log->onNotify = nullptr;
    player->SetAssetOwned(Load(R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 1, "asset": {"tag": "boom"}}]}]})"));
    player->Play();
    Frames(3);
    EXPECT_FALSE(alive);
}

TEST_F(TimelinePlayerTest, StopListenersAddedAndRemovedAndPlayWithoutAnAsset) {
    player->Play();
    EXPECT_TRUE(capture->Contains("no timeline asset to play"));
    EXPECT_FALSE(player->IsPlaying());
    player->RemoveStoppedListener(stopId);
    int calls = 0;
    int id = player->AddStoppedListener([&](TimelinePlayer*) { ++calls; });
    player->SetAssetOwned(Load(R"({"duration": 0.2})"));
    player->Play();
    // A 0.2 s timeline ends on its third frame, so five frames cover a full run. The second Play
    // starts again from 0, which gives the second call.
    Frames(5);
    player->Play();
    Frames(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(stops.empty());
    player->RemoveStoppedListener(id);
    EXPECT_EQ(player->StoppedListenerCount(), 0u);
}

}  // namespace
