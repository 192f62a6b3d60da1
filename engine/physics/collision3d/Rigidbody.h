#pragma once
// A kinematic 3D body: it moves its node by `velocity` each physics step, or to the pose given
// to MovePosition / MoveRotation at the next step. Colliders at or below its node belong to it.
// There is no 3D dynamics (gravity, forces, pushing); `isKinematic` is kept for content.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class Rigidbody : public Component {
    SPROUT_OBJECT(Rigidbody, Component)
public:
    bool isKinematic = true;
    bool useGravity = false;

    Vector3 GetVelocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // One physics step (the collision world calls it).
    void Step(float dt);

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 velocity_;
    bool moving_ = false, turning_ = false;
    Vector3 moveTarget_;
    Quaternion turnTarget_;
};

}  // namespace engine
