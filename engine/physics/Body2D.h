#pragma once
// The link between a Box2D body and the node placement it mirrors. The physics world reads a
// placement that someone else changed into the body before each step, and writes the body's
// pose back after it; unchanged placements cost one compare.
#include <cstring>

#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Transform;
class Rigidbody2D;
class Collider2D;

struct Body2D {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the owner: a rigidbody, or a collider with a body of its own
    Collider2D* collider = nullptr;
    int listIndex = -1;  // position in the world's body list
    // What was last read from or written to the placement.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    Vector3 tilt;  // x and y Euler angles kept while the body turns about z

    static bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
    static bool Same(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }
};

}  // namespace engine
