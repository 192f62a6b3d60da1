#pragma once
// Lets a higher layer (UI canvases) add geometry to what a camera draws, and to the screen
// overlay drawn after every camera.
namespace engine {

class Camera;
class DrawList;
struct RenderView;

class RenderHook {
public:
    virtual ~RenderHook() = default;
    virtual void CollectCamera(const Camera& camera, const RenderView& view, DrawList& list) {}
    virtual void CollectOverlay(const RenderView& screen, DrawList& list) {}
};

}  // namespace engine
