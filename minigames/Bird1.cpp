/*
 * Runs the bird as a chain of flags and deadlines that OnTick checks. initBird sets isReady, a
 * press sets clickedOn, and the release sets launched_ and starts the band and puff timers. The
 * first contact ends the following and the puffs and arms the burst, which in turn arms the
 * removal. While the bird is held, the tick places it at the pointer; later it compares speeds to
 * find the moment to drop the spring. A negative bandsUntil_, nextPuff_, burstAt_ or removeAt_
 * means that the step is not armed.
 */
#include "minigames/Bird1.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/MinigameCamera.h"
#include "presentation/CameraControl.h"

namespace {

// Gives a default vector for a missing band, so callers need no null test of their own.
engine::Vector3 BirdAnchor(const engine::Ref<engine::LineRenderer>& band) {
    return band ? band->GetNode()->GetTransform()->GetPosition() : engine::Vector3();
}

void BirdBandPoints(engine::LineRenderer* band, const engine::Vector3& first, const engine::Vector3& second) {
    if (!band) return;
    // Points 0 and 1 are both written below, so the line needs at least two; a longer line keeps
    // its other points.
    if (band->GetPositionCount() < 2) band->SetPositionCount(2);
    band->SetPosition(0, first);
    band->SetPosition(1, second);
}

engine::Value BirdRayValue(const engine::Ray& r) {
    return engine::Value(engine::ValueMap{{"origin", engine::Value(r.origin)}, {"direction", engine::Value(r.direction)}});
}

// A spring counts as gone once its destruction is pending, even while the reference still reaches
// it.
bool BirdSpringAlive(const engine::Ref<engine::SpringJoint2D>& s) { return s && !s->IsDestroyPending(); }

}  // namespace

engine::Camera* Bird1::GetCamera() { return MinigameCamera::Resolve(MainCamera); }

void Bird1::initBird() {
    engine::Node* n = GetNode();
    // The animator goes once the bird is seated; from here on the pull and the physics move the
    // node.
    if (auto* anim = n->GetComponent<engine::Animator>()) engine::Object::Destroy(anim);
    isReady = true;
    engine::SpringJoint2D* s = n->GetComponent<engine::SpringJoint2D>();
    spring = s;
    engine::Rigidbody2D* centre = s ? s->GetConnectedBody() : nullptr;
    catapult = centre ? centre->GetNode()->GetTransform() : nullptr;
    if (!s || !centre)
        engine::Log::Error("Bird1: " + n->GetName() + " has no spring joint to a slingshot; it cannot be pulled");
    SetUpBands();
    // PullPoint uses this origin as the centre when catapult is null.
    rayToMouse = engine::Ray{catapult ? catapult->GetPosition() : engine::Vector3(), engine::Vector3(0, 0, 1)};
    leftCatapultToProjectile = engine::Ray{BirdAnchor(catapultLineLeft), engine::Vector3(0, 0, 1)};
    // A NaN would make the comparison in PullPoint false and lift the limit, and -4 would square
    // to 16 but place the bird on the far side of the centre. With 0 the bird is held at the
    // centre, apart from the ground clamps.
    if (!std::isfinite(maxStretch) || maxStretch < 0) {
        engine::Log::Error("Bird1: maxStretch must be 0 or more, not " + std::to_string(maxStretch));
        maxStretch = 0;
    }
    // Squared here so that PullPoint can compare without a root. Changing maxStretch afterwards
    // does not update this value.
    maxStretchSqr = maxStretch * maxStretch;
    if (auto* c = n->GetComponent<engine::CircleCollider2D>()) circleRadius = c->GetRadius();
}

void Bird1::SetUpBands() {
    const struct {
        engine::LineRenderer* band;
        // Order 3 puts the left band in front of the right one at 1 and leaves 2 free for
        // something between them.
        int order;
    } bands[] = {{catapultLineLeft.Get(), 3}, {catapultLineRight.Get(), 1}};
    for (const auto& b : bands) {
        if (!b.band) continue;
        if (b.band->GetPositionCount() < 2) b.band->SetPositionCount(2);
        // Point 0 stays at the band's own anchor; UpdateBands moves only point 1.
        b.band->SetPosition(0, b.band->GetNode()->GetTransform()->GetPosition());
        b.band->SetSortingLayerName("Foreground");
        b.band->sortingOrder = b.order;
    }
}

