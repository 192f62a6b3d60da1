#pragma once
// The shark runner: drifts right with the camera, steers toward the held finger above a lower
// band limit, and pushes the camera on beyond `viewportXMax` of the view width, on until it
// falls below 90 % of that (the catch-up point has a hysteresis).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class BigShark : public engine::Component {
    SPROUT_OBJECT(BigShark, engine::Component)
public:
    float speed = 1.5f;
    float addtiveSpeed = 1.5f;
    bool working = false;
    engine::Vector2 border{0.1f, 0.3f};
    float viewportXMax = 0.6f;
    bool canOperation = true;
    bool m_cameraChasing = false;
    engine::Ref<engine::Camera> m_camera;
    engine::Vector3 m_lastTargetPos;
    engine::Ref<engine::Transform> m_trans;
    bool m_addtiveMove = false;

    void SetCamera(engine::Transform* cam);
    void SetMoveTarget(float x, float y);

    static void Reflect(engine::TypeBuilder<BigShark>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool warnedNumbers_ = false;
};
