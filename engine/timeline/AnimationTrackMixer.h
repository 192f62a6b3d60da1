#pragma once
// Blends the clips of one animation track that are playing at the same time. Placement curves
// (local position, rotation, scale) are mixed by weight, with the pose the node had when the
// graph was built filling the missing weight (a clip easing in starts from that pose); every
// other curve takes the value of the heaviest clip. With no clip playing the track leaves the
// node as it is.
#include <vector>

#include "engine/anim/ClipBinding.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;
class AnimationClipRuntime;
class Node;
class Transform;

class AnimationTrackMixer {
public:
    struct Input {
        AnimationClipRuntime* runtime = nullptr;
        double localTime = 0;
        float weight = 0;
    };
    // Records the rest pose of every placement target of `clips` below `root`.
    void Start(Node* root, const std::vector<AnimationClip*>& clips);
    void Apply(Node* root, const std::vector<Input>& inputs);

private:
    struct Slot {
        Ref<Transform> target;
        int what = 0;  // 0 position, 1 euler, 2 scale
        Vector3 rest;
        Vector3 sum;
        float weight = 0;
    };
    Slot* Find(Transform* t, int what);
    std::vector<Slot> slots_;
    ClipBinding otherBinding_;
    std::vector<Vector3> keep_;
};

}  // namespace engine
