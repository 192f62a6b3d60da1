#pragma once
// A skeleton in the scene, drawn by the renderer among sprites: sorting layer and order, mask
// interaction and a colour (the skeleton's colour, which fades and tints change). Skeleton
// units are drawn at `pixelsPerUnit` units per world unit, like sprite pixels.
#include "engine/render/Renderer.h"
#include "engine/skeletal/SkeletonHost.h"

namespace engine::skeletal {

class SkeletonSprite : public Renderer, public SkeletonHost {
    SPROUT_OBJECT(SkeletonSprite, Renderer)
public:
    Color GetColor() const;
    void SetColor(const Color& c);
    // Current animation name of track 0 ("" when it plays none).
    std::string CurrentAnimationName() const;

    float pixelsPerUnit = 100;
    MaskInteraction maskInteraction = MaskInteraction::None;

    void Collect(const RenderView& view, DrawList& list) override;
    Node* SkeletalNode() const override { return GetNode(); }

    static void Reflect(TypeBuilder<SkeletonSprite>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::skeletal
