/*
 * Builds sprites whose rectangle, borders, pivot and scale are made valid once, in the
 * constructor, so that the queries after it can divide by the scale and index the texture without
 * checking again. Create also hands the sprite to RuntimeResources, which owns it until a destroy
 * request releases it.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RuntimeResources.h"

namespace engine {

Sprite::Sprite(Texture* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border)
    : texture_(texture), rect_(rect), normPivot_(pivot), ppu_(pixelsPerUnit), border_(border) {
    float tw = texture ? static_cast<float>(texture->Width()) : 0.f;
    float th = texture ? static_cast<float>(texture->Height()) : 0.f;
    // The rectangle stays inside the texture; borders inside the rectangle.
    auto fin = [](float v) { return std::isfinite(v) ? v : 0.f; };
    // The corner is clamped before the size because the size is limited to what remains: on a
    // texture 100 wide, x 80 with width 50 ends up 20 wide. Without a texture everything collapses
    // to zero.
    rect_.x = std::clamp(fin(rect_.x), 0.f, tw);
    rect_.y = std::clamp(fin(rect_.y), 0.f, th);
    rect_.width = std::clamp(fin(rect_.width), 0.f, tw - rect_.x);
    rect_.height = std::clamp(fin(rect_.height), 0.f, th - rect_.y);
    // Written as a negated comparison so that NaN also falls back to 100.
    if (!(ppu_ > 0) || !std::isfinite(ppu_)) ppu_ = 100;
    // Each border is limited on its own, so left and right together may still exceed the width;
    // EmitSpriteGeometry shrinks them when drawing.
    border_ = {std::clamp(fin(border.x), 0.f, rect_.width), std::clamp(fin(border.y), 0.f, rect_.height),
               std::clamp(fin(border.z), 0.f, rect_.width), std::clamp(fin(border.w), 0.f, rect_.height)};
    normPivot_ = {fin(pivot.x), fin(pivot.y)};
    pivot_ = {normPivot_.x * rect_.width, normPivot_.y * rect_.height};
}

std::shared_ptr<Sprite> Sprite::Create(Texture* texture, const Rect& rect, const Vector2& pivot, float ppu, const Vector4& border) {
    return RuntimeResources::Keep(std::make_shared<Sprite>(texture, rect, pivot, ppu, border));
}

Rect Sprite::UvRect() const {
    Texture* t = texture_.Get();
    // Avoids dividing by zero; a missing or empty texture maps to the full 0..1 range.
    if (!t || t->Width() == 0 || t->Height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

float Sprite::AlphaAt(float nx, float ny) const {
    Texture* t = texture_.Get();
    if (!t) return 1;
    // The far edges are excluded, so neighbouring sprites on a sheet do not both claim the shared
    // edge. A sprite without a texture has already counted as opaque everywhere.
    if (nx < 0 || ny < 0 || nx >= 1 || ny >= 1) return 0;
    int x = static_cast<int>(rect_.x + nx * rect_.width);
    int y = static_cast<int>(rect_.y + ny * rect_.height);
    return t->GetPixel(x, y).a;
}

// This may drop the last owner, so nothing may touch the sprite after the call.
void Sprite::OnDestroyRequested() { RuntimeResources::Release(this); }

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
    t.Base<Object>()
        .Property("texture", &Sprite::GetTexture)
        .Property("rect", [](Sprite* s) { return s->GetRect(); })
        .Property("pivot", &Sprite::GetPivot)
        .Property("pixelsPerUnit", &Sprite::GetPixelsPerUnit)
        .Property("border", [](Sprite* s) { return s->GetBorder(); })
        .StaticMethod("Create", [](Texture* tex, Rect rect, Vector2 pivot, float ppu, Vector4 border) {
            return Create(tex, rect, pivot, ppu > 0 ? ppu : 100, border);
        }, Optional{3});
}

}  // namespace engine
