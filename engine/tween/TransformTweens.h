#pragma once
// Tweens of a node's placement. Each returns an empty handle when the transform is missing; the
// tween targets the transform, is found by Tweens::Kill(transform) and KillNode(its node), and
// is dropped once the node is destroyed. Start values are read when the tween starts.
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class Transform;

class TransformTweens {
public:
    static Tween Move(Transform* t, const Vector3& to, float seconds);  // world position
    static Tween LocalMove(Transform* t, const Vector3& to, float seconds);
    static Tween Scale(Transform* t, const Vector3& to, float seconds);  // local scale
    static Tween ScaleX(Transform* t, float to, float seconds);          // the other axes stay free
    static Tween ScaleY(Transform* t, float to, float seconds);
    // To the Euler angles `to`: the shortest way, or through every angle (FullWay, where turns
    // beyond 360 degrees count), in world or local space.
    static Tween Rotate(Transform* t, const Vector3& to, float seconds, RotateMode mode = RotateMode::Shortest,
                        TweenSpace space = TweenSpace::World);
    static Tween Rotate(Transform* t, const Quaternion& to, float seconds, TweenSpace space = TweenSpace::World);
    // Turns the forward axis towards the world point (see AxisConstraint), with `up` as up.
    static Tween LookAt(Transform* t, const Vector3& point, float seconds,
                        AxisConstraint constraint = AxisConstraint::None, const Vector3& up = Vector3::Up());
    // Through the way points, starting where the node is when the tween starts; at constant
    // speed along the path. OnWaypoint reports each way point reached (1 = the first given).
    static Tween Path(Transform* t, std::span<const Vector3> points, float seconds, PathType type = PathType::Linear,
                      TweenSpace space = TweenSpace::World, int resolution = 10);
    // Hops `jumps` times (at least 1) on the way to `to`, each arc `height` high.
    static Tween Jump(Transform* t, const Vector3& to, float height, int jumps, float seconds,
                      TweenSpace space = TweenSpace::World);
    // Shakes the local rotation by up to `strength` degrees per axis and comes back to the start.
    // vibrato: swings per second; randomness: 0-180. Uses TweenManager::Random().
    static Tween ShakeRotation(Transform* t, float seconds, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
};

}  // namespace engine
