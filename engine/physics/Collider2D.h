#pragma once
// Base of the 2D colliders. A collider belongs to the Rigidbody2D on its node, or, without one,
// to a static body of its own that follows the node. Shapes are built in the node's space,
// scaled by its world scale and shifted by `offset`; they are rebuilt when a shape property or
// the scale changes. A disabled collider has no shapes and reports nothing.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/ContactDispatcher.h"

class b2Fixture;
class b2Body;

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody2D;
class ShapeBuilder2D;

class Collider2D : public Component {
    SPROUT_OBJECT(Collider2D, Component)
public:
    ~Collider2D() override;

    bool GetIsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 GetOffset() const { return offset_; }
    void SetOffset(const Vector2& o);
    float GetFriction() const { return friction_; }
    void SetFriction(float f);
    float GetBounciness() const { return bounciness_; }
    void SetBounciness(float b);

    Rigidbody2D* GetAttachedRigidbody() const { return rigidbody_; }
    int GetLayer() const;
    // World-space bounding box of the shapes (x, y = minimum corner); empty when disabled.
    Rect GetBounds() const;
    bool OverlapPoint(const Vector2& point) const;
    bool IsTouching(const Collider2D* other) const;
    // Colliders overlapping this one on the layers of `layerMask`, written into `results`;
    // returns how many were written.
    int OverlapCollider(int layerMask, std::span<Collider2D*> results) const;

    const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
    b2Body* GetB2Body() const;
    bool HasShapes() const { return !fixtures_.empty(); }

    // Rebuilds the shapes (after a shape property changed).
    void Rebuild();
    // Attaches to the node's rigidbody, or to a body of its own (rigidbodies call it).
    void Attach();
    void Detach();
    // Scale seen when the shapes were built.
    bool ScaleChanged() const;

    ContactDispatcher::NodeCache& ReceiverCache() { return receivers_; }

    static void Reflect(TypeBuilder<Collider2D>& t);

protected:
    // Adds the shapes in the node's space, before scale and offset.
    virtual void BuildShapes(ShapeBuilder2D& b) const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class ContactListener2D;
    void CreateFixtures(b2Body* body);
    void DestroyFixtures();

    bool isTrigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* rigidbody_ = nullptr;
    Body2D own_;  // the static body when there is no rigidbody
    Vector3 builtScale_{1, 1, 1};
    bool inTriggerList_ = false;
    ContactDispatcher::NodeCache receivers_;
};

}  // namespace engine
