#pragma once
// A region of a texture with a pivot, a scale (pixels per world unit) and borders for
// nine-slice drawing. Rectangles and borders are in texture pixels with the origin at the
// bottom left.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
    SPROUT_OBJECT(Sprite, Object)
public:
    Sprite() = default;
    // pivot is normalised (0..1 across the rectangle); border is left, bottom, right, top.
    Sprite(Texture* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           const Vector4& border = {});
    static std::shared_ptr<Sprite> Create(Texture* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, const Vector4& border = {});

    Texture* GetTexture() const { return texture_.Get(); }
    const Rect& GetRect() const { return rect_; }
    Vector2 GetPivot() const { return pivot_; }            // pixels from the rectangle's corner
    Vector2 GetNormalizedPivot() const { return normPivot_; }
    float GetPixelsPerUnit() const { return ppu_; }
    const Vector4& GetBorder() const { return border_; }
    bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Size in world units and the bounds' centre relative to the pivot.
    Vector2 Size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }
    // Texture coordinates of the rectangle (origin bottom left): x, y, width, height.
    Rect UvRect() const;
    // Alpha of the sprite at a point of its rectangle, given as 0..1 across it.
    float AlphaAt(float nx, float ny) const;

    static void Reflect(TypeBuilder<Sprite>& t);

protected:
    void OnDestroyRequested() override;

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 normPivot_{0.5f, 0.5f};
    Vector2 pivot_;
    float ppu_ = 100;
    Vector4 border_;
};

}  // namespace engine
