/*
 * Builds the records of transform tweens. Each maker creates a record of one kind through the
 * manager, fills the member of p that belongs to that kind and returns a handle. Nothing is read
 * from the transform here: TweenApply::Start does that later, so tweens made now begin from
 * wherever the node is by then. Paths and shakes also need a TweenExtra for their tables.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using namespace tween_flags;

uint32_t Make(TweenKind kind, Transform* t, float seconds) {
    return TweenManager::Get().Create(kind, t, seconds);
}

Tween Handle(uint32_t i) { return TweenManager::Get().HandleOf(i); }

// axes is a bit mask, 1 for x, 2 for y, 4 for z, and 7 for all three. The null check comes before
// Make, so a missing transform leaves no record behind.
Tween Vector(TweenKind kind, Transform* t, const Vector3& to, float seconds, uint8_t axes = 7) {
    if (!t) return {};
    uint32_t i = Make(kind, t, seconds);
    TweenRecord& r = TweenManager::Get().Record(i);
    r.p.v3.to = to;
    r.p.v3.axes = axes;
    return Handle(i);
}

}  // namespace

Tween TransformTweens::Move(Transform* t, const Vector3& to, float seconds) {
    return Vector(TweenKind::Position, t, to, seconds);
}

Tween TransformTweens::LocalMove(Transform* t, const Vector3& to, float seconds) {
    return Vector(TweenKind::LocalPosition, t, to, seconds);
}

Tween TransformTweens::Scale(Transform* t, const Vector3& to, float seconds) {
    return Vector(TweenKind::LocalScale, t, to, seconds);
}

Tween TransformTweens::ScaleX(Transform* t, float to, float seconds) {
    // The zeros are placeholders: mask 1 makes Apply put back the current y and z, so a ScaleY
    // tween can run alongside.
    return Vector(TweenKind::LocalScale, t, {to, 0, 0}, seconds, 1);
}

Tween TransformTweens::ScaleY(Transform* t, float to, float seconds) {
    return Vector(TweenKind::LocalScale, t, {0, to, 0}, seconds, 2);
}

Tween TransformTweens::Rotate(Transform* t, const Vector3& to, float seconds, RotateMode mode, TweenSpace space) {
    // FullWay keeps the target as plain angles, so 0 to 720 makes two turns; as a quaternion, 720
    // would equal 0 and nothing would move.
    if (mode == RotateMode::FullWay)
        return Vector(space == TweenSpace::Local ? TweenKind::LocalRotationEuler : TweenKind::RotationEuler, t, to,
                      seconds);
    return Rotate(t, Quaternion::Euler(to), seconds, space);
}

Tween TransformTweens::Rotate(Transform* t, const Quaternion& to, float seconds, TweenSpace space) {
    if (!t) return {};
    uint32_t i = Make(space == TweenSpace::Local ? TweenKind::LocalRotation : TweenKind::Rotation, t, seconds);
    // The slerp takes the dot product as a cosine, which holds only for unit quaternions.
    TweenManager::Get().Record(i).p.q.to = to.Normalized();
    return Handle(i);
}

Tween TransformTweens::LookAt(Transform* t, const Vector3& point, float seconds, AxisConstraint constraint,
                              const Vector3& up) {
    if (!t) return {};
    uint32_t i = Make(TweenKind::LookAt, t, seconds);
    TweenRecord& r = TweenManager::Get().Record(i);
    r.p.look.point = point;
    r.p.look.up = up;
    r.p.look.constraint = constraint;
    return Handle(i);
}

Tween TransformTweens::Path(Transform* t, std::span<const Vector3> points, float seconds, PathType type,
                            TweenSpace space, int resolution) {
    if (!t) return {};
    TweenManager& m = TweenManager::Get();
    uint32_t i = Make(TweenKind::Path, t, seconds);
    // Path and Jump have one kind for both spaces, unlike Move and LocalMove, so the flag carries
    // the choice.
    if (space == TweenSpace::Local) m.Record(i).flags |= kLocal;
    TweenExtra& x = m.Extra(i);
    x.path.SetShape(type == PathType::CatmullRom ? PathType::CatmullRom : PathType::Linear, resolution);
    // The points are copied, so the caller's span may go away after this call. The node's own
    // position is put in front at the start.
    x.path.Points().assign(points.begin(), points.end());
    return Handle(i);
}

Tween TransformTweens::Jump(Transform* t, const Vector3& to, float height, int jumps, float seconds,
                            TweenSpace space) {
    if (!t) return {};
    uint32_t i = Make(TweenKind::Jump, t, seconds);
    TweenRecord& r = TweenManager::Get().Record(i);
    if (space == TweenSpace::Local) r.flags |= kLocal;
    r.p.jump.to = to;
    r.p.jump.height = height;
    r.p.jump.jumps = std::clamp(jumps, 1, 1000);
    return Handle(i);
}

Tween TransformTweens::ShakeRotation(Transform* t, float seconds, const Vector3& strength, int vibrato,
                                     float randomness, bool fadeOut) {
    if (!t) return {};
    TweenManager& m = TweenManager::Get();
    uint32_t i = Make(TweenKind::ShakeRotation, t, seconds);
    // Makes the extra that will hold the shake table, before a reference to the record is taken,
    // so none is held across this call.
    m.Extra(i);
    TweenRecord& r = m.Record(i);
    // The default ease, OutQuad, would crowd the swings into the early part; linear keeps them
    // evenly spaced.
    r.ease = Ease::Linear;
    r.p.shake.strength = strength;
    r.p.shake.vibrato = vibrato;
    r.p.shake.randomness = randomness;
    r.p.shake.fadeOut = fadeOut;
    return Handle(i);
}

}  // namespace engine
