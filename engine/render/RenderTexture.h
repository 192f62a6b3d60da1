#pragma once
// A texture that can be drawn into: by a camera (its target texture) or immediately on the
// CPU (clear, textured rectangles, triangles, copies) in pixel coordinates with the origin at
// the top left. CPU drawing marks only the touched rectangle dirty, so the upload after a
// brush stroke costs in proportion to the stroke, not to the texture.
#include <span>

#include "engine/render/BlendState.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
    SPROUT_OBJECT(RenderTexture, Texture)
public:
    RenderTexture() = default;
    RenderTexture(int width, int height) : Texture(width, height) {}

    void Clear(const Color& c);
    void ClearRect(const PixelRect& r, const Color& c);
    // A texture's region `uv` (texture coordinates; x, y, width, height) drawn into the pixel
    // rectangle `dst`, tinted, with the given blending.
    void DrawTexture(const Rect& dst, const Texture* texture, const Rect& uv = {0, 0, 1, 1},
                     const Color& tint = Color::White(), const BlendState& blend = BlendState::Alpha());
    void DrawTriangles(std::span<const RasterVertex> vertices, std::span<const int> indices, const Texture* texture,
                       const BlendState& blend = BlendState::Alpha());
    // The whole of `source` scaled onto the whole of this texture (no blending).
    void CopyFrom(const Texture& source);

    // Cameras that render into this texture draw on the render device; the CPU copy is then
    // read back before the next CPU drawing or pixel read.
    bool DeviceIsNewer() const { return deviceNewer_; }
    void SetDeviceIsNewer(bool v) { deviceNewer_ = v; }
    // Set by the render device: brings the CPU pixels up to date.
    using ReadBackFn = void (*)(RenderTexture& self, void* context);
    void SetReadBack(ReadBackFn fn, void* context) {
        readBack_ = fn;
        readBackContext_ = context;
    }
    void SyncFromDevice();

    static void Reflect(TypeBuilder<RenderTexture>& t);

private:
    bool deviceNewer_ = false;
    ReadBackFn readBack_ = nullptr;
    void* readBackContext_ = nullptr;
};

}  // namespace engine
