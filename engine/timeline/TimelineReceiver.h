#pragma once
// Implemented by components that receive the markers of the tracks bound to their node. The
// player calls every receiver of the node, in component order. A receiver may destroy the
// player or change its asset; the player stops reporting that pass when it does.
namespace engine {

class TimelineMarker;
class TimelinePlayer;

class TimelineReceiver {
public:
    virtual ~TimelineReceiver() = default;
    virtual void OnNotify(TimelinePlayer& player, const TimelineMarker& marker) = 0;
};

}  // namespace engine
