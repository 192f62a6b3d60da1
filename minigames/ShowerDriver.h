#pragma once
// The shower game's controller: while working and the pointer holds the shower head (a 3D ray
// from the pointer along +z hits its collider), the head follows the pointer (never above 85 %
// of the view), sprays a drop every 0.05 s and plays the looping water sound on channel 1.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Node;
class Transform;
}  // namespace engine

class SprayWater;
class WaterDrop;

class ShowerDriver : public engine::Component {
    SPROUT_OBJECT(ShowerDriver, engine::Component)
public:
    static constexpr float kSprayInterval = 0.05f;
    static constexpr float kTopOfView = 0.85f;

    bool ForDemoTest = false;
    float speed = 5;
    float G = 9.8f;
    engine::Ref<WaterDrop> water;
    engine::Ref<engine::Transform> shower;
    engine::Ref<SprayWater> sprayWaterPoint;
    engine::Ref<engine::Node> ojbRoot;
    std::string soundPack = "Hall/Sound/Com";
    std::string soundName = "water_plant_watering_loop";
    bool playing = false;
    engine::Ref<engine::Component> m_camera;
    bool working = false;
    float timer = 0;

    void StartShower(engine::Camera* cam, bool start);
    void Release();
    static void Reflect(engine::TypeBuilder<ShowerDriver>& t);

protected:
    void OnStart() override;
    void OnFixedTick() override;
    void OnDestroy() override;

private:
    void StopSound();
    bool released_ = false;
};
