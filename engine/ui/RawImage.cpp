/*
 * Draws the texture as one quad over the rectangle, falling back to the Graphic base's texture
 * when none is set.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Texture* RawImage::MainTexture() const {
    if (Texture* t = texture_.Get()) return t;
    return Graphic::MainTexture();
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    if (RectTransform* rt = GetRectTransform()) mesh.AddQuad(rt->GetRect(), uvRect, Color::White());
}

void RawImage::SetNativeSize() {
    Texture* t = texture_.Get();
    RectTransform* rt = GetRectTransform();
    if (!t || !rt) return;
    // Equal anchors make the size delta the whole size, so a 256-wide texture with uvRect.width
    // 0.5 becomes 128 wide.
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta({t->Width() * uvRect.width, t->Height() * uvRect.height});
}

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    t.Base<Graphic>()
        .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture, true)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
