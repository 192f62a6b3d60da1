/*
 * Counts up the shot's age by frame time and turns a contact with an opposing FlyHealth into
 * damage. Both paths end in destroying the node, so each first checks that destruction is not
 * already pending.
 */
#include "minigames/FlyShot.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/FlyHealth.h"

void FlyShot::OnStart() { age_ = 0; }

void FlyShot::OnTick() {
    age_ += engine::Time::deltaTime();
    if (age_ >= kLifeTime && !GetNode()->IsDestroyPending()) engine::Object::Destroy(GetNode());
}

void FlyShot::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || GetNode()->IsDestroyPending()) return;  // spent on an earlier contact
    engine::Node* n = other->GetNode();
    FlyHealth* h = n && !n->IsDestroyPending() ? n->GetComponent<FlyHealth>() : nullptr;
    // Equal flags mean the same side: an enemy shot (true) ignores an enemy (true) and flies on.
    if (!h || h->isEnemy == isEnemyShot) return;  // no target, or one of its own side
    h->Damage(damage);
    engine::Object::Destroy(GetNode());
}

void FlyShot::Reflect(engine::TypeBuilder<FlyShot>& t) {
    t.Base<engine::Component>()
        .Field("damage", &FlyShot::damage, "hit points it takes")
        .Field("isEnemyShot", &FlyShot::isEnemyShot, "fired by an enemy");
}
