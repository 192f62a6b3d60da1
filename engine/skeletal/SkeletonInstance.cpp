/*
 * Creates a skeleton and its animation state from an asset and keeps the triangles of the last
 * pose. Initialize sets everything up; after that each Step advances the state, applies it to the
 * skeleton and updates the world transforms, in that order. Both reset meshFrame_, so the next
 * Mesh call rebuilds the triangles, while further calls in the same frame reuse them.
 */
#include "engine/skeletal/SkeletonInstance.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::skeletal {

bool SkeletonInstance::Initialize() {
    SkeletonAsset* asset = skeletonData.Get();
    if (!asset || !asset->Data()) {
        skeleton_.reset();
        return false;
    }
    std::shared_ptr<const SkeletonData> data = asset->Data();
    skeleton_ = std::make_unique<Skeleton>(data);
    if (!initialSkinName.empty() && initialSkinName != "default") {
        if (!skeleton_->SetSkin(initialSkinName))
            Log::Warning("skeleton '" + data->name + "': no skin '" + initialSkinName + "'");
    }
    skeleton_->SetSlotsToSetupPose();
    // A state can be reused only for the very same data object, because its tracks refer to that
    // data's animations.
    if (state_ && state_->Data() == data.get()) {
        state_->ClearTracks();
    } else {
        state_ = std::make_shared<SkelState>(data);
    }
    if (!animationName.empty()) {
        if (const SkelAnimation* a = data->FindAnimation(animationName)) state_->SetAnimation(0, a, loop);
        else Log::Warning("skeleton '" + data->name + "': no animation '" + animationName + "'");
    }
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    meshFrame_ = -1;
    return true;
}

void SkeletonInstance::Step(float seconds) {
    if (!skeleton_) return;
    state_->Update(seconds);
    if (!skeleton_) return;  // a listener re-initialised without data
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    meshFrame_ = -1;
}

bool SkeletonInstance::SetAnimationIfPresent(int track, std::string_view name, bool loop) {
    const SkelAnimation* a = skeleton_ ? skeleton_->Data().FindAnimation(name) : nullptr;
    if (!a || track < 0 || track >= SkelState::kMaxTracks) return false;
    state_->SetAnimation(track, a, loop);
    return true;
}

const SkeletonMesh& SkeletonInstance::Mesh(const Color& tint) {
    long long frame = Time::frameCount();
    if (!skeleton_) {
        mesh_.Clear();
        return mesh_;
    }
    // A changed tint alone doesn't rebuild a mesh already built in this frame.
    if (meshFrame_ != frame) {
        mesh_.Build(*skeleton_, tint);
        meshFrame_ = frame;
    }
    return mesh_;
}

}  // namespace engine::skeletal
