#pragma once
// Zoom and pan of the node's camera by gestures. A long press (the pointer held 0.5 s within
// 10 px) zooms one step at once and every 0.03 s until lifted, bouncing between sizes 5 and 12;
// a drag pans the camera by the world distance the finger moved, clamped to x in [-10, 40] and
// y in [-6, 6], while the shared flag SceneScale is set. The gesture recognition is this
// component's own; OnLongPress/OnLongPressEnd/OnDragStart/OnDragMove are its entry points.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraControl : public engine::Component {
    SPROUT_OBJECT(CameraControl, engine::Component)
public:
    engine::Ref<engine::Camera> CurrentCamera;
    bool isScale = true;  // zooming in
    engine::Vector3 startDragPosition;
    static inline bool SceneScale = true;

    static constexpr float kLongPressSeconds = 0.5f, kMoveSlop = 10, kStepSeconds = 0.03f;

    engine::Vector3 GetWorldPos(engine::Vector2 screenPos);
    void ScaleCamera();

    void OnLongPress();
    void OnLongPressEnd();
    void OnDragStart(engine::Vector2 screenPos);
    void OnDragMove(engine::Vector2 screenPos);

    static void Reflect(engine::TypeBuilder<CameraControl>& t);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTick() override;

private:
    engine::Camera* Cam();
    enum class Gesture { None, Pending, LongPress, Drag };
    Gesture gesture_ = Gesture::None;
    engine::Vector2 pressAt_;
    float held_ = 0, stepTimer_ = 0;
};
