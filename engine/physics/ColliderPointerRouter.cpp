/*
 * Polls the mouse and the touches in the Input phase and turns their state into messages for nodes
 * with colliders. RunPhase finds or creates a record for each pointer, Process compares its hover
 * and pressed nodes with a new hit test to decide what to send, and Send delivers it through
 * ContactDispatcher. The records last from frame to frame in pointers_, which is pruned at the end
 * of the phase.
 */
#include "engine/physics/ColliderPointerRouter.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/physics/collision3d/Physics.h"

namespace engine {

ColliderPointerRouter& ColliderPointerRouter::Get() {
    static ColliderPointerRouter* instance = new ColliderPointerRouter();
    return *instance;
}

void ColliderPointerRouter::Install(World& world) {
    ColliderPointerRouter& r = Get();
    r.Reset();
    // Removing before adding keeps a repeated Install from registering the router twice.
    world.RemoveSystem(&r);
    world.AddSystem(FramePhase::Input, &r);
}

Node* ColliderPointerRouter::HitTest(const Vector2& screen) const {
    if (!raySource_) return nullptr;
    Vector3 origin, dir;
    if (!raySource_(screen, origin, dir)) return nullptr;
    RaycastHit h3;
    bool has3 = Physics::Raycast(origin, dir, h3, 0, layerMask);
    RaycastHit2D h2 = Physics2D::GetRayIntersection(origin, dir, 0, layerMask);
    // The nearer hit wins, and a tie goes to 3D: 3D at 5 beats 2D at 7, while 3D at 7 and 2D at 5
    // falls through to the 2D node.
    if (has3 && (!h2 || h3.distance <= h2.distance)) return h3.collider->GetNode();
    if (h2) return h2.collider->GetNode();
    return nullptr;
}

ColliderPointerRouter::Pointer& ColliderPointerRouter::Find(int64_t id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    Pointer p{};
    p.id = id;
    // Growing the vector can move its elements, so a reference from an earlier Find must not be
    // used after this.
    pointers_.push_back(p);
    return pointers_.back();
}

void ColliderPointerRouter::Send(Node* node, ContactMessage m, int64_t id, const Vector2& position) {
    if (!node) return;
    ColliderPointer info{id, position};
    const Value args[] = {Value(id), Value(position)};
    // Components with the interface get the struct through this callback; the others are called by
    // name with the two values in args.
    ContactDispatcher::Deliver(node, m, args, [&](Component* c) {
        auto* h = dynamic_cast<ColliderPointerHandler*>(c);
        if (!h) return;
        switch (m) {
            case ContactMessage::MouseEnter: h->OnMouseEnter(info); break;
            case ContactMessage::MouseExit: h->OnMouseExit(info); break;
            case ContactMessage::MouseDown: h->OnMouseDown(info); break;
            case ContactMessage::MouseDrag: h->OnMouseDrag(info); break;
            case ContactMessage::MouseUp: h->OnMouseUp(info); break;
            case ContactMessage::MouseUpAsButton: h->OnMouseUpAsButton(info); break;
            default: break;
        }
    });
}

void ColliderPointerRouter::Process(Pointer& p, const Vector2& pos, bool began, bool held, bool ended, bool cancelled,
                                    bool isTouch) {
    // A cancelled pointer is over nothing, so the change of hover below sends its exit.
    Node* hit = cancelled ? nullptr : HitTest(pos);
    if (hit != p.hover.Get()) {
        Node* old = p.hover.Get();
        p.hover = Ref<Node>(hit);
        Send(old, ContactMessage::MouseExit, p.id, pos);
        Send(hit, ContactMessage::MouseEnter, p.id, pos);
    }
    if (began) {
        p.pressed = Ref<Node>(hit);
        Send(hit, ContactMessage::MouseDown, p.id, pos);
    } else if (held && !ended && !cancelled) {
        Send(p.pressed.Get(), ContactMessage::MouseDrag, p.id, pos);
    }
    // This is not an else branch, so a click pressed and released within one frame still gives
    // both down and up.
    if ((ended || cancelled) && p.pressed.Get()) {
        Node* pressed = p.pressed.Get();
        p.pressed.Reset();
        Send(pressed, ContactMessage::MouseUp, p.id, pos);
        if (ended && hit && hit == pressed) Send(pressed, ContactMessage::MouseUpAsButton, p.id, pos);
    }
    // The mouse goes on hovering after a release, but a lifted finger does not. After a cancel the
    // hover is already empty and nothing more is sent.
    if (isTouch && (ended || cancelled)) {
        if (Node* old = p.hover.Get()) {
            p.hover.Reset();
            Send(old, ContactMessage::MouseExit, p.id, pos);
        }
    }
}

void ColliderPointerRouter::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    InputState& in = Input::State();
    // Marks are cleared first, so a finger still unmarked after the touch loop has no touch any
    // more.
    for (auto& p : pointers_) p.live = false;

    Pointer& mouse = Find(-1);
    mouse.live = true;
    Process(mouse, in.MousePosition(), in.MouseDown(0), in.MouseHeld(0), in.MouseUp(0), false, false);

    for (const Touch& t : in.Touches()) {
        Pointer& p = Find(t.fingerId);
        p.live = true;
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended;
        bool cancelled = t.phase == TouchPhase::Canceled;
        Process(p, t.position, began, !ended && !cancelled, ended, cancelled, true);
    }
    // A finger that vanished without an end counts as cancelled.
    for (auto& p : pointers_)
        if (!p.live && p.id != -1) Process(p, {}, false, false, false, true, true);
    // Erasing waits until the cancel messages are out, since Process needs the record; the mouse's
    // record is kept.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.live && p.id != -1; });
    // Fingers whose touch ended are forgotten after this frame.
    for (const Touch& t : in.Touches())
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            std::erase_if(pointers_, [&](const Pointer& p) { return p.id == t.fingerId; });
}

}  // namespace engine
