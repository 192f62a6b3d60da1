#pragma once
// A repeating ground under the camera: the tiles of `loop` take the slots of the road around
// the camera's x, so there is always a tile under it and one beside it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class RoadCreator : public engine::Component {
    SPROUT_OBJECT(RoadCreator, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> loop;
    float length = 0;
    float startPos = 0;
    float y = 0;
    float xMax = 0;
    float xMin = 0;
    bool working = true;
    engine::Ref<engine::Transform> m_cam;
    int n = 0;
    int nn = 0;

    void SetCamera(engine::Transform* cam) { m_cam = cam; }
    void CamPos(float pos);
    int GetCurrntN() const { return n; }
    int GetCurrentIndex() const { return nn; }

    static void Reflect(engine::TypeBuilder<RoadCreator>& t);

protected:
    void OnTick() override;

private:
    void Place(int index, int slot);
    bool warned_ = false;
};
