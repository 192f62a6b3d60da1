/*
 * Aims the node at its target on each tick, shifting the look point by a tiny fixed length.
 */
#include "minigames/SnakeHead.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void SnakeHead::OnTick() {
    engine::Transform* tar = target.Get();
    if (!tar) return;
    const float m = EndLookDir.Magnitude();
    // EndLookDir gives only the direction: (-1, 0, 0) and (-5, 0, 0) both shift the point by -0.01
    // in x. A zero vector gives no shift and avoids dividing by zero.
    const engine::Vector3 nudge = m > 0 ? EndLookDir * (0.01f / m) : engine::Vector3::Zero();
    GetNode()->GetTransform()->LookAt(tar->GetPosition() + nudge);
}

void SnakeHead::Reflect(engine::TypeBuilder<SnakeHead>& t) {
    t.Base<engine::Component>()
        .Field("target", &SnakeHead::target, "what the head looks at")
        .Field("EndLookDir", &SnakeHead::EndLookDir, "nudge of the look point");
}
