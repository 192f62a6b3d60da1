#pragma once
// A scrolling layer of the flight game: moves by (speed ⊙ direction) × frame time in its own
// axes, optionally carrying the camera, and optionally recycles its leftmost looping part to
// the right end once that part has left the view on the left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class FlyScrolling : public engine::Component {
    SPROUT_OBJECT(FlyScrolling, engine::Component)
public:
    engine::Ref<engine::Component> SCamera;
    engine::Ref<engine::Transform> LoopBgs;
    engine::Vector2 speed{2, 2};
    engine::Vector2 direction{-1, 0};
    bool isLinkedToCamera = false;
    bool isLooping = false;
    std::vector<engine::Ref<engine::Transform>> backgroundPart;

    // Tweens `speed` to `sped` over `time` seconds (at once for 0 or less).
    void SetSpeed(const engine::Vector2& sped, float time);
    engine::Camera* GetCamera();
    static void Reflect(engine::TypeBuilder<FlyScrolling>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void CollectParts();
    bool collected_ = false;
};
