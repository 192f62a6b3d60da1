#pragma once
// A track of a timeline: a kind, the node it is bound to (a path or a name, resolved by the
// player), its clips in time order and its markers in time order.
//
// Built-in kinds: "ActivationTrack" (the bound node is active while play is inside a clip),
// "AnimationTrack" (keyframed clips sampled onto the bound node, blended by their weights),
// "SignalTrack" (markers only). Other layers register clip-track kinds with a default clip
// type ("MixSoundTrack" -> "MixSoundPlayableAsset", ...); each clip then acts on its own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/timeline/TimelineClip.h"
#include "engine/timeline/TimelineMarker.h"

namespace engine {

enum class TrackKind { Activation, Animation, Signal, Clips };

// What an activation track leaves when the player's graph is torn down.
enum class ActivationPostPlayback { Revert, Active, Inactive, LeaveAsIs };

class TimelineTrack {
public:
    std::string name;
    std::string type;  // the kind's name as the file gives it
    TrackKind kind = TrackKind::Clips;
    std::string binding;  // "" = the player's own node
    bool muted = false;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::Revert;
    std::vector<TimelineClip> clips;                     // by start
    std::vector<std::shared_ptr<TimelineMarker>> markers;  // by time

    double End() const;

    struct KindInfo {
        TrackKind kind = TrackKind::Clips;
        std::string defaultClipType;  // "" = each clip names its type
    };
    // Adds a clip-track kind (start-up). The built-in kinds are always known.
    static void RegisterKind(std::string typeName, std::string defaultClipType);
    // nullptr when the kind is unknown.
    static const KindInfo* FindKind(std::string_view typeName);
};

}  // namespace engine
