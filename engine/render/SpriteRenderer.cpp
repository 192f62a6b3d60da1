/*
 * Turns a sprite into quads in the draw list. Collect projects the object's position for the sort
 * depth, opens a draw item, has EmitSpriteGeometry add the quads to it and closes it again; that
 * order matters because the quads go to the list's current item. Geometry is laid out in local
 * units around the pivot, then flipped, moved to world space and projected. Simple drawing takes
 * its size from the sprite, other modes from size_.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite* s) {
    sprite_ = Ref<Sprite>(s);
    // In simple mode size_ follows the sprite, so a later switch to sliced starts at its natural
    // size. In the other modes a size already set survives a change of sprite.
    if (s && drawMode == SpriteDrawMode::Simple) size_ = s->Size();
}

Rect SpriteRenderer::LocalBounds() const {
    Sprite* s = sprite_.Get();
    if (!s) return {};
    Vector2 size = drawMode == SpriteDrawMode::Simple ? s->Size() : size_;
    Vector2 pivot = s->GetNormalizedPivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void EmitSpriteGeometry(const Sprite& s, const Matrix4x4& toWorld, const RenderView& view, DrawList& list,
                        const Color& color, bool sliced, Vector2 size, bool flipX, bool flipY) {
    Rect uv = s.UvRect();
    Vector2 pivot = s.GetNormalizedPivot();
    // Column edges (local x) and texture u's; rows likewise. Simple drawing has one cell.
    float xs[4], us[4], ys[4], vs[4];
    int n;
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    if (sliced && s.HasBorder()) {
        float ppu = s.GetPixelsPerUnit();
        Vector4 b = s.GetBorder();  // left, bottom, right, top (pixels)
        // Borders are stored in pixels while edges are laid out in world units: 16 pixels at 100
        // pixels per unit are 0.16 units.
        float l = b.x / ppu, r = b.z / ppu, bo = b.y / ppu, t = b.w / ppu;
        // Borders shrink together when the size is smaller than both of them.
        float sx = (l + r) > size.x && l + r > 0 ? size.x / (l + r) : 1.f;
        // With bottom and top borders of 1 each and a height of 1, the scale is 0.5: both become
        // 0.5, the middle row has no height and is skipped below. The test for a positive sum
        // avoids dividing by zero.
        float sy = (bo + t) > size.y && bo + t > 0 ? size.y / (bo + t) : 1.f;
        l *= sx; r *= sx; bo *= sy; t *= sy;
        // Texture coordinate per source pixel, or 0 for an empty rectangle.
        float tw = s.GetRect().width > 0 ? uv.width / s.GetRect().width : 0.f;
        float th = s.GetRect().height > 0 ? uv.height / s.GetRect().height : 0.f;
        xs[0] = x0; xs[1] = x0 + l; xs[2] = x0 + size.x - r; xs[3] = x0 + size.x;
        ys[0] = y0; ys[1] = y0 + bo; ys[2] = y0 + size.y - t; ys[3] = y0 + size.y;
        // Texture edges use the unshrunk borders, so a squeezed border still shows its whole part
        // of the texture.
        us[0] = uv.x; us[1] = uv.x + b.x * tw; us[2] = uv.x + uv.width - b.z * tw; us[3] = uv.x + uv.width;
        vs[0] = uv.y; vs[1] = uv.y + b.y * th; vs[2] = uv.y + uv.height - b.w * th; vs[3] = uv.y + uv.height;
        n = 4;
    } else {
        // Also reached by a sliced sprite without borders, which is then one quad stretched to the
        // size.
        xs[0] = x0; xs[1] = x0 + size.x;
        ys[0] = y0; ys[1] = y0 + size.y;
        us[0] = uv.x; us[1] = uv.x + uv.width;
        vs[0] = uv.y; vs[1] = uv.y + uv.height;
        n = 2;
    }
    Matrix4x4 m = toWorld;
    if (flipX || flipY) {
        Matrix4x4 f;
        f.At(0, 0) = flipX ? -1.f : 1.f;
        f.At(1, 1) = flipY ? -1.f : 1.f;
        // The flip acts on local points before toWorld, so it mirrors around the pivot: a sprite
        // from -0.5 to 1.5 comes to lie from -1.5 to 0.5.
        m = toWorld * f;
    }
    // Room for the 4 by 4 corners of nine cells. Rows are n apart, so simple drawing uses the
    // first four entries.
    DrawVertex grid[16];
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vector3 t;
            // All corners are projected before a quad is added, so a failure here leaves no
            // partial sprite in the list.
            if (!view.ToTarget(m.MultiplyPoint3x4({xs[i], ys[j], 0}), t)) return;
            DrawVertex& v = grid[j * n + i];
            v.x = t.x;
            v.y = t.y;
            v.u = us[i];
            // Sprite coordinates start at the bottom left, draw vertices at the top left.
            v.v = 1 - vs[j];
            SetVertexColor(v, color);
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // Drops cells without area, such as those of a zero border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Corners go around the cell: lower left, lower right, upper right, upper left in
            // local space.
            list.AddQuad(grid[j * n + i], grid[j * n + i + 1], grid[(j + 1) * n + i + 1], grid[(j + 1) * n + i]);
        }
}

void SpriteRenderer::Collect(const RenderView& view, DrawList& list) {
    Sprite* s = sprite_.Get();
    if (!s) return;
    Transform* tr = GetTransform();
    Matrix4x4 toWorld = tr->LocalToWorld();
    Vector3 center;
    // Leaving before BeginItem means no item is left open when the position cannot be projected.
    if (!view.ToTarget(tr->GetPosition(), center)) return;
    DrawItem& item = BeginItem(list, s->GetTexture(), center.z);
    item.mask = maskInteraction;
    bool sliced = drawMode != SpriteDrawMode::Simple;
    EmitSpriteGeometry(*s, toWorld, view, list, color * MaterialColor(), sliced, sliced ? size_ : s->Size(), flipX, flipY);
    list.End(item);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    // The setters for drawMode and maskInteraction ignore numbers outside 0 to 2, so a bad value
    // from content keeps the current mode.
    t.Base<Renderer>()
        .Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite, true)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Property("drawMode", [](SpriteRenderer* r) { return static_cast<int>(r->drawMode); },
                  [](SpriteRenderer* r, int m) { if (m >= 0 && m <= 2) r->drawMode = static_cast<SpriteDrawMode>(m); }, true)
        .Property("size", &SpriteRenderer::GetSize, &SpriteRenderer::SetSize, true)
        .Property("maskInteraction", [](SpriteRenderer* r) { return static_cast<int>(r->maskInteraction); },
                  [](SpriteRenderer* r, int m) { if (m >= 0 && m <= 2) r->maskInteraction = static_cast<MaskInteraction>(m); }, true)
        .Property("bounds", &SpriteRenderer::LocalBounds);
}

}  // namespace engine
