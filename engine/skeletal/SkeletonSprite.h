#pragma once
// A skeleton in the scene, drawn by the renderer among sprites: sorting layer and order, mask
// interaction and a colour (the skeleton's colour, which fades and tints change). Skeleton
// units are drawn at `pixelsPerUnit` units per world unit, like sprite pixels.
#include "engine/render/Renderer.h"
#include "engine/skeletal/SkeletonInstance.h"

namespace engine::skeletal {

class SkeletonSprite : public Renderer {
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
    static void Reflect(TypeBuilder<SkeletonSprite>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SkeletonInstance instance_;
};

}  // namespace engine::skeletal
