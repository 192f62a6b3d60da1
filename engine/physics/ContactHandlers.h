#pragma once
// Handler interfaces of contact reports. A component that implements one receives the reports
// of the colliders on its own node, after the physics step in which they happened:
//
//   enter  the step in which two colliders start touching (or overlapping, for triggers)
//   stay   every later step while they still do
//   exit   the step in which they stop, or at once when one of them is disabled or destroyed
//
// Components that implement none of these interfaces get the same reports as named messages
// (Node::SendMessage semantics: every component whose type reflects a method of that name):
//   "OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"        argument: the other Collider2D
//   "OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"  argument: a Collision2D
//   "OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"              argument: the other Collider
// A component that implements an interface is not sent the messages of that interface too.
namespace engine {

class Collider2D;
class Collision2D;
class Collider;

struct TriggerHandler2D {
    virtual ~TriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

struct CollisionHandler2D {
    virtual ~CollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}
};

struct TriggerHandler {
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
};

}  // namespace engine
