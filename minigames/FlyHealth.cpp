/*
 * Subtracts hits from hp and destroys the node when none is left; a node already waiting for
 * destruction takes no more.
 */
#include "minigames/FlyHealth.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

void FlyHealth::Damage(int damageCount) {
    engine::Node* n = GetNode();
    if (n->IsDestroyPending()) return;  // already down this frame
    hp -= damageCount;
    // A hit of 3 on hp 1 leaves -2, hence <= 0.
    if (hp <= 0) engine::Object::Destroy(n);
}

void FlyHealth::Reflect(engine::TypeBuilder<FlyHealth>& t) {
    t.Base<engine::Component>()
        .Field("hp", &FlyHealth::hp, "hit points")
        .Field("isEnemy", &FlyHealth::isEnemy, "an enemy (player shots hurt it), else the flyer")
        .Method("Damage", &FlyHealth::Damage);
}