// Limits the pull to a circle around the centre and applies the ground clamps last, so they may
// change the distance again. With the centre at (0, 0), maxStretch 4 and p at (6, -8), the length
// is 10 and the direction (0.6, -0.8). That gives (2.4, -3.2), which the floor raises to (2.4,
// -2.57).
engine::Vector2 Bird1::PullPoint(engine::Vector2 p) {
    const engine::Vector3 c = catapult ? catapult->GetPosition() : rayToMouse.origin;
    engine::Vector2 d(p.x - c.x, p.y - c.y);
    const float sqr = d.x * d.x + d.y * d.y;
    // maxStretchSqr is not negative after initBird, so len is above zero in this branch.
    if (sqr > maxStretchSqr) {
        // Along the ray from the centre towards the pointer, at maxStretch.
        const float len = std::sqrt(sqr);
        rayToMouse.origin = c;
        rayToMouse.direction = engine::Vector3(d.x / len, d.y / len, 0);
        const engine::Vector3 q = rayToMouse.GetPoint(maxStretch);
        p = {q.x, q.y};
    }
    // These are world coordinates, not offsets from the centre. In the strip around x = 0 a point
    // below -1 jumps up to -0.5, so (0, -1.5) becomes (0, -0.5) while (0, -0.9) stays as it is.
    if (p.x > -0.8f && p.x < 0.5f && p.y < -1) p.y = -0.5f;
    else if (p.y < -2.57f) p.y = -2.57f;
    return p;
}

void Bird1::OnMouseDown(const engine::ColliderPointer& p) {
    // Stored before the test below, so the first held tick has a position to start from.
    lastScreen_ = p.screenPosition;
    // Once thrown, the bird is not caught back.
    if (!isReady || launched_) return;
    // Switched off while held, so the spring does not pull against the position set in OnTick.
    if (BirdSpringAlive(spring)) spring->SetEnabled(false);
    clickedOn = true;
    CameraControl::SceneScale = false;
}

void Bird1::OnMouseUpAsButton(const engine::ColliderPointer&) {
    // isReady divides the input: before seating a tap starts the jump, afterwards the press and
    // release handlers take over.
    if (isReady) return;
    if (auto* anim = GetNode()->GetComponent<engine::Animator>()) anim->SetBool("isJump", true);
}

