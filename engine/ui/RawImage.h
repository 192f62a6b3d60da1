#pragma once
// A UI rectangle showing a texture (or part of it: uvRect), e.g. a render texture.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    SPROUT_OBJECT(RawImage, Graphic)
public:
    Texture* GetTexture() const { return texture_.Get(); }
    void SetTexture(Texture* t) { texture_ = Ref<Texture>(t); }
    Rect uvRect{0, 0, 1, 1};

    Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;
    void SetNativeSize() override;
    static void Reflect(TypeBuilder<RawImage>& t);

private:
    Ref<Texture> texture_;
};

}  // namespace engine
