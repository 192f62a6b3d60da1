/*
 * Pulls 2D bodies with the pointer through a spring joint on a helper node. Each tick with the
 * pointer held moves the helper to the pointer's world position and then either attaches the
 * spring to a body or carries a "tack" directly. A tick without the pointer held releases whatever
 * was held, so the pick state lasts for one press.
 */
#include "interaction/Drag.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

void Drag::OnStart() {
    if (!dragger) {
        engine::Node* d = engine::Node::Create("dragger");
        auto* body = d->AddComponent<engine::Rigidbody2D>();
        // Kinematic, so the dragger stays where the pointer puts it and the spring moves only the
        // other body.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* joint = d->AddComponent<engine::SpringJoint2D>();
        // The spring stays off until a body is picked in OnTick.
        joint->SetEnabled(false);
        dragger = engine::Ref<engine::Node>(d);
    }
    if (engine::Node* d = dragger.Get()) springJoint = engine::Ref<engine::SpringJoint2D>(d->GetComponent<engine::SpringJoint2D>());
}

void Drag::OnTick() {
    // Button 1 is the secondary mouse button. Release runs on each tick that is not held, so it
    // must be harmless when nothing is picked.
    const bool held = forTouchScreen ? engine::Input::TouchCount() > 0 : engine::Input::GetMouseButton(1);
    if (!held) {
        Release();
        return;
    }
    engine::Camera* cam = GetNode()->GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main();
    engine::Node* d = dragger.Get();
    if (!cam || !d) return;
    const engine::Vector2 screen =
        forTouchScreen ? engine::Input::GetTouch(0).position : engine::Vector2(engine::Input::MousePosition());
    const engine::Vector3 p = cam->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
    d->GetTransform()->SetPosition(engine::Vector3(p.x, p.y, -1));
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(engine::Vector2(p.x, p.y), layerMask);
    // Keeps the first node met during this press. If the press starts over empty space the Ref
    // stays null and later ticks try again.
    if (!hitObject) hitObject = engine::Ref<engine::Node>(hit ? hit->GetNode() : nullptr);
    // Once a body is attached, moving the dragger above is enough; the spring does the rest.
    if (dragging) return;
    engine::Rigidbody2D* body = hit ? hit->GetAttachedRigidbody() : nullptr;
    const bool pickable = hit && (hit->GetNode()->GetTag() == "tack" || hit->GetNode()->GetTag() == "candy");
    if (!movingTransform && pickable && body) {
        if (engine::SpringJoint2D* joint = springJoint.Get()) {
            // The pointer is expressed in both local spaces so that the body is gripped where it
            // was touched, not at its centre. With no rotation and unit scale, a pointer at (3, 2)
            // on a body at (2, 2) gives the connected anchor (1, 0), while the dragger's own
            // anchor is (0, 0).
            const engine::Vector3 local = d->GetTransform()->InverseTransformPoint(engine::Vector3(p.x, p.y, 0));
            const engine::Vector3 other = hit->GetTransform()->InverseTransformPoint(engine::Vector3(p.x, p.y, 0));
            // Switched off first, or the joint could replace the connected anchor set below.
            joint->autoConfigureConnectedAnchor = false;
            joint->SetAnchor(engine::Vector2(local.x, local.y));
            joint->SetConnectedAnchor(engine::Vector2(other.x, other.y));
            joint->SetConnectedBody(body);
            joint->SetEnabled(true);
        }
        connectedRB = engine::Ref<engine::Rigidbody2D>(body);
        body->SetIsKinematic(false);
        dragging = true;
    } else if (engine::Node* h = hitObject.Get(); h && h->GetTag() == "tack") {
        h->GetTransform()->SetPosition(engine::Vector3(p.x, p.y, -1));
        // Blocks the spring branch until release, so a carried tack does not turn into a pulled
        // body halfway.
        movingTransform = true;
    }
}

// Clears the whole pick state and can be repeated safely on idle ticks. The tag test reads
// connectedRB, so that Ref is reset only afterwards.
void Drag::Release() {
    if (engine::SpringJoint2D* joint = springJoint.Get()) {
        joint->SetEnabled(false);
        joint->SetConnectedBody(nullptr);
    }
    if (engine::Rigidbody2D* body = connectedRB.Get(); body && body->GetNode()->GetTag() != "candy")
        body->SetIsKinematic(true);
    connectedRB.Reset();
    dragging = false;
    movingTransform = false;
    hitObject.Reset();
}

void Drag::Reflect(engine::TypeBuilder<Drag>& t) {
    t.Base<engine::Component>()
        .Field("forTouchScreen", &Drag::forTouchScreen, "the first touch instead of the secondary mouse button")
        .Field("dragger", &Drag::dragger, "node carrying the spring; made when missing")
        .Field("layerMask", &Drag::layerMask, "layers the pointer can pick")
        .Field("springJoint", &Drag::springJoint, "the dragger's spring", false)
        .Field("connectedRB", &Drag::connectedRB, "the body being pulled", false)
        .Field("dragging", &Drag::dragging, "a body is being pulled", false)
        .Field("hitObject", &Drag::hitObject, "node under the pointer at the press", false)
        .Field("movingTransform", &Drag::movingTransform, "a tack is carried", false);
}
