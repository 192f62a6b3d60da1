#pragma once
// A skeleton on a UI canvas: drawn as the canvas's graphic at its rectangle's pivot, one skeleton
// unit per canvas unit times `scale`, tinted by the graphic's colour and canvas groups.
#include "engine/skeletal/SkeletonHost.h"
#include "engine/ui/Graphic.h"

namespace engine::skeletal {

class SkeletonImage : public Graphic, public SkeletonHost {
    SPROUT_OBJECT(SkeletonImage, Graphic)
public:
    float scale = 1;

    Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;
    int PartCount() override;
    Texture* PartTexture(int part) const override;
    bool PartBlend(int part, BlendState& blend) const override;
    void PopulatePart(int part, UiMesh& mesh) override;

    Node* SkeletalNode() const override { return GetNode(); }

    static void Reflect(TypeBuilder<SkeletonImage>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const SkeletonMesh& Mesh();
};

}  // namespace engine::skeletal
