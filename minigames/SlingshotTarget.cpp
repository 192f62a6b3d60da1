/*
 * Turns the strength of a physics contact into visible damage. The contact handler squares the
 * relative velocity and passes it to Hit, which swaps the picture or breaks the target for good.
 * Breaking sets broken_, so later contacts have no effect while the node waits for its delayed
 * removal.
 */
#include "minigames/SlingshotTarget.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

void SlingshotTarget::OnCollisionEnter2D(engine::Collision2D& collision) {
    const engine::Vector2 v = collision.relativeVelocity;
    // The square root is skipped because the thresholds are squared too: a velocity of (3, 4) is
    // compared as 25, not 5.
    Hit(v.x * v.x + v.y * v.y);
}

void SlingshotTarget::Hit(float s) {
    // A NaN or infinite strength is dropped here, as infinity would otherwise pass the last test
    // and break the target.
    if (broken_ || !std::isfinite(s)) return;
    engine::SpriteRenderer* r = spriteRenderer.Get();
    // Without an assigned renderer, the one on this node is used; with neither, hits still count
    // but show nothing.
    if (!r) r = GetNode()->GetComponent<engine::SpriteRenderer>();
    auto show = [r](engine::Sprite* sprite) {
        if (r && sprite) r->SetSprite(sprite);
    };
    // The bands need ascending thresholds. With 4, 9, 16 and 25, a strength of 12 shows sprite2
    // and 30 breaks the target.
    if (s > damageImpactSpeedSqr1 && s < damageImpactSpeedSqr2) show(sprite1.Get());
    else if (s > damageImpactSpeedSqr2 && s < damageImpactSpeedSqr3) show(sprite2.Get());
    else if (s > damageImpactSpeedSqr3 && s < damageImpactSpeedSqr4) show(sprite3.Get());
    else if (s > damageImpactSpeedSqr4) {
        broken_ = true;
        engine::Node* n = GetNode();
        if (r) r->SetEnabled(false);
        for (auto* c : n->GetComponents<engine::Collider2D>()) c->SetEnabled(false);
        if (auto* body = n->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        if (auto* p = n->GetComponentInChildren<engine::ParticleSystem>()) p->Play();
        // The delayed callback holds a Ref and tests it, since the node may be destroyed by other
        // code within the delay.
        engine::Ref<engine::Node> self(n);
        engine::Tweens::Delay(kBreakSeconds).OnComplete(engine::Delegate<>([self] {
            if (self && !self->IsDestroyPending()) engine::Object::Destroy(self.Get());
        }));
    }
}

void SlingshotTarget::Reflect(engine::TypeBuilder<SlingshotTarget>& t) {
    using S = SlingshotTarget;
    t.Base<engine::Component>()
        .Field("damageImpactSpeedSqr1", &S::damageImpactSpeedSqr1, "squared impact speed of the first damage picture")
        .Field("damageImpactSpeedSqr2", &S::damageImpactSpeedSqr2, "… of the second")
        .Field("damageImpactSpeedSqr3", &S::damageImpactSpeedSqr3, "… of the third")
        .Field("damageImpactSpeedSqr4", &S::damageImpactSpeedSqr4, "above it the target breaks")
        .Field("sprite1", &S::sprite1, "first damage picture")
        .Field("sprite2", &S::sprite2, "second damage picture")
        .Field("sprite3", &S::sprite3, "third damage picture")
        .Field("spriteRenderer", &S::spriteRenderer, "its picture")
        .Method("Hit", &S::Hit);
}

void Pig1::Reflect(engine::TypeBuilder<Pig1>& t) { t.Base<SlingshotTarget>(); }
void Wood1::Reflect(engine::TypeBuilder<Wood1>& t) { t.Base<SlingshotTarget>(); }
void Wood2::Reflect(engine::TypeBuilder<Wood2>& t) { t.Base<SlingshotTarget>(); }
