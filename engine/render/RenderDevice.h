#pragma once
// What the renderer needs from a graphics backend: targets, clears, batches of textured
// triangles, texture uploads by dirty rectangle, and reading pixels back.
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual bool IsOffscreen() const = 0;
    virtual int Width() const = 0;   // the screen target
    virtual int Height() const = 0;
    // Follows a new screen size (the off-screen target is remade, cleared).
    virtual void Resize(int width, int height) = 0;

    // nullptr: the screen.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual void SetClip(const PixelRect* clip) = 0;
    virtual void Clear(const PixelRect& rect, const Color& color) = 0;
    // Triangles of one texture and blend state; indices refer to `vertices`.
    virtual void DrawTriangles(Texture* texture, const BlendState& blend, bool bilinear, const DrawVertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    // Brings the device's copy of a texture up to date (only its dirty rectangle). Returns the
    // number of pixels uploaded.
    virtual int64_t Upload(Texture& texture) = 0;
    // Reads the current target.
    virtual bool ReadPixels(Bitmap& out) = 0;
    virtual void Present() = 0;
    // Finishes the drawing queued so far (devices that queue draws); the frame ends with it.
    virtual void Flush() {}
};

}  // namespace engine
