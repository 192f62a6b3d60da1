#pragma once
// A side-scrolling runner that steers toward the held finger inside a band of the view, collects
// items through contact triggers and ends its run at a given camera position.
#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class FreeRunning : public engine::Component {
    SPROUT_OBJECT(FreeRunning, engine::Component)
public:
    using Callback = engine::Delegate<>;

    float speed = 2;
    float addtiveSpeed = 2;
    bool working = false;
    engine::Vector2 border{0.1f, 0.3f};
    engine::Vector2 borderMax{0.1f, 0.8f};
    float SpeedUpPosx = 0.8f;
    bool canOperation = true;
    engine::Ref<engine::Camera> m_camera;
    engine::Vector3 m_lastTargetPos;
    engine::Ref<engine::Transform> m_trans;
    bool m_addtiveMove = false;
    float CameraEndPosX = 140;
    Callback EndCallBack;

    void SetCamera(engine::Transform* cam);
    void SetMoveTarget(float x, float y);
    void SetBorderAndStart(engine::Transform* cameraTrans, const engine::Vector2& minBorder, const engine::Vector2& maxBorder,
                           float endX, float speedParam, float addtiveSpeedParam, float speedUpParam, Callback endCallBack);
    void AddItemEvent(engine::Transform* itemParent, ActionEx callBack);

    static void Reflect(engine::TypeBuilder<FreeRunning>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool warnedNumbers_ = false;
};
