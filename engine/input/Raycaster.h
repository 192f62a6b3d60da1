#pragma once
// A pointer hit test that the event system asks every frame: UI canvases (graphics) and, with
// the physics layer, colliders. Raycasters take part while they are enabled and active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class PointerEventData;

class Raycaster : public Component {
    SPROUT_OBJECT(Raycaster, Component)
public:
    // Appends hits under the pointer; sorting across raycasters is the event system's job.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) = 0;
    // The camera whose view this raycaster tests (a Camera component), or nullptr for overlays.
    virtual Component* EventCamera() const = 0;
    // Depth of that camera: hits through deeper cameras (drawn later) come first.
    virtual float EventCameraDepth() const { return 0; }
    // Between raycasters without cameras: higher first (overlay canvases by sorting order).
    virtual int SortOrderPriority() const { return 0; }
    virtual int RenderOrderPriority() const { return 0; }

    // Every enabled raycaster, in the order they were enabled.
    static const std::vector<Raycaster*>& All();

    static void Reflect(TypeBuilder<Raycaster>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
