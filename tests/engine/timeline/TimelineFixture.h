/*
 * Gives a test a fresh world with one scene, a root node and a player node under it, and lets it
 * load a timeline from JSON and step frames by hand. A RecordingTrack holds RecordingClip assets,
 * whose CreateRuntime makes the RecordingRuntime that writes its callbacks to the shared ClipLog.
 * Markers are noted by a SignalLog on the node that receives them. ClipLog is stamped with world
 * time and SignalLog with the player's time, so the two can differ. The log and the onPlay hook
 * are static and outlive a test, so SetUp resets both.
 */
#pragma once
// A world on a 0.1 s virtual frame step with the timeline types, a recording receiver and a
// recording clip kind, for the timeline tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/SignalMarker.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineReceiver.h"
#include "engine/timeline/TimelineTypes.h"

namespace timeline_test {

// Every call a clip of this kind receives, as "tag:what@time".
inline std::vector<std::string>& ClipLog() {
    // Being local to an inline function, the vector is one object for all the test files that
    // include this header.
    static std::vector<std::string> log;
    return log;
}

class RecordingClip : public engine::ClipAsset {
    SPROUT_OBJECT(RecordingClip, engine::ClipAsset)
public:
    std::string tag;
    std::unique_ptr<engine::ClipRuntime> CreateRuntime(const engine::ClipContext&) const override;
    static void Reflect(engine::TypeBuilder<RecordingClip>& t) {
        t.Base<engine::ClipAsset>().Field("tag", &RecordingClip::tag);
    }
};

class RecordingRuntime : public engine::ClipRuntime {
public:
    explicit RecordingRuntime(std::string tag) : tag_(std::move(tag)) {}
    void OnGraphStart(const engine::ClipContext&) override { Note("start"); }
    void OnPlay(const engine::ClipContext& c) override {
        Note("play");
        if (onPlay) onPlay(c);
    }
    void OnPause(const engine::ClipContext&, engine::ClipPauseReason r) override {
        Note(r == engine::ClipPauseReason::End ? "end" : "stopped");
    }
    void OnGraphStop(const engine::ClipContext&) override { Note("graphstop"); }
    // Static, so a test can set it before any runtime exists. It runs after the play line is
    // logged, so a hook that destroys the player still leaves that line.
    static inline std::function<void(const engine::ClipContext&)> onPlay;

private:
    void Note(const char* what) {
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", engine::Time::time());
        ClipLog().push_back(tag_ + ":" + what + "@" + t);
    }
    std::string tag_;
};

inline std::unique_ptr<engine::ClipRuntime> RecordingClip::CreateRuntime(const engine::ClipContext&) const {
    return std::make_unique<RecordingRuntime>(tag);
}

// Records the signals of markers reaching its node, with the player's time.
class SignalLog : public engine::Component, public engine::TimelineReceiver {
    SPROUT_OBJECT(SignalLog, engine::Component)
public:
    std::vector<std::string> seen;
    std::function<void(engine::TimelinePlayer&, const engine::TimelineMarker&)> onNotify;
    void OnNotify(engine::TimelinePlayer& player, const engine::TimelineMarker& marker) override {
        // Null for a marker that is not a SignalMarker, which is then listed as "?".
        auto* s = dynamic_cast<const engine::SignalMarker*>(&marker);
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", player.GetTime());
        seen.push_back((s ? s->signal : std::string("?")) + "@" + t);
        if (onNotify) onNotify(player, marker);
    }
    static void Reflect(engine::TypeBuilder<SignalLog>& t) { t.Base<engine::Component>(); }
};

class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterAnimTypes(r);
        engine::RegisterTimelineTypes(r);
        r.Register<RecordingClip>();
        r.Register<SignalLog>();
        // Ties the track kind to its clip kind, so test JSON can give an asset with a tag and no
        // type.
        engine::TimelineTrack::RegisterKind("RecordingTrack", "RecordingClip");
        engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(0.1));
        engine::InstallAnimation(engine::World::Get());
        engine::InstallTimeline(engine::World::Get());
        capture = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(capture);
        ClipLog().clear();
        RecordingRuntime::onPlay = nullptr;
        auto scene = std::make_unique<engine::Scene>("Test");
        root = scene->AddRoot(engine::Node::CreateDetached("Root"));
        engine::World::Get().Scenes().Add(std::move(scene));
        root->GetTransform();
        playerNode = engine::Node::Create("Director", root->GetTransform());
        player = playerNode->AddComponent<engine::TimelinePlayer>();
    }
    void TearDown() override {
        // Cleared before the reset because the hook may hold references to locals of the test
        // body, which has already returned.
        RecordingRuntime::onPlay = nullptr;
        engine::World::Reset();
        engine::Log::RemoveSink(capture);
    }
    std::shared_ptr<engine::TimelineAsset> Load(const std::string& json) {
        std::string error;
        auto a = engine::TimelineAsset::FromJson(json, "test.timeline.json", nullptr, &error);
        EXPECT_NE(a, nullptr) << error;
        return a;
    }
    // The first frame after a fresh Play leaves the player at 0, so at speed 1 n frames bring it
    // to (n - 1) * 0.1 s: Frames(3) ends at 0.2.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame();
    }

    std::shared_ptr<engine::CaptureSink> capture;
    engine::Node* root = nullptr;
    engine::Node* playerNode = nullptr;
    engine::TimelinePlayer* player = nullptr;
};

}  // namespace timeline_test
