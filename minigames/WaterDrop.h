#pragma once
// One drop of the shower: flies in an arc (unscaled time), grows while it flies, splashes off a
// collider tagged "TakeShower" and shrinks away; then it is free for reuse.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}  // namespace engine

class WaterDrop : public engine::Component, public engine::TriggerHandler {
    SPROUT_OBJECT(WaterDrop, engine::Component)
public:
    bool m_ready = true;
    bool m_working = false;
    bool m_afterTrigger = false;
    engine::Vector3 m_V;
    float m_G = 0;
    engine::Ref<engine::Component> m_camera;
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Transform> m_trans;

    void Launch(const engine::Vector3& velocity, float g, engine::Camera* cam);
    void End();
    static void Reflect(engine::TypeBuilder<WaterDrop>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnTriggerEnter(engine::Collider* other) override;
};
