#pragma once
// Shoots its node from an origin to a target with a wind-up, an overshoot and a spring back;
// calls back once when it settles on the target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Transform;
}

enum class ElasticState : int { step1 = 0, step2 = 1, step3 = 2, step4 = 3 };

class ElasticMove : public engine::Component {
    SPROUT_OBJECT(ElasticMove, engine::Component)
public:
    using Callback = engine::Delegate<>;

    bool test = false;
    engine::Ref<engine::Transform> testT;
    engine::Ref<engine::Transform> testO;
    engine::Vector3 m_T;
    engine::Vector3 m_O;
    float OrgV = 10;
    float VMax = 15;
    float A = 50;
    float OrgA = 0;
    Callback m_ua;
    bool m_work = false;
    engine::Vector3 m_dir;
    engine::Vector3 m_currentV;
    float m_distance = 0;
    ElasticState m_state = ElasticState::step1;

    void GoGoGo(const engine::Vector3& origin, const engine::Vector3& target, Callback ua);
    static void Reflect(engine::TypeBuilder<ElasticMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};
