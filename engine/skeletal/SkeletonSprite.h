#pragma once
// A skeleton in the scene, drawn by the renderer among sprites: sorting layer and order, mask
// interaction and a colour (the skeleton's colour, which fades and tints change). Skeleton
// units are drawn at `pixelsPerUnit` units per world unit, like sprite pixels.
#include "engine/render/Renderer.h"
#include "engine/skeletal/SkeletonInstance.h"
#include "engine/timeline/SkeletalControlTarget.h"

namespace engine::skeletal {

class SkeletonSprite : public Renderer, public SkeletalControlTarget {
    SPROUT_OBJECT(SkeletonSprite, Renderer)
public:
    // Rebuilds skeleton and state from the data (see SkeletonInstance::Initialize).
    bool Initialize(bool overwrite = true) { return instance_.Initialize(overwrite); }
    Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
    SkelState* GetState() const { return instance_.GetState(); }
    SkeletonInstance& Instance() { return instance_; }

    SkeletonAsset* GetSkeletonData() const { return instance_.skeletonData.Get(); }
    void SetSkeletonData(SkeletonAsset* data) { instance_.SetData(data); }
    Color GetColor() const;
    void SetColor(const Color& c);
    // Current animation name of track 0 ("" when it plays none).
    std::string CurrentAnimationName() const;

    float pixelsPerUnit = 100;
    MaskInteraction maskInteraction = MaskInteraction::None;

    void Collect(const RenderView& view, DrawList& list) override;
    // Timeline clips drive the skeleton through these.
    Node* SkeletalNode() const override { return GetNode(); }
    void ClearSkeletalTrack(int track) override { instance_.ClearTrack(track); }
    bool SetSkeletalAnimation(int track, std::string_view animation, bool loop) override {
        return instance_.SetAnimationIfPresent(track, animation, loop);
    }
    void UpdateSkeletalState(float seconds) override { instance_.Step(seconds); }
    void SetBonesToSetupPose() override { instance_.SetBonesToSetupPose(); }
    void SetSkeletalTimeScale(float scale) override { instance_.timeScale = scale; }

    static void Reflect(TypeBuilder<SkeletonSprite>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SkeletonInstance instance_;
};

}  // namespace engine::skeletal
