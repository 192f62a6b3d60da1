/*
 * Answers questions about a contact report and registers the accessors for reflection. The
 * rigidbody, node and transform are looked up through the collider on each call, so a report that
 * is kept shows their present state, while its contact points stay as recorded. An empty collider
 * reference gives nullptr.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

Rigidbody2D* Collision2D::GetRigidbody() const { return collider ? collider->GetAttachedRigidbody() : nullptr; }
Rigidbody2D* Collision2D::GetOtherRigidbody() const { return otherCollider ? otherCollider->GetAttachedRigidbody() : nullptr; }
Node* Collision2D::GetGameObject() const { return collider ? collider->GetNode() : nullptr; }
Transform* Collision2D::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

Vector2 Collision2D::GetContactPoint(int i) const {
    // With two contacts, 0 and 1 are valid, while -1 and 2 give the zero vector.
    return i >= 0 && static_cast<size_t>(i) < contacts.size() ? contacts[static_cast<size_t>(i)].point : Vector2{};
}
Vector2 Collision2D::GetContactNormal(int i) const {
    return i >= 0 && static_cast<size_t>(i) < contacts.size() ? contacts[static_cast<size_t>(i)].normal : Vector2{};
}

void Collision2D::Reflect(TypeBuilder<Collision2D>& t) {
    // The relative velocity is a public field without a getter, so a lambda stands in for one.
    t.Base<Object>()
        .Property("collider", &Collision2D::GetCollider)
        .Property("otherCollider", &Collision2D::GetOtherCollider)
        .Property("rigidbody", &Collision2D::GetRigidbody)
        .Property("otherRigidbody", &Collision2D::GetOtherRigidbody)
        .Property("gameObject", &Collision2D::GetGameObject)
        .Property("transform", &Collision2D::GetTransform)
        .Property("relativeVelocity", [](Collision2D* c) { return c->relativeVelocity; })
        .Property("contactCount", &Collision2D::GetContactCount)
        .Method("GetContactPoint", &Collision2D::GetContactPoint)
        .Method("GetContactNormal", &Collision2D::GetContactNormal);
}

}  // namespace engine
