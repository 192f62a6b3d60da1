#pragma once
// Routes touches to the drag-and-drop items that asked for touch input (Controller with
// isMultiTouchEnable on a touch platform), so several fingers can drag several items at once.
// A persistent service, created on first use.
//
// Every frame, for each touch in the engine's order and each registered item in registration
// order: the item's camera casts a 3D ray through the touch; the first node hit is the
// candidate (when it is another node, the item gets nothing from this touch); without a 3D hit,
// the 2D collider at the touch's world point is. On its own node: an ended touch clicks, a new
// one presses (and the finger takes the item when it holds none). Then the item the finger
// holds is dragged when the touch moved, and released when the touch ended.
//
// Items that share a camera see the same ray, so one cast per touch and camera serves them all
// until a handler has run (handlers may move or switch colliders; the next item casts again).
//
// Sound behaviour beyond the rules: a finger that is cancelled or vanishes without an end
// releases the item it holds at the last position seen, instead of leaving it dragging.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "interaction/Controller.h"

namespace engine {
class Camera;
}

class MultiTouchManager : public DDOLSingleton<MultiTouchManager> {
    SPROUT_OBJECT(MultiTouchManager, engine::Component)
public:
    MultiTouchManager();

    // Finger id -> the item it holds.
    std::vector<std::pair<int64_t, engine::Ref<Controller>>> ControllerDatas;
    // Items driven by touch, in registration order; made by the first AddController.
    std::optional<std::vector<engine::Ref<Controller>>> ControlList;

    void AddController(Controller* c);
    void RemoveController(Controller* c);

    // Android and iOS route touches through the manager; SetTouchPlatform overrides that (desktop
    // runs that play touch input, tests).
    static bool IsTouchPlatform();
    static void SetTouchPlatform(std::optional<bool> touch);

    static void Reflect(engine::TypeBuilder<MultiTouchManager>& t);

protected:
    void OnTick() override;

private:
    struct CastCache {
        engine::Camera* camera;
        engine::Node* hit;
    };
    engine::Node* Candidate(Controller* c, const engine::Vector2& position);
    Controller* Held(int64_t finger) const;
    void Forget(int64_t finger);
    void ReleaseLostFingers();

    std::vector<CastCache> cache_;
    bool cacheValid_ = false;
};
