#pragma once
// The shower's nozzle and its pool of drops: its node's position and forward direction launch
// the drops at m_speed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class WaterDrop;

class SprayWater : public engine::Component {
    SPROUT_OBJECT(SprayWater, engine::Component)
public:
    static constexpr int kPoolStep = 10;

    engine::Ref<engine::Transform> m_trans;
    std::vector<engine::Ref<WaterDrop>> m_pool;
    engine::Ref<engine::Transform> m_waterRoot;
    engine::Ref<WaterDrop> m_waterFather;
    float m_speed = 0;
    float m_G = 0;

    void Init(float speed, float G, WaterDrop* water);
    WaterDrop* Spray(engine::Camera* cam);
    void Release();
    static void Reflect(engine::TypeBuilder<SprayWater>& t);

protected:
    void OnCreate() override;

private:
    WaterDrop* MakeDrop();
};
