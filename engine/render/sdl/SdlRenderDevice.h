#pragma once
// The SDL2 renderer backend: on a window (its GPU renderer), or on an off-screen surface with
// SDL's software renderer when asked for (RenderDeviceOptions); headless runs otherwise draw
// with our own rasteriser (render/soft).
#include <set>

#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // A renderer on a window (nullptr when SDL cannot make one).
    static std::unique_ptr<SdlRenderDevice> ForWindow(SDL_Window* window);
    // A device on a window's renderer, which it takes over.
    static std::unique_ptr<SdlRenderDevice> ForRenderer(SDL_Renderer* renderer);
    // A software renderer drawing into a width x height surface.
    static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height);
    ~SdlRenderDevice() override;

    bool IsOffscreen() const override { return surface_ != nullptr; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Resize(int width, int height) override;
    void SetTarget(RenderTexture* target) override;
    void SetClip(const PixelRect* clip) override;
    void Clear(const PixelRect& rect, const Color& color) override;
    void DrawTriangles(Texture* texture, const BlendState& blend, bool bilinear, const DrawVertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    int64_t Upload(Texture& texture) override;
    bool ReadPixels(Bitmap& out) override;
    void Present() override;

    // Bookkeeping of the device's texture copies (they outlive the device safely).
    struct GpuCopy;
    void Forget(GpuCopy* copy) { copies_.erase(copy); }

private:
    SdlRenderDevice() = default;
    SDL_Texture* Prepare(Texture& texture);
    static void ReadBack(RenderTexture& rt, void* self);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    RenderTexture* target_ = nullptr;
    std::set<GpuCopy*> copies_;
};

}  // namespace engine
