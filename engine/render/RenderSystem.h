#pragma once
// Draws the frame in the Render phase: every enabled camera in depth order (into its target
// texture or the screen), then the screen overlay (UI overlay canvases, immediate drawings),
// then presents. Screenshots read the screen target.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaskSet.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderDeviceOptions.h"
#include "engine/render/RenderView.h"
#include "engine/render/SoftRaster.h"

namespace engine {

class Camera;
class RenderHook;
class Platform;

class RenderSystem : public FrameSystem {
public:
    // A device for the platform: on its window, or off-screen at the screen size when headless
    // (RenderDeviceOptions.h says which device when).
    explicit RenderSystem(Platform& platform, const RenderDeviceOptions& options = {});
    // A given device (tests).
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;
    static RenderSystem* Current();

    void Install(World& world);
    void Uninstall(World& world);
    void RunPhase(FramePhase phase) override;

    // Draws everything now; presents when asked (the Render phase does both).
    void RenderFrame(bool present = true);
    RenderDevice* Device() const { return device_.get(); }

    // The screen as last drawn (drawn again now when a window's back buffer is gone).
    bool ReadScreen(Bitmap& out);
    // Writes the screen to a PNG file; false (with an error line) when it cannot.
    bool Screenshot(const std::string& path);

    void AddHook(RenderHook* hook);
    void RemoveHook(RenderHook* hook);

    // Pixels uploaded in the last frame (benchmarks).
    int64_t UploadedPixels() const { return uploaded_; }

private:
    void RenderCamera(Camera& camera);
    void RenderOverlay();
    void Submit(DrawList& list, const RenderView& view, const PixelRect& viewport);
    void DrawMasked(const DrawItem& item, const DrawList& list, const RenderView& view, const PixelRect& viewport);

    std::unique_ptr<RenderDevice> device_;
    std::vector<RenderHook*> hooks_;
    DrawList list_;
    MaskSet masks_;
    std::vector<DrawVertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<DrawVertex> maskedVertices_;
    std::vector<std::unique_ptr<Texture>> scratch_;
    size_t scratchUsed_ = 0;
    std::vector<Camera*> cameras_;
    int64_t uploaded_ = 0;
    bool drewFrame_ = false;
};

}  // namespace engine
