#pragma once
// The render device of our own software rasteriser. Draw calls are checked and queued on the
// calling thread; the queue is drawn when the target changes, pixels are read, the frame ends
// or is presented: the worker pool first splits the queued calls into primitives, then the
// target's rows are split into bands that the pool draws in parallel, each band running
// through the whole queue in order. Render textures are drawn
// into directly (their CPU pixels are the device's copy), textures are read where they are.
//
// Headless runs use it, and windows whose SDL renderer is the software one: the frame then
// goes to the window through a presenter (a streaming texture, once per frame).
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/soft/SoftPresenter.h"
#include "engine/render/soft/SoftRasterizer.h"
#include "engine/render/soft/SoftWorkerPool.h"

namespace engine {

class SoftRenderDevice : public RenderDevice {
public:
    // `threads` counts the calling thread; 0: SoftWorkerPool::DefaultThreadCount().
    SoftRenderDevice(int width, int height, int threads = 0, std::unique_ptr<SoftPresenter> presenter = nullptr);
    ~SoftRenderDevice() override;

    // The device keeps the last frame's pixels (there is no back buffer to lose).
    bool IsOffscreen() const override { return true; }
    int Width() const override { return screen_.Width(); }
    int Height() const override { return screen_.Height(); }
    void Resize(int width, int height) override;
    void SetTarget(RenderTexture* target) override;
    void SetClip(const PixelRect* clip) override;
    void Clear(const PixelRect& rect, const Color& color) override;
    void DrawTriangles(Texture* texture, const BlendState& blend, bool bilinear, const DrawVertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    int64_t Upload(Texture& texture) override;
    bool ReadPixels(Bitmap& out) override;
    void Present() override;
    void Flush() override;

    int ThreadCount() const { return pool_.ThreadCount(); }
    void SetThreadCount(int threads);
    bool HasPresenter() const { return presenter_ != nullptr; }

private:
    Bitmap* TargetImage();
    PixelRect TargetRect();
    static void PrepareTask(void* self, int call, int worker);
    static void DrawBandTask(void* self, int band, int worker);
    // Indices a queued call holds at most; a longer draw is queued as several calls, so the
    // primitives of a big batch are prepared by several workers.
    static constexpr int kCallIndices = 6 * 128;
    // Bytes of target rows a band should hold at most.
    static constexpr int kBandBytes = 128 * 1024;

    Bitmap screen_;
    RenderTexture* target_ = nullptr;
    bool clipped_ = false;
    PixelRect clip_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::vector<soft::SoftPrim>> prims_;  // per queued call, kept for their capacity
    std::vector<soft::SoftCall> calls_;
    std::vector<soft::SoftImage> callTextures_;
    std::vector<soft::SoftScratch> scratch_;
    soft::SoftImage flushTarget_;
    int bandHeight_ = 0;
    soft::SoftWorkerPool pool_;
    std::unique_ptr<SoftPresenter> presenter_;
};

}  // namespace engine
