#pragma once
// What a timeline needs of a skeletal animation: the skeletal runtime's component implements
// this (the timeline layer owns the interface so it does not depend on the skeletal layer).
// A skeletal-control clip finds it on the node it is bound to.
#include <string_view>

namespace engine {

class Node;

class SkeletalControlTarget {
public:
    virtual ~SkeletalControlTarget() = default;
    // The node that carries the skeletal animation.
    virtual Node* SkeletalNode() const = 0;
    // Empties animation track `track`.
    virtual void ClearSkeletalTrack(int track) = 0;
    // Sets `animation` on track `track`; false (nothing set) when the skeleton lacks it.
    virtual bool SetSkeletalAnimation(int track, std::string_view animation, bool loop) = 0;
    // Advances the animation state by `seconds` (0 applies a new animation at once).
    virtual void UpdateSkeletalState(float seconds) = 0;
    // Puts the bones back to the setup pose.
    virtual void SetBonesToSetupPose() = 0;
    // Playback speed of the skeleton (0 freezes it).
    virtual void SetSkeletalTimeScale(float scale) = 0;
};

}  // namespace engine
