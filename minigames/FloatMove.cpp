/*
 * Moves the node along a sine around the local position it had in OnStart, and starts a breath
 * pulse each time breathTime reaches breathInterval. OnTick advances the phase, places the node
 * and calls Turn near the two ends; Turn mirrors the sprite and the skeletal animation together.
 * StartRun and StopRun only switch isRun, which OnTick reads.
 */
#include "minigames/FloatMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "script/DoTw.h"

using engine::Vector3;

void FloatMove::OnStart() {
    current = start;
    originalPos = GetNode()->GetTransform()->GetLocalPosition();
    if (flip) {
        // The sprite is optional: Turn skips it when null, while a missing skeleton clears flip
        // for good.
        m_Sprite = GetNode()->GetComponent<engine::SpriteRenderer>();
        // The turn needs the skeletal animation of the node; without one it is switched off.
        m_skeletonAnim = GetNode()->GetComponent(std::string_view("SkeletonAnimation"));
        if (!m_skeletonAnim) flip = false;
    }
}

void FloatMove::Turn() {
    // fliping is both the direction handed to the skeleton and the latch that OnTick tests before
    // the next turn.
    fliping = !fliping;
    if (m_Sprite) m_Sprite->flipX = !m_Sprite->flipX;
    if (engine::Component* skel = m_skeletonAnim.Get()) {
        if (const engine::TypeInfo* info = skel->GetTypeInfo()) {
            // The method is looked up by name through reflection, so this class needs no header of
            // the skeleton component; if it isn't found, only the sprite turns.
            if (const engine::MethodGroup* g = info->FindMethod("SetFlipAndRestart")) {
                const engine::Value args[] = {engine::Value(fliping), engine::Value(animName)};
                engine::InvokeMethod(*g, skel, args);
            }
        }
    }
}

void FloatMove::OnTick() {
    const float dt = engine::Time::deltaTime();
    current = std::min(current + dt * speed, 360.0f);
    // Both clocks advance before the isRun test. After a stop the bob therefore resumes at the
    // phase it would have reached meanwhile, not where it halted, and an overdue breath starts on
    // the first running tick.
    breathTime += dt;
    if (!isRun) return;
    engine::Transform* t = GetNode()->GetTransform();
    if (needFloat) {
        const float offset = std::sin(current) * amplitude;
        Vector3 axis = moveDir == MoveDir::x ? Vector3::Right() : moveDir == MoveDir::z ? Vector3::Forward() : Vector3::Up();
        // Placed from originalPos rather than from the last position, so rounding does not add up;
        // other changes to the local position are overwritten while needFloat is set.
        t->SetLocalPosition(originalPos + axis * offset);
        if (flip) {
            // With amplitude 0.2 the turn comes above 0.19 and the turn back below -0.19. The
            // fliping test limits it to one turn per end, though several ticks may fall inside the
            // margin.
            if (offset > amplitude - 0.01f && !fliping)
                Turn();
            else if (offset < 0.01f - amplitude && fliping)
                Turn();
        }
    }
    if (needBreath && breathTime >= breathInterval) {
        breathTime = 0;
        DoTw::DoBreath(t, 1, 1.2f);
    }
}

void FloatMove::Reflect(engine::TypeBuilder<FloatMove>& t) {
    using F = FloatMove;
    t.Base<engine::Component>()
        .Field("start", &F::start, "start phase")
        .Field("speed", &F::speed, "phase per second")
        .Field("amplitude", &F::amplitude, "offset amplitude in local units")
        .Field("flip", &F::flip, "turn the picture round at the ends")
        .Field("moveDir", &F::moveDir, "axis: y 0, x 1, z 2")
        .Field("current", &F::current, "current phase", false)
        .Field("originalPos", &F::originalPos, "local position when it first ran", false)
        .Field("fliping", &F::fliping, "the picture is turned", false)
        .Field("needBreath", &F::needBreath, "pulse like breathing")
        .Field("needFloat", &F::needFloat, "bob")
        .Field("breathTime", &F::breathTime, "", false)
        .Field("breathInterval", &F::breathInterval, "seconds between breaths")
        .Field("isRun", &F::isRun, "the effect runs")
        .Field("animName", &F::animName, "", false)
        .Method("StartRun", &F::StartRun)
        .Method("StopRun", &F::StopRun);
}
