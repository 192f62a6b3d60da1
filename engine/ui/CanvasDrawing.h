#pragma once
// Draws canvases for the render system: camera and world canvases with the cameras that see
// them (sorted among sprites by their canvas's sorting layer and order), overlay canvases over
// everything in sorting order. Each graphic is tinted by its colour and canvas groups and
// clipped by the rectangle masks above it.
#include "engine/render/RenderHook.h"
#include "engine/ui/CanvasContent.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;

class CanvasDrawing : public RenderHook {
public:
    void CollectCamera(const Camera& camera, const RenderView& view, DrawList& list) override;
    void CollectOverlay(const RenderView& screen, DrawList& list) override;

private:
    void Emit(const Canvas& canvas, const RenderView& view, DrawList& list, bool overlay);
    CanvasContent content_;
    UiMesh mesh_;
};

}  // namespace engine
