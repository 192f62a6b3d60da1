#pragma once
// Calls into the skeletal animation runtime through the reflected registry, by type and method
// name, so this layer builds and runs where that runtime is not linked in (the calls then do
// nothing). The runtime's component is "SkeletonAnimation" with SetAnimation(track, name, loop),
// SetSkin(name) and GetAnimationDuration(name).
#include <span>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

class MiniSkel {
public:
    static constexpr std::string_view kType = "SkeletonAnimation";
    // The skeletal animation on the node or below it (inactive children included), or null.
    static engine::Component* Find(engine::Node* node);
    // Calls `method` when the component reflects it; false when it does not (or is null).
    static bool Call(engine::Component* skel, std::string_view method, std::span<const engine::Value> args);
    static bool SetAnimation(engine::Component* skel, int track, std::string_view name, bool loop);
    static bool SetSkin(engine::Component* skel, std::string_view skin);
    // Seconds of the named animation (GetAnimationDuration), 0 when unknown.
    static float Duration(engine::Component* skel, std::string_view name);
};