void Bird1::OnMouseUp(const engine::ColliderPointer&) {
    // A release without an earlier grab must not launch the bird.
    if (!isReady || !clickedOn) return;
    // Dynamic first: the spring takes hold of a body that can move.
    if (auto* body = GetNode()->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (BirdSpringAlive(spring)) spring->SetEnabled(true);
    clickedOn = false;
    launched_ = true;
    const double now = engine::Time::time();
    bandsUntil_ = now + kBandSeconds;
    nextBand_ = now + kBandBeat;
    nextPuff_ = now + kPuffBeat;
    CameraControl::SceneScale = true;
    isFollow = true;
}

void Bird1::OnDestroy() {
    // Gone while held: panning comes back.
    if (clickedOn) CameraControl::SceneScale = true;
}

void Bird1::OnTick() {
    if (!isReady) return;
    engine::Node* n = GetNode();
    engine::Transform* t = n->GetTransform();
    const double now = engine::Time::time();
    if (clickedOn) {
        // The last known position serves for ticks in which HeldPointer reports no pointer.
        engine::Vector2 screen = lastScreen_;
        if (MinigameCamera::HeldPointer(screen)) lastScreen_ = screen;
        if (engine::Camera* cam = GetCamera()) {
            const engine::Vector3 w = MinigameCamera::ScreenToWorldAt(cam, screen, t->GetPosition());
            const engine::Vector2 p = PullPoint({w.x, w.y});
            // Only x and y follow the pointer; z stays, so the bird keeps its depth.
            t->SetPosition({p.x, p.y, t->GetPosition().z});
        }
    }
    engine::Rigidbody2D* body = n->GetComponent<engine::Rigidbody2D>();
    if (body) {
        const engine::Vector2 v = body->GetVelocity();
        // Squared speeds are enough to compare. A previous velocity of (6, 8) gives 100 and a
        // current one of (6, 7.5) gives 92.25, so the spring goes and (6, 8) is restored.
        if (BirdSpringAlive(spring) && body->GetBodyType() == engine::RigidbodyType2D::Dynamic &&
            prevVelocity.x * prevVelocity.x + prevVelocity.y * prevVelocity.y > v.x * v.x + v.y * v.y) {
            // The spring has begun to hold the bird back: let it fly at its top speed.
            engine::Object::Destroy(spring.Get());
            spring = nullptr;
            body->SetVelocity(prevVelocity);
        }
        // Frozen while the bird is held, so being carried does not feed the comparison above.
        if (!clickedOn) prevVelocity = body->GetVelocity();
    }
    // Runs before the beat below, so in a tick that has both, the straightened bands win.
    if (BirdSpringAlive(spring)) UpdateBands();
    // At most one beat runs per tick, and nextBand_ advances from its own value, so late ticks do
    // not shift the rhythm. The tolerance matters: ten steps of the float 0.1 add up to slightly
    // more than 1, and without it the tenth beat would be lost.
    if (bandsUntil_ >= 0 && now + 1e-6 >= nextBand_) {
        StraightenBands();
        nextBand_ += kBandBeat;
        if (nextBand_ > bandsUntil_ + 1e-6) bandsUntil_ = -1;
    }
    if (nextPuff_ >= 0 && now + 1e-6 >= nextPuff_) {
        Puff();
        nextPuff_ += kPuffBeat;
    }
    if (isFollow) {
        if (engine::Camera* cam = GetCamera()) {
            engine::Transform* ct = cam->GetNode()->GetTransform();
            const engine::Vector3 b = t->GetPosition();
            // The camera takes x and y from the bird and keeps its own z, its distance from the
            // scene.
            ct->SetPosition({b.x, b.y, ct->GetPosition().z});
        }
    }
    if (burstAt_ >= 0 && now + 1e-6 >= burstAt_) Burst();
    if (removeAt_ >= 0 && now + 1e-6 >= removeAt_) Remove();
}

// Stretches both bands to a point just behind the bird, on the line from the left anchor through
// its centre. With the anchor at (0, 0), the bird at (3, -4) and a radius of 0.5, the length is 5
// and the end lies at 5.5, which is (3.3, -4.4).
void Bird1::UpdateBands() {
    const engine::Vector3 b = GetNode()->GetTransform()->GetPosition();
    const engine::Vector3 left = BirdAnchor(catapultLineLeft);
    engine::Vector3 d = b - left;
    d.z = 0;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    leftCatapultToProjectile.origin = left;
    // With the bird on the anchor there is no direction to compute, so the last one stays and
    // nothing is divided by zero.
    if (len > 1e-6f) leftCatapultToProjectile.direction = d * (1.0f / len);
    const engine::Vector3 end = leftCatapultToProjectile.GetPoint(len + circleRadius);
    for (engine::LineRenderer* band : {catapultLineLeft.Get(), catapultLineRight.Get()}) {
        if (!band) continue;
        if (band->GetPositionCount() < 2) band->SetPositionCount(2);
        band->SetPosition(1, end);
    }
    const engine::Vector3 right = BirdAnchor(catapultLineRight);
    const float toRight = std::sqrt((b.x - right.x) * (b.x - right.x) + (b.y - right.y) * (b.y - right.y));
    // The bands thin out as they stretch: a distance of 1 gives 0.4, cut to 0.3; 3 gives 0.2; 4
    // gives 0.1, raised to 0.15.
    const float width = std::clamp(0.5f - toRight / 10, 0.15f, 0.3f);
    for (engine::LineRenderer* band : {catapultLineLeft.Get(), catapultLineRight.Get()})
        if (band) band->startWidth = band->endWidth = width;
}

// Lays both bands on the segment between the anchors, each still starting at its own anchor.
void Bird1::StraightenBands() {
    const engine::Vector3 left = BirdAnchor(catapultLineLeft), right = BirdAnchor(catapultLineRight);
    BirdBandPoints(catapultLineLeft.Get(), left, right);
    BirdBandPoints(catapultLineRight.Get(), right, left);
}

void Bird1::Puff() {
    engine::Node* tmpl = (smokeIndex % 2 == 0 ? smoke1 : smoke2).Get();
    // Advances before the null test, so a missing template only skips its own turn and the other
    // one still puffs.
    smokeIndex = (smokeIndex + 1) % 2;
    if (!tmpl) return;
    // Beside the bird, so the trail goes with the level.
    engine::Node* puff = tmpl->Instantiate(GetNode()->GetTransform()->GetParent());
    puff->GetTransform()->SetPosition(GetNode()->GetTransform()->GetPosition());
    if (!puff->GetActiveSelf()) puff->SetActive(true);
}

void Bird1::OnCollisionEnter2D(engine::Collision2D&) {
    // Later contacts would otherwise push the burst further into the future.
    if (hit_) return;
    hit_ = true;
    isFollow = false;
    nextPuff_ = -1;
    burstAt_ = engine::Time::time() + kBurstAfter;
}

void Bird1::Burst() {
    // Disarmed first, so the burst runs once.
    burstAt_ = -1;
    engine::Node* n = GetNode();
    for (auto* r : n->GetComponents<engine::SpriteRenderer>()) r->SetEnabled(false);
    if (auto* c = n->GetComponent<engine::CircleCollider2D>()) c->SetEnabled(false);
    // The node outlives the burst for a moment so that these particles can still play.
    if (auto* p = n->GetComponentInChildren<engine::ParticleSystem>()) p->Play();
    removeAt_ = engine::Time::time() + kRemoveAfterBurst;
}

void Bird1::Remove() {
    removeAt_ = -1;
    if (!GetNode()->IsDestroyPending()) engine::Object::Destroy(GetNode());
}

engine::Value Bird1::GetRayToMouse() const { return BirdRayValue(rayToMouse); }
engine::Value Bird1::GetLeftCatapultToProjectile() const { return BirdRayValue(leftCatapultToProjectile); }

void Bird1::Reflect(engine::TypeBuilder<Bird1>& t) {
    using B = Bird1;
    t.Base<engine::Component>()
        .Field("smoke1", &B::smoke1, "first trail puff template")
        .Field("smoke2", &B::smoke2, "second trail puff template (used in turn with the first)")
        .Field("MainCamera", &B::MainCamera, "camera for the pointer and for following")
        .Field("maxStretch", &B::maxStretch, "longest pull from the slingshot, world units")
        .Field("catapultLineLeft", &B::catapultLineLeft, "left band; its node is the left anchor")
        .Field("catapultLineRight", &B::catapultLineRight, "right band; its node is the right anchor")
        .Field("spring", &B::spring, "the spring to the slingshot", false)
        .Field("catapult", &B::catapult, "the slingshot centre (the spring's connected body)", false)
        .Property("rayToMouse", &B::GetRayToMouse)
        .Property("leftCatapultToProjectile", &B::GetLeftCatapultToProjectile)
        .Field("maxStretchSqr", &B::maxStretchSqr, "maxStretch squared", false)
        .Field("circleRadius", &B::circleRadius, "radius of the bird's circle collider", false)
        .Field("clickedOn", &B::clickedOn, "being pulled", false)
        .Field("prevVelocity", &B::prevVelocity, "velocity in the previous frame", false)
        .Field("isReady", &B::isReady, "sitting on the slingshot")
        .Field("isFollow", &B::isFollow, "the camera follows the bird", false)
        .Field("smokeIndex", &B::smokeIndex, "which puff comes next", false)
        .Property("HasHit", &B::HasHit)
        .Property("IsLaunched", &B::IsLaunched)
        .Method("initBird", &B::initBird)
        .Method("PullPoint", &B::PullPoint)
        .Method("GetCamera", &B::GetCamera);
}
