#pragma once
// The lane race: moves carsRoot to the right at `speed`, keeps the player's place (m_rank,
// 1 = first) and places the next rival ahead to be overtaken when the script asks (ChaseOne).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class RaceCar;
class RaceMyCar;

class DriveManager : public engine::Component {
    SPROUT_OBJECT(DriveManager, engine::Component)
public:
    using Callback = engine::Delegate<>;
    using ItemCallback = engine::Delegate<std::string>;

    engine::Ref<engine::Transform> carsRoot;
    std::vector<engine::Ref<RaceCar>> raceCars;
    engine::Ref<RaceMyCar> myCar;
    std::vector<float> track2y;
    float speed = 0;
    float otherSpeed = 0;
    bool working = true;
    engine::Ref<engine::Component> m_Cam;
    int32_t m_rank = 0;

    engine::Camera* GetCamera();
    void Init(Callback onChase, Callback onCrash, ItemCallback onGetItem);
    void SetCamera(engine::Transform* cam);
    void RandomSort();
    void ChangeRank(int change) { m_rank += change; }
    void ChaseOne();
    static void Reflect(engine::TypeBuilder<DriveManager>& t);

protected:
    void OnTick() override;
};
