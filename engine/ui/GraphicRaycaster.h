#pragma once
// The pointer hit test of a canvas: every graphic that is a hit target, under the pointer,
// inside its masks and not behind a canvas group that lets pointers through.
#include "engine/input/Raycaster.h"
#include "engine/ui/CanvasContent.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Raycaster {
    SPROUT_OBJECT(GraphicRaycaster, Raycaster)
public:
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) override;
    Component* EventCamera() const override;
    float EventCameraDepth() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;
    static void Reflect(TypeBuilder<GraphicRaycaster>& t);

private:
    Canvas* GetCanvas() const;
    CanvasContent content_;
};

}  // namespace engine
