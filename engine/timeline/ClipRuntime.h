#pragma once
// The runtime part of a clip inside one player's graph. The player calls, in order:
// OnGraphStart when the graph is built, OnPlay when play enters the clip, Process on every
// evaluation while inside it (local time from the clip's start, blend weight 0..1), OnPause
// when play leaves it (its end, a pause of the player, a stop), and OnGraphStop when the graph
// is torn down. A callback may destroy the player or rebuild its graph; the player checks.
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class TimelinePlayer;
class TimelineTrack;
struct TimelineClip;

struct ClipContext {
    TimelinePlayer* player = nullptr;
    Node* binding = nullptr;  // the node the clip's track is bound to (may be nullptr)
    const TimelineTrack* track = nullptr;
    const TimelineClip* clip = nullptr;
};

// Why a clip stops playing.
enum class ClipPauseReason { End, PlayerPaused, GraphStopped };

class ClipRuntime {
public:
    virtual ~ClipRuntime() = default;
    virtual void OnGraphStart(const ClipContext& context) {}
    virtual void OnPlay(const ClipContext& context) {}
    virtual void Process(const ClipContext& context, double localTime, float weight) {}
    virtual void OnPause(const ClipContext& context, ClipPauseReason reason) {}
    virtual void OnGraphStop(const ClipContext& context) {}
};

}  // namespace engine
