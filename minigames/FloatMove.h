#pragma once
// Bobs its node along one local axis (and optionally turns the picture round at the ends) and
// pulses it like breathing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

enum class MoveDir : int { y = 0, x = 1, z = 2 };

class FloatMove : public engine::Component {
    SPROUT_OBJECT(FloatMove, engine::Component)
public:
    float start = 0;
    float speed = 1.8f;
    float amplitude = 0.2f;
    bool flip = false;
    MoveDir moveDir = MoveDir::y;
    float current = 0;
    engine::Vector3 originalPos;
    engine::Ref<engine::SpriteRenderer> m_Sprite;
    bool fliping = false;
    engine::Ref<engine::Component> m_skeletonAnim;
    bool needBreath = false;
    bool needFloat = true;
    float breathTime = 0;
    float breathInterval = 0.5f;
    bool isRun = true;
    std::string animName;

    void StartRun() { isRun = true; }
    void StopRun() { isRun = false; }
    static void Reflect(engine::TypeBuilder<FloatMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void Turn();
};
