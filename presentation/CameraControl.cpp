/*
 * Turns raw pointer input into one of two gestures and applies them to a cached camera. OnTick is
 * a small state machine: a press becomes Pending, then either a drag or a long press, and
 * releasing the pointer returns it to None. The public gesture methods do the zooming and panning
 * and also set the state, so code that calls them directly shares gesture_ with OnTick. Dragging
 * depends on OnDragStart having recorded the world point that OnDragMove measures from.
 */
#include "presentation/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"

// Looks the camera up on the node only while the reference is empty, so a camera assigned
// beforehand wins. The result can be null, and the callers here check for that.
engine::Camera* CameraControl::Cam() {
    if (!CurrentCamera.Get() && GetNode())
        CurrentCamera = engine::Ref<engine::Camera>(GetNode()->GetComponent<engine::Camera>());
    return CurrentCamera.Get();
}

void CameraControl::OnCreate() { Cam(); }

// Prefers the main camera and falls back to the cached one. The depth handed to ScreenToWorldPoint
// is the z distance between this node and that camera, and without a camera the result is a
// default vector.
engine::Vector3 CameraControl::GetWorldPos(engine::Vector2 screenPos) {
    engine::Camera* main = engine::Camera::Main();
    if (!main) main = Cam();
    if (!main) return {};
    float depth = std::fabs(GetNode()->GetTransform()->GetPosition().z - main->GetNode()->GetTransform()->GetPosition().z);
    return main->ScreenToWorldPoint(engine::Vector3(screenPos.x, screenPos.y, depth));
}

void CameraControl::ScaleCamera() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    // The size is pinned to the limit in the same call that flips the direction. From 5.05 while
    // zooming in, a step gives 4.95, which becomes 5, and the next call grows it to 5.1.
    if (isScale) {
        cam->orthographicSize -= 0.1f;
        if (cam->orthographicSize < 5) {
            cam->orthographicSize = 5;
            isScale = false;
        }
    } else {
        cam->orthographicSize += 0.1f;
        if (cam->orthographicSize > 12) {
            cam->orthographicSize = 12;
            isScale = true;
        }
    }
}

void CameraControl::OnLongPress() {
    gesture_ = Gesture::LongPress;
    // The first zoom step happens right here, so the repeat timer starts from zero.
    stepTimer_ = 0;
    ScaleCamera();
}

void CameraControl::OnLongPressEnd() { gesture_ = Gesture::None; }

void CameraControl::OnDragStart(engine::Vector2 screenPos) {
    gesture_ = Gesture::Drag;
    startDragPosition = GetWorldPos(screenPos);
}

void CameraControl::OnDragMove(engine::Vector2 screenPos) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    // The start point stays fixed through the drag because moving the camera brings it back under
    // the finger. If the drag began at world x 3 and the finger is now over x 5, the offset is -2
    // and the camera moves 2 to the left.
    engine::Vector3 offset = startDragPosition - GetWorldPos(screenPos);
    engine::Transform* t = cam->GetNode()->GetTransform();
    engine::Vector3 p = t->GetPosition() + offset;
    p.x = std::clamp(p.x, -10.f, 40.f);
    p.y = std::clamp(p.y, -6.f, 6.f);
    if (SceneScale) t->SetPosition(p);
}

// A pointer still held when the component is enabled again does nothing, since only a fresh press
// leaves None.
void CameraControl::OnDisable() { gesture_ = Gesture::None; }

void CameraControl::OnTick() {
    bool held = engine::Input::GetMouseButton(0);
    engine::Vector3 m = engine::Input::MousePosition();
    engine::Vector2 at(m.x, m.y);
    if (engine::Input::GetMouseButtonDown(0)) {
        gesture_ = Gesture::Pending;
        pressAt_ = at;
        held_ = 0;
        return;
    }
    if (!held) {
        gesture_ = Gesture::None;
        return;
    }
    // Unscaled time keeps the long press and its zoom steps working while game time is slowed or
    // paused.
    float dt = engine::Time::unscaledDeltaTime();
    switch (gesture_) {
    case Gesture::Pending:
        held_ += dt;
        // Movement is tested before the hold time, so a frame that meets both conditions becomes a
        // drag. The drag starts at the press position, not the current one, so the distance
        // covered inside the slop is not lost.
        if ((at - pressAt_).Magnitude() > kMoveSlop) {
            OnDragStart(pressAt_);
            OnDragMove(at);
        } else if (held_ >= kLongPressSeconds) {
            OnLongPress();
        }
        break;
    case Gesture::LongPress:
        stepTimer_ += dt;
        // Several steps can fall into one slow frame, and the remainder carries over: 0.07 s gives
        // two steps and leaves 0.01 s.
        while (stepTimer_ >= kStepSeconds && gesture_ == Gesture::LongPress) {
            stepTimer_ -= kStepSeconds;
            ScaleCamera();
        }
        break;
    case Gesture::Drag: OnDragMove(at); break;
    case Gesture::None: break;
    }
}

void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& t) {
    t.Base<engine::Component>()
        .Field("CurrentCamera", &CameraControl::CurrentCamera, "The camera on the node")
        .Field("isScale", &CameraControl::isScale, "True while zooming in")
        .Field("startDragPosition", &CameraControl::startDragPosition, "World point under the finger at the drag start")
        .StaticProperty("SceneScale", [] { return SceneScale; }, [](bool v) { SceneScale = v; })
        .Method("GetWorldPos", &CameraControl::GetWorldPos)
        .Method("ScaleCamera", &CameraControl::ScaleCamera)
        .Method("OnLongPress", &CameraControl::OnLongPress)
        .Method("OnLongPressEnd", &CameraControl::OnLongPressEnd)
        .Method("OnDragStart", &CameraControl::OnDragStart)
        .Method("OnDragMove", &CameraControl::OnDragMove);
}
