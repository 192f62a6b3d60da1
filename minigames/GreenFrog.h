#pragma once
// The frog runner: drifts right with the camera, steers toward the held finger inside a band of
// the view and pushes the camera on beyond 80 % of the view width.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class GreenFrog : public engine::Component {
    SPROUT_OBJECT(GreenFrog, engine::Component)
public:
    float speed = 2;
    float addtiveSpeed = 2;
    bool working = false;
    engine::Vector2 border{0.1f, 0.3f};
    engine::Vector2 borderMax{0.1f, 0.8f};
    bool canOperation = true;
    engine::Ref<engine::Camera> m_camera;
    engine::Vector3 m_lastTargetPos;
    engine::Ref<engine::Transform> m_trans;
    bool m_addtiveMove = false;
    engine::Ref<engine::Transform> skelAnim;

    static constexpr float kCatchUp = 0.8f;
    void SetCamera(engine::Transform* cam);
    void SetMoveTarget(float x, float y);
    void SetFlip(const engine::Vector3&) {}

    static void Reflect(engine::TypeBuilder<GreenFrog>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool warnedNumbers_ = false;
};
