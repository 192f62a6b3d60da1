/*
 * Draws into a texture on the CPU and keeps those pixels in step with what cameras draw on the
 * device. While deviceNewer_ is set, the device has the latest picture: partial drawing first
 * fetches it through SyncFromDevice, and full overwrites just drop the flag. Changed pixels are
 * then marked dirty for the next upload.
 */
#include "engine/render/RenderTexture.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RuntimeResources.h"

namespace engine {

void RenderTexture::SyncFromDevice() {
    if (!deviceNewer_) return;
    if (readBack_) readBack_(*this, readBackContext_);
    deviceNewer_ = false;
}

void RenderTexture::Clear(const Color& c) {
    deviceNewer_ = false;  // everything is overwritten
    SoftRaster::Fill(image_, {0, 0, Width(), Height()}, c);
    MarkAllDirty();
}

void RenderTexture::ClearRect(const PixelRect& r, const Color& c) {
    // Pixels outside the rectangle survive, so they must be the latest ones before a part is
    // changed.
    SyncFromDevice();
    MarkDirty(SoftRaster::Fill(image_, r, c));
}

void RenderTexture::DrawTexture(const Rect& dst, const Texture* texture, const Rect& uv, const Color& tint,
                                const BlendState& blend) {
    SyncFromDevice();
    if (texture == this) return;  // reading and writing the same pixels
    bool bilinear = !texture || texture->filterMode != FilterMode::Point;
    MarkDirty(SoftRaster::DrawRect(image_, {0, 0, Width(), Height()}, texture, dst, uv, tint, blend, bilinear));
}

void RenderTexture::DrawTriangles(std::span<const RasterVertex> vertices, std::span<const int> indices,
                                  const Texture* texture, const BlendState& blend) {
    SyncFromDevice();
    if (texture == this) return;
    bool bilinear = !texture || texture->filterMode != FilterMode::Point;
    MarkDirty(SoftRaster::DrawTriangles(image_, {0, 0, Width(), Height()}, texture, vertices, indices, blend, bilinear));
}

void RenderTexture::CopyFrom(const Texture& source) {
    // Has to come before the flag is dropped: copying a texture onto itself would otherwise lose
    // what a camera drew.
    if (&source == this) return;
    deviceNewer_ = false;
    // The source may be a camera's target too, with its newest pixels still on the device. The
    // cast is needed because fetching them updates the source's CPU copy.
    if (auto* rt = dynamic_cast<const RenderTexture*>(&source)) const_cast<RenderTexture*>(rt)->SyncFromDevice();
    if (source.Width() == Width() && source.Height() == Height()) image_ = source.Pixels();
    else SoftRaster::CopyScaled(image_, source.Pixels());
    MarkAllDirty();
}

// From scripts, CopyFrom ignores a null source, and DrawTexture takes the whole texture with alpha
// blending.
void RenderTexture::Reflect(TypeBuilder<RenderTexture>& t) {
    t.Base<Texture>()
        .Method("Clear", &RenderTexture::Clear)
        .Method("CopyFrom", [](RenderTexture* rt, Texture* src) { if (src) rt->CopyFrom(*src); })
        .Method("DrawTexture", [](RenderTexture* rt, Rect dst, Texture* tex, Color tint) { rt->DrawTexture(dst, tex, {0, 0, 1, 1}, tint); })
        .StaticMethod("New", [](int w, int h) { return RuntimeResources::Keep(std::make_shared<RenderTexture>(w, h)); });
}

}  // namespace engine
