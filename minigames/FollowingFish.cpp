/*
 * Each tick puts the node back at a fixed distance from its leader, pulling it in when too far and
 * pushing it out when too near.
 */
#include "minigames/FollowingFish.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void FollowingFish::OnTick() {
    if (!Font) return;
    engine::Transform* t = GetNode()->GetTransform();
    const engine::Vector3 lead = Font->GetPosition();
    const engine::Vector3 d = t->GetPosition() - lead;
    // On the leader itself there is no direction: it stays there.
    if (!(d.Magnitude() > 0)) return;
    // With the leader at (0, 0), the node at (3, 4) and a distance of 10, it lands on (6, 8).
    t->SetPosition(lead + d.Normalized() * DisFromFont);
}

void FollowingFish::Reflect(engine::TypeBuilder<FollowingFish>& t) {
    t.Base<engine::Component>()
        .Field("Font", &FollowingFish::Font, "the leader")
        .Field("DisFromFont", &FollowingFish::DisFromFont, "distance kept from the leader");
}
