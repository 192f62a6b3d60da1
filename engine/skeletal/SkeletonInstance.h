#pragma once
// What both skeleton components share: the skeleton made from their data, its animation state,
// the setup they start from (skin, animation, loop, time scale) and the triangles of the last
// pose.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonAsset.h"
#include "engine/skeletal/SkeletonMesh.h"

namespace engine::skeletal {

class SkeletonInstance {
public:
    // Makes a fresh skeleton and state from the data: setup pose, the initial skin, and the
    // starting animation on track 0. false when there is no data. A state kept from before
    // stays the same object (scripts may hold it) but loses its tracks.
    bool Initialize();
    // Without `overwrite` an instance that already has a skeleton stays as it is.
    bool Initialize(bool overwrite) { return !overwrite && Valid() ? true : Initialize(); }
    // New data; a component that has come to life re-initialises with it at once.
    void SetData(SkeletonAsset* data) {
        skeletonData = Ref<SkeletonAsset>(data);
        if (created) Initialize();
    }
    // Set by the component when it comes to life (data from scenes arrive before that).
    bool created = false;
    bool Valid() const { return skeleton_ != nullptr; }
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    SkelState* GetState() const { return state_.get(); }

    // Advances the state by `delta` (times the time scale), poses and updates world transforms.
    void Advance(float delta) { Step(delta * timeScale); }
    // The same by `seconds` of animation time (no time scale).
    void Step(float seconds);
    // What timeline clips ask of a skeleton (SkeletalControlTarget).
    void ClearTrack(int track) {
        if (state_) state_->ClearTrack(track);
    }
    bool SetAnimationIfPresent(int track, std::string_view name, bool loop);
    void SetBonesToSetupPose() {
        if (skeleton_) skeleton_->SetBonesToSetupPose();
    }
    // Builds the triangles of the current pose once per frame.
    const SkeletonMesh& Mesh(const Color& tint);

    Ref<SkeletonAsset> skeletonData;
    std::string initialSkinName = "default";
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    bool unscaledTime = false;

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::shared_ptr<SkelState> state_;
    SkeletonMesh mesh_;
    long long meshFrame_ = -1;
};

}  // namespace engine::skeletal
