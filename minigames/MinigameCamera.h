#pragma once
// The camera rule and pointer helpers the mini-game movers share: own camera, else the run
// environment's scene camera, else the main camera (the one found is kept in the field).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Component;
class Node;
}  // namespace engine

class MinigameCamera {
public:
    static engine::Camera* Resolve(engine::Ref<engine::Component>& field);
    // The pointer (mouse, else the first touch) in screen pixels; false when none is held.
    static bool HeldPointer(engine::Vector2& screen);
    // The screen point at the depth of world point `at` in front of `cam`.
    static engine::Vector3 ScreenToWorldAt(engine::Camera* cam, const engine::Vector2& screen, const engine::Vector3& at);
    // The pointer in the space of `node`: screen pixels (at `at`'s z) on an overlay canvas, where
    // world space is screen pixels, else through `cam`.
    static engine::Vector3 PointerFor(const engine::Node* node, engine::Camera* cam, const engine::Vector2& screen,
                                      const engine::Vector3& at);
    static bool OnOverlay(const engine::Node* node);
};
