#pragma once
// A UI image: a sprite drawn simple, sliced (nine-slice borders keep their size), tiled (as
// sliced) or filled (horizontally, vertically or radially by `fillAmount`).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    SPROUT_OBJECT(Image, Graphic)
public:
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 bottom left,
    // 1 top left, 2 top right, 3 bottom right. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0;

    Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;
    bool HitAt(const Vector2& local) const override;
    void SetNativeSize() override;
    // Canvas units per sprite pixel.
    float PixelsPerUnit() const;

    static void Reflect(TypeBuilder<Image>& t);

private:
    Rect DrawRect() const;
    void FillRadial(UiMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    Ref<Sprite> sprite_;
    float fillAmount_ = 1;
};

}  // namespace engine
