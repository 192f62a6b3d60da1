/*
 * Describes a region of a texture and converts its pixel size to world units.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/Texture2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// A scale of zero, below zero or NaN becomes 100, which keeps the division in GetSize valid.
Sprite::Sprite(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
    if (texture) SetName(texture->GetName());
}

// A 200x50 rectangle at 100 pixels per unit gives 2x0.5.
Vector2 Sprite::GetSize() const { return Vector2(rect_.width, rect_.height) / pixelsPerUnit_; }

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
    t.Base<Object>()
        .Property("texture", [](Sprite* s) { return s->GetTexture(); })
        .Property("rect", [](Sprite* s) { return s->GetRect(); })
        .Property("pivot", [](Sprite* s) { return s->GetPivot(); })
        .Property("pixelsPerUnit", [](Sprite* s) { return s->GetPixelsPerUnit(); });
}

}  // namespace engine
