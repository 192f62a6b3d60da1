/*
 * Turns the held pointer into a position usable by a given node. HeldPointer supplies the pixels
 * and Resolve the camera; PointerFor then chooses between raw pixels and a projection through the
 * camera at the depth of a reference point.
 */
#include "minigames/MinigameCamera.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

// Null when the component found is not a Camera, so callers must test the result.
engine::Camera* MinigameCamera::Resolve(engine::Ref<engine::Component>& field) {
    return dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(field));
}

bool MinigameCamera::HeldPointer(engine::Vector2& screen) {
    if (engine::Input::GetMouseButton(0)) {
        engine::Vector3 m = engine::Input::MousePosition();
        screen = {m.x, m.y};
        return true;
    }
    if (engine::Input::TouchCount() > 0) {
        screen = engine::Input::GetTouch(0).position;
        return true;
    }
    return false;
}

engine::Vector3 MinigameCamera::ScreenToWorldAt(engine::Camera* cam, const engine::Vector2& screen, const engine::Vector3& at) {
    if (!cam) return at;
    const engine::Vector3 camPos = cam->GetNode()->GetTransform()->GetPosition();
    // Depth along the view axis, not straight-line distance: for a camera at z -10 looking along
    // +z and a point at z 5 it is 15, whatever the point's x and y.
    const float depth = std::fabs(engine::Vector3::Dot(at - camPos, cam->GetNode()->GetTransform()->Forward()));
    return cam->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, depth));
}

bool MinigameCamera::OnOverlay(const engine::Node* node) {
    const engine::Canvas* canvas = node ? node->GetComponentInParent<engine::Canvas>() : nullptr;
    return canvas && canvas->DrawsAsOverlay();
}

engine::Vector3 MinigameCamera::PointerFor(const engine::Node* node, engine::Camera* cam, const engine::Vector2& screen,
                                           const engine::Vector3& at) {
    if (OnOverlay(node)) return engine::Vector3(screen.x, screen.y, at.z);
    return ScreenToWorldAt(cam, screen, at);
}
