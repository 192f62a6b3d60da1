#pragma once
// The prey of the shark game: wanders inside a band around its start, resting between moves,
// and flees to the right when its pursuer comes within 2 units (on until it is more than 4
// units away after a rest).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

class EatenFish : public engine::Component {
    SPROUT_OBJECT(EatenFish, engine::Component)
public:
    using Callback = engine::Delegate<>;

    float MinX = -5;
    float MaxX = 50;
    float MinY = -3;
    float MaxY = 5;
    float restTime = 0.5f;
    float timeRandomRange = 1;
    float moveY = 2;
    float moveX = 3;
    float speed = 0.5f;
    float escapeSpeed = 1.5f;
    engine::Vector3 m_orgScale;
    float m_saunterMinX = 0;
    float m_saunterMaxX = 0;
    engine::Ref<engine::Transform> m_trans;
    engine::Ref<engine::Transform> m_escapeFrom;
    engine::Vector3 m_currentTarget;
    bool m_escape = false;
    Callback OnSaunter;
    Callback OnStartEscape;

    static constexpr float kFleeNear = 2.f;
    static constexpr float kSafeFar = 4.f;
    static constexpr float kMinRest = 0.5f;

    void Init(engine::Transform* from, Callback onSaunter, Callback onStartEscape);
    void StartSaunter();
    void StartEscape();

    static void Reflect(engine::TypeBuilder<EatenFish>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void ChooseTarget();
    void Move();
    void Rest();
    engine::Tween move_, rest_;
    bool warnedSpeed_ = false;
    bool warnedBand_ = false;
};
