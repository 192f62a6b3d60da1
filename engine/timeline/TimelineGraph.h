#pragma once
// The running form of a timeline on one player: per track its bound node, the runtime parts of
// its clips and which of them are playing, and the markers already reported. The player owns
// it while it plays or is paused.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/timeline/AnimationTrackMixer.h"
#include "engine/timeline/ClipRuntime.h"

namespace engine {

class Node;
class TimelineAsset;
class TimelinePlayer;
class TimelineTrack;

class TimelineGraph {
public:
    TimelineGraph(TimelinePlayer& player, TimelineAsset& asset);
    // Calls OnGraphStart of every clip; false when the player went away meanwhile.
    bool Start();
    // Shows timeline time `to`, coming from `from`: clip starts and ends, processing, and the
    // markers in (from, to] (with `firstStep` also those at `to`, and the retroactive ones
    // before it). `atEnd`: `to` is the end of the timeline. False when a callback stopped,
    // swapped or destroyed the player.
    bool Evaluate(double from, double to, bool atEnd, bool reportMarkers, bool firstStep);
    // Ends the playing clips, calls OnGraphStop and leaves activation tracks as they ask.
    void Teardown();
    const TimelineAsset* Asset() const { return asset_.Get(); }

private:
    struct ClipState {
        std::unique_ptr<ClipRuntime> runtime;
        bool active = false;
    };
    struct TrackState {
        const TimelineTrack* track = nullptr;
        Ref<Node> binding;
        std::vector<ClipState> clips;
        std::vector<char> fired;  // emitOnce markers already reported
        bool wasActive = false;   // the bound node's own active flag when the graph was built
        AnimationTrackMixer mixer;
    };
    struct Pending {
        double time;
        size_t track;
        size_t marker;
    };
    ClipContext Context(TrackState& ts, size_t clip);
    bool Alive() const;
    bool EvaluateTrack(TrackState& ts, double from, double to, bool atEnd);
    bool Report(double from, double to, bool firstStep);

    TimelinePlayer& player_;
    Ref<TimelinePlayer> self_;
    Ref<TimelineAsset> asset_;
    unsigned generation_;
    std::vector<TrackState> tracks_;
    std::vector<Pending> pending_;
    std::vector<AnimationTrackMixer::Input> inputs_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
