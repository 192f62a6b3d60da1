#pragma once
// What both skeleton components are besides their drawing: the holder of a SkeletonInstance,
// with its accessors, and the target of the timeline's skeletal clips.
#include <string_view>

#include "engine/skeletal/SkeletonInstance.h"
#include "engine/timeline/SkeletalControlTarget.h"

namespace engine::skeletal {

class SkeletonHost : public SkeletalControlTarget {
public:
    // Rebuilds skeleton and state from the data (see SkeletonInstance::Initialize).
    bool Initialize(bool overwrite = true) { return instance_.Initialize(overwrite); }
    Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
    SkelState* GetState() const { return instance_.GetState(); }
    SkeletonInstance& Instance() { return instance_; }
    SkeletonAsset* GetSkeletonData() const { return instance_.skeletonData.Get(); }
    void SetSkeletonData(SkeletonAsset* data) { instance_.SetData(data); }

    // Timeline clips drive the skeleton through these.
    void ClearSkeletalTrack(int track) override { instance_.ClearTrack(track); }
    bool SetSkeletalAnimation(int track, std::string_view animation, bool loop) override {
        return instance_.SetAnimationIfPresent(track, animation, loop);
    }
    void UpdateSkeletalState(float seconds) override { instance_.Step(seconds); }
    void SetBonesToSetupPose() override { instance_.SetBonesToSetupPose(); }
    void SetSkeletalTimeScale(float scale) override { instance_.timeScale = scale; }

protected:
    SkeletonInstance instance_;
};

}  // namespace engine::skeletal
