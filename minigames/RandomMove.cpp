/*
 * Carries a node along a direction while a separate vertical bob is added on top. OnStart switches
 * the movement on and fixes the bob step, so later changes to y or upSpeed do not alter that step.
 */
#include "minigames/RandomMove.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void RandomMove::OnStart() {
    isMove = true;
    tmp = y * upSpeed;
}

void RandomMove::OnTick() {
    if (!isMove) return;
    engine::Transform* t = GetNode()->GetTransform();
    // Normalizing makes speed the true rate whatever the length of dir; a zero dir leaves just the
    // bob.
    engine::Vector3 d = dir.Magnitude() > 0 ? dir.Normalized() : engine::Vector3::Zero();
    t->SetLocalPosition(t->GetLocalPosition() + d * (speed * engine::Time::deltaTime()) + engine::Vector3(0, tmp, 0));
    dis += tmp;
    // The step turns round once the offset has passed a limit. With y 1 and upSpeed 0.25 it climbs
    // to 1.25, then sinks to -0.25. A negative y mirrors the test.
    if (y > 0 ? (dis < 0 || dis > y) : (dis > 0 || dis < y)) tmp = -tmp;
}

void RandomMove::Reflect(engine::TypeBuilder<RandomMove>& t) {
    using R = RandomMove;
    t.Base<engine::Component>()
        .Field("speed", &R::speed, "units per second along dir")
        .Field("dir", &R::dir, "direction of travel")
        .Field("isMove", &R::isMove, "", false)
        .Field("y", &R::y, "bob height")
        .Field("upSpeed", &R::upSpeed, "bob step per frame as a fraction of y")
        .Field("tmp", &R::tmp, "current bob step", false)
        .Field("dis", &R::dis, "current bob offset", false);
}
