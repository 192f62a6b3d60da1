#pragma once
// Removes check points that the finger swipes across; calls back when none is left. The list
// given stays intact: the swipe consumes a copy of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CheckPoints : public engine::Component {
    SPROUT_OBJECT(CheckPoints, engine::Component)
public:
    using Callback = engine::Delegate<>;

    std::vector<engine::Ref<engine::Transform>> points;
    float CheckRange = 1;
    std::vector<engine::Ref<engine::Transform>> m_checkPoints;
    bool m_ifCheck = false;
    engine::Ref<engine::Component> m_cam;
    Callback m_ua;
    engine::Vector2 m_lastPos;
    float currTime = 0;
    float clearTime = 0.1f;

    void SetCamera(engine::Transform* cam);
    void StartCheckList(Callback ua, const std::vector<engine::Ref<engine::Transform>>* p);
    void StartCheck(Callback ua, engine::Transform* p);

    static void Reflect(engine::TypeBuilder<CheckPoints>& t);

protected:
    void OnTick() override;

private:
    void Consume(const engine::Vector2& p);
};
