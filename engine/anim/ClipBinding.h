#pragma once
// A clip bound to the node it animates: each curve's target (node, component, field) found
// once, then written on every sample. Targets that are missing are skipped (with one warning
// per binding); targets destroyed later are looked up again.
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class Component;
struct FieldInfo;

class ClipBinding {
public:
    // (Re)binds when the clip, its curves or the node changed since the last call.
    void Bind(AnimationClip* clip, Node* root);
    // Writes the clip's values at local time `t` (0..length).
    void Apply(float t);

    // Calls the events passed between two unwrapped times of a player (from < to), in the
    // order they are played. `inclusiveStart` also fires events lying exactly at `from` (the
    // first advance after a start). Returns false when the node went away during a call.
    static bool FireEvents(const AnimationClip& clip, Node* root, WrapMode mode, double from, double to,
                           bool inclusiveStart);

private:
    struct Target {
        Ref<Node> node;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        bool ok = false;
    };
    void Resolve();
    Ref<AnimationClip> clip_;
    Ref<Node> root_;
    uint32_t revision_ = 0;
    std::vector<Target> targets_;
    bool warned_ = false;
};

}  // namespace engine
