/*
 * Moves the node a step per tick for as long as isStart stays set; nothing here ends the fall.
 */
#include "minigames/DropOut.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void DropOut::OnTick() {
    if (!isStart) return;
    const float len = dir.Magnitude();
    if (!(len > 0) || !std::isfinite(len)) return;  // no direction: it stays
    engine::Transform* t = GetNode()->GetTransform();
    // Dividing by len normalises dir: (0, -2, 0) at speed 10 over 0.02 s moves 0.2 down, not 0.4.
    t->SetLocalPosition(t->GetLocalPosition() + dir * (speed * engine::Time::deltaTime() / len));
}

void DropOut::Reflect(engine::TypeBuilder<DropOut>& t) {
    t.Base<engine::Component>()
        .Field("isStart", &DropOut::isStart, "falling")
        .Field("speed", &DropOut::speed, "units per second")
        .Field("dir", &DropOut::dir, "direction of the fall");
}
