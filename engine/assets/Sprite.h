#pragma once
// A rectangle of a texture with a pivot: what sprite renderers and UI images draw.
// Holds its texture weakly; a sprite whose texture is gone draws nothing.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class Texture2D;

class Sprite : public Object {
    SPROUT_OBJECT(Sprite, Object)
public:
    Sprite() = default;
    // `rect` in texture pixels (x, y from the top-left); `pivot` 0..1 inside the rectangle.
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    Texture2D* GetTexture() const { return owner_ ? owner_ : texture_.Get(); }
    const Rect& GetRect() const { return rect_; }
    const Vector2& GetPivot() const { return pivot_; }
    float GetPixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units (rect size / pixels per unit).
    Vector2 GetSize() const;

    static void Reflect(TypeBuilder<Sprite>& t);

private:
    friend class Texture2D;
    Ref<Texture2D> texture_;
    Texture2D* owner_ = nullptr;  // set for a texture's own sprite, which it owns and outlives
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
