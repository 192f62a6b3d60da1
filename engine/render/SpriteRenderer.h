#pragma once
// Draws a sprite: colour, flips, simple or sliced (nine-slice with a size) drawing, and how
// it interacts with sprite masks.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode : int { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
    SPROUT_OBJECT(SpriteRenderer, Renderer)
public:
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s);
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Size in world units for sliced drawing (follows the sprite until set).
    Vector2 GetSize() const { return size_; }
    void SetSize(const Vector2& s) { size_ = s; }
    MaskInteraction maskInteraction = MaskInteraction::None;

    // Local bounds (min corner and size) of what is drawn.
    Rect LocalBounds() const;
    void Collect(const RenderView& view, DrawList& list) override;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);

private:
    Ref<Sprite> sprite_;
    Vector2 size_{1, 1};
};

// Emits a sprite quad (simple) or nine quads (sliced) of `size` world units, mapped through
// `toWorld`, into the list's current item. Shared by sprite renderers and masks.
void EmitSpriteGeometry(const Sprite& sprite, const Matrix4x4& toWorld, const RenderView& view, DrawList& list,
                        const Color& color, bool sliced, Vector2 size, bool flipX, bool flipY);

}  // namespace engine
