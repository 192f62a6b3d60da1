#pragma once
// A skeleton on a UI canvas: drawn as the canvas's graphic at its rectangle's pivot, one skeleton
// unit per canvas unit times `scale`, tinted by the graphic's colour and canvas groups.
#include "engine/skeletal/SkeletonInstance.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/ui/Graphic.h"

namespace engine::skeletal {

class SkeletonImage : public Graphic, public SkeletalControlTarget {
    SPROUT_OBJECT(SkeletonImage, Graphic)
public:
    bool Initialize(bool overwrite = true) { return instance_.Initialize(overwrite); }
    Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
    SkelState* GetState() const { return instance_.GetState(); }
    SkeletonInstance& Instance() { return instance_; }
    SkeletonAsset* GetSkeletonData() const { return instance_.skeletonData.Get(); }
    void SetSkeletonData(SkeletonAsset* data) { instance_.SetData(data); }

    float scale = 1;

    Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;
    int PartCount() override;
    Texture* PartTexture(int part) const override;
    bool PartBlend(int part, BlendState& blend) const override;
    void PopulatePart(int part, UiMesh& mesh) override;

    // Timeline clips drive the skeleton through these.
    Node* SkeletalNode() const override { return GetNode(); }
    void ClearSkeletalTrack(int track) override { instance_.ClearTrack(track); }
    bool SetSkeletalAnimation(int track, std::string_view animation, bool loop) override {
        return instance_.SetAnimationIfPresent(track, animation, loop);
    }
    void UpdateSkeletalState(float seconds) override { instance_.Step(seconds); }
    void SetBonesToSetupPose() override { instance_.SetBonesToSetupPose(); }
    void SetSkeletalTimeScale(float scale) override { instance_.timeScale = scale; }

    static void Reflect(TypeBuilder<SkeletonImage>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const SkeletonMesh& Mesh();
    SkeletonInstance instance_;
};

}  // namespace engine::skeletal
