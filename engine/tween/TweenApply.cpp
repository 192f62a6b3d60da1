/*
 * Reads and writes the values that tweens move. Start captures where the target is now, or builds
 * the path or shake table, and has to run before the first Apply. Apply then blends between the
 * two ends by the eased progress e and writes the result out. Back and elastic eases push e
 * outside 0 to 1, so the plain blends are unclamped, while jump arcs and shakes clamp it. Both
 * methods switch on the record's kind, which also fixes the type the target is cast to, and kinds
 * that write to an object need it alive.
 */
#include "engine/tween/TweenApply.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/reflect/TypeBuilder.h"  // before the widget headers, which reflect inline
#include "engine/ui/Slider.h"

namespace engine {
namespace {

using namespace tween_flags;

// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
float Snap(float v) { return std::round(v); }
Vector3 Snap(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Slerp without clamping, so back and elastic eases overshoot rotations too.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = Quaternion::Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative takes the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sinom approaches 0 and the division would blow up, so plain
    // linear weights are used there and the final Normalized restores unit length.
    if (1.f - cosom > 1e-6f) {
        float om = std::acos(std::min(cosom, 1.f)), sinom = std::sin(om);
        // om is half the angle between the rotations. For a 90 degree turn and t = 1.1, the
        // weights carry on past b to 99 degrees.
        s0 = std::sin((1 - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1 - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

// The kind says what the target is; the makers and SetTarget keep the two in step.
template <class T>
T* As(const TweenRecord& r) {
    // The cast has no run-time check, so a kind paired with an object of another type would be
    // undefined behaviour.
    return static_cast<T*>(r.target.Get());
}
Transform* AsTransform(const TweenRecord& r) { return As<Transform>(r); }

Vector2 Snap(const Vector2& v) { return {std::round(v.x), std::round(v.y)}; }

bool IsLocal(const TweenRecord& r) { return (r.flags & kLocal) != 0; }

// For Path and Jump, whose space is a flag; the Position and LocalPosition kinds name theirs and
// do not come through here.
Vector3 PositionOf(const TweenRecord& r) {
    Transform* t = AsTransform(r);
    return IsLocal(r) ? t->GetLocalPosition() : t->GetPosition();
}

void SetPositionOf(const TweenRecord& r, const Vector3& p) {
    Transform* t = AsTransform(r);
    if (IsLocal(r))
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
}

void SetCustom(TweenExtra* x, float v) {
    if (!x || !x->setFloat) return;
    // A throwing setter is logged and goes no further, so the caller can carry on with other
    // tweens. This tween is not stopped, and its setter is called again at the next Apply.
    try {
        x->setFloat(v);
    } catch (const std::exception& e) {
        Log::Error(std::string("tween setter: ") + e.what());
    }
}

Quaternion LookRotationOf(const TweenRecord& r, const Transform* t) {
    Vector3 d = r.p.look.point - t->GetPosition();
    // Dropping one component keeps the direction level in that axis: with Y, an offset of (3, 5,
    // 4) becomes (3, 0, 4), and the node turns without tilting towards the point's height.
    switch (r.p.look.constraint) {
        case AxisConstraint::X: d.x = 0; break;
        case AxisConstraint::Y: d.y = 0; break;
        case AxisConstraint::Z: d.z = 0; break;
        default: break;
    }
    // No direction is left when the point is at the node, or straight above it with Y constrained.
    // The current rotation is then the goal, so the tween holds still.
    if (d.SqrMagnitude() < 1e-12f) return t->GetRotation();
    // A zero up vector cannot orient anything, so the world's up stands in.
    Vector3 up = r.p.look.up.SqrMagnitude() < 1e-12f ? Vector3::Up() : r.p.look.up;
    return Quaternion::LookRotation(d, up);
}

}  // namespace

void TweenApply::Start(TweenManager& manager, TweenRecord& r, TweenExtra* x) {
    // Set when the from value was supplied beforehand. FloatField and FloatCustom honour it; the
    // cases that read a target object take their start from it regardless.
    bool given = (r.flags & kHasFrom) != 0;
    switch (r.kind) {
        case TweenKind::FloatField:
            if (!given) r.p.f.from = *r.p.f.field;
            break;
        case TweenKind::FloatCustom:
            if (!given && x && x->getFloat) {
                try {
                    // If the getter throws, from keeps the value it had and the tween still runs.
                    r.p.f.from = x->getFloat();
                } catch (const std::exception& e) {
                    Log::Error(std::string("tween getter: ") + e.what());
                }
            }
            break;
        case TweenKind::Position: r.p.v3.from = AsTransform(r)->GetPosition(); break;
        case TweenKind::LocalPosition: r.p.v3.from = AsTransform(r)->GetLocalPosition(); break;
        case TweenKind::LocalScale: r.p.v3.from = AsTransform(r)->GetLocalScale(); break;
        case TweenKind::Rotation: r.p.q.from = AsTransform(r)->GetRotation(); break;
        case TweenKind::LocalRotation: r.p.q.from = AsTransform(r)->GetLocalRotation(); break;
        // The full-way kinds blend these angles as plain numbers, so a start of 350 and a goal of
        // 10 turn back through 340 degrees instead of forward through 20.
        case TweenKind::RotationEuler: r.p.v3.from = AsTransform(r)->GetEulerAngles(); break;
        case TweenKind::LocalRotationEuler: r.p.v3.from = AsTransform(r)->GetLocalEulerAngles(); break;
        case TweenKind::LookAt: {
            Transform* t = AsTransform(r);
            // Worked out before p.q is written, because it still reads p.look. The goal is fixed
            // from here on: later moves of the node do not change it.
            Quaternion to = LookRotationOf(r, t);
            r.p.q.from = t->GetRotation();
            r.p.q.to = to;
            break;
        }
        case TweenKind::Path:
            if (x) {
                auto& points = x->path.Points();
                // The node's position becomes point 0, which is why the caller's first way point
                // counts as 1. Build has to follow, so that the path includes this point.
                points.insert(points.begin(), PositionOf(r));
                x->path.Build();
            }
            r.p.path.reached = 0;
            r.p.path.reported = 0;
            break;
        case TweenKind::Jump: r.p.jump.from = PositionOf(r); break;
        case TweenKind::ShakeRotation: {
            // The settings are copied out before p.path.start is written, so that the write cannot
            // disturb them if the members of p share storage.
            Vector3 strength = r.p.shake.strength;
            int vibrato = r.p.shake.vibrato;
            float randomness = r.p.shake.randomness;
            bool fadeOut = r.p.shake.fadeOut;
            // The rotation that Apply lays each offset on.
            r.p.path.start = AsTransform(r)->GetLocalRotation();
            if (x) x->shake.Build(manager.Random(), r.duration, strength, vibrato, randomness, fadeOut);
            break;
        }
        case TweenKind::Sequence: r.p.seq.prev = -1.f; break;
        case TweenKind::AnchoredPosition: r.p.v2.from = As<RectTransform>(r)->GetAnchoredPosition(); break;
        case TweenKind::SizeDelta: r.p.v2.from = As<RectTransform>(r)->GetSizeDelta(); break;
        case TweenKind::GraphicColor: r.p.c.from = As<Graphic>(r)->color; break;
        case TweenKind::GraphicAlpha: r.p.f.from = As<Graphic>(r)->color.a; break;
        case TweenKind::SpriteColor: r.p.c.from = As<SpriteRenderer>(r)->color; break;
        case TweenKind::SpriteAlpha: r.p.f.from = As<SpriteRenderer>(r)->color.a; break;
        case TweenKind::SpriteSize: r.p.v2.from = As<SpriteRenderer>(r)->GetSize(); break;
        case TweenKind::CanvasGroupAlpha: r.p.f.from = As<CanvasGroup>(r)->GetAlpha(); break;
        case TweenKind::ImageFill: r.p.f.from = As<Image>(r)->GetFillAmount(); break;
        case TweenKind::SliderValue: r.p.f.from = As<Slider>(r)->GetValue(); break;
        default: break;
    }
}

// e is the progress after easing. A kind with nothing to write falls through without effect.
void TweenApply::Apply(TweenRecord& r, TweenExtra* x, float e) {
    bool snap = (r.flags & kSnap) != 0;
    switch (r.kind) {
        case TweenKind::Delay:
        case TweenKind::Sequence: break;
        case TweenKind::FloatField: {
            // Unclamped: from 0 to 10 with e = 1.1 gives 11.
            float v = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
            *r.p.f.field = snap ? Snap(v) : v;
            break;
        }
        case TweenKind::FloatValue: {
            float v = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
            // There is no target to write to; the result stays in the record to be read from
            // there.
            r.p.f.current = snap ? Snap(v) : v;
            break;
        }
        case TweenKind::FloatCustom: {
            float v = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
            // Stored before the setter is called, so current is up to date even if the setter
            // throws.
            r.p.f.current = snap ? Snap(v) : v;
            SetCustom(x, r.p.f.current);
            break;
        }
        case TweenKind::Position:
        case TweenKind::LocalPosition: {
            Vector3 v = Vector3::LerpUnclamped(r.p.v3.from, r.p.v3.to, e);
            if (snap) v = Snap(v);
            if (r.kind == TweenKind::Position)
                AsTransform(r)->SetPosition(v);
            else
                AsTransform(r)->SetLocalPosition(v);
            break;
        }
        case TweenKind::LocalScale: {
            Vector3 v = Vector3::LerpUnclamped(r.p.v3.from, r.p.v3.to, e);
            if (snap) v = Snap(v);
            Transform* t = AsTransform(r);
            uint8_t axes = r.p.v3.axes;
            // Axes outside the mask take the scale of this moment, not the one read at the start,
            // so whatever else changes them meanwhile is kept. This comes after snapping, so the
            // kept axes are not rounded.
            if (axes != 7) {
                Vector3 cur = t->GetLocalScale();
                if (!(axes & 1)) v.x = cur.x;
                if (!(axes & 2)) v.y = cur.y;
                if (!(axes & 4)) v.z = cur.z;
            }
            t->SetLocalScale(v);
            break;
        }
        case TweenKind::Rotation:
        // LookAt was reduced to a from and a to rotation in Start, so it shares the world rotation
        // case.
        case TweenKind::LookAt: AsTransform(r)->SetRotation(SlerpUnclamped(r.p.q.from, r.p.q.to, e)); break;
        case TweenKind::LocalRotation: AsTransform(r)->SetLocalRotation(SlerpUnclamped(r.p.q.from, r.p.q.to, e)); break;
        case TweenKind::RotationEuler:
            // Blending the angles before making the quaternion keeps whole turns: from 0 to 720, e
            // = 0.25 gives 180 degrees.
            AsTransform(r)->SetRotation(Quaternion::Euler(Vector3::LerpUnclamped(r.p.v3.from, r.p.v3.to, e)));
            break;
        case TweenKind::LocalRotationEuler:
            AsTransform(r)->SetLocalRotation(Quaternion::Euler(Vector3::LerpUnclamped(r.p.v3.from, r.p.v3.to, e)));
            break;
        case TweenKind::Path: {
            if (!x) break;
            Vector3 v = x->path.Evaluate(e);
            SetPositionOf(r, snap ? Snap(v) : v);
            // Only recorded here; the way-point callback is not called from this function.
            r.p.path.reached = x->path.WaypointAt(e);
            break;
        }
        case TweenKind::Jump: {
            Vector3 v = Vector3::LerpUnclamped(r.p.jump.from, r.p.jump.to, e);
            int jumps = r.p.jump.jumps < 1 ? 1 : r.p.jump.jumps;
            // The hops use a clamped e while the line to the goal may overshoot, so an
            // overshooting ease adds no extra hop. At e = 1, f is 0 and the node lands without
            // height.
            float s = Clamp01(e) * static_cast<float>(jumps);
            float f = s - std::floor(s);
            // A parabola that is 0 at both ends of a hop and 1 in the middle. With 2 jumps, e =
            // 0.25 gives s = 0.5 and f = 0.5, the full height.
            v.y += r.p.jump.height * 4.f * f * (1.f - f);
            SetPositionOf(r, snap ? Snap(v) : v);
            break;
        }
        case TweenKind::ShakeRotation:
            // Built from the saved start each time, not from the current rotation, so offsets do
            // not pile up. The offset is zero at both ends, which brings the node back to its
            // start.
            if (x) AsTransform(r)->SetLocalRotation(r.p.path.start * Quaternion::Euler(x->shake.Evaluate(e)));
            break;
        case TweenKind::AnchoredPosition:
        case TweenKind::SizeDelta:
        case TweenKind::SpriteSize: {
            Vector2 v = r.p.v2.from + (r.p.v2.to - r.p.v2.from) * e;
            if (snap) v = Snap(v);
            if (r.kind == TweenKind::AnchoredPosition) {
                As<RectTransform>(r)->SetAnchoredPosition(v);
            } else if (r.kind == TweenKind::SizeDelta) {
                As<RectTransform>(r)->SetSizeDelta(v);
            } else {
                SpriteRenderer* sprite = As<SpriteRenderer>(r);
                // As with scale, an axis outside the mask keeps its present size. Of the three
                // kinds here, only SpriteSize looks at the mask.
                Vector2 size = sprite->GetSize();
                if (r.p.v2.axes & 1) size.x = v.x;
                if (r.p.v2.axes & 2) size.y = v.y;
                sprite->SetSize(size);
            }
            break;
        }
        case TweenKind::GraphicColor:
        case TweenKind::SpriteColor: {
            // Snapping is not applied to colours.
            Color c = r.p.c.from + (r.p.c.to - r.p.c.from) * e;
            if (r.kind == TweenKind::GraphicColor)
                As<Graphic>(r)->color = c;
            else
                As<SpriteRenderer>(r)->color = c;
            break;
        }
        case TweenKind::GraphicAlpha:
        case TweenKind::SpriteAlpha:
        case TweenKind::CanvasGroupAlpha:
        case TweenKind::ImageFill:
        case TweenKind::SliderValue: {
            float v = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
            // These values mostly run from 0 to 1, where rounding leaves a switch: 0.4 becomes 0
            // and 0.6 becomes 1.
            if (snap) v = Snap(v);
            switch (r.kind) {
                // Only alpha is written, so the other channels can be changed elsewhere while the
                // fade runs.
                case TweenKind::GraphicAlpha: As<Graphic>(r)->color.a = v; break;
                case TweenKind::SpriteAlpha: As<SpriteRenderer>(r)->color.a = v; break;
                case TweenKind::CanvasGroupAlpha: As<CanvasGroup>(r)->SetAlpha(v); break;
                case TweenKind::ImageFill: As<Image>(r)->SetFillAmount(v); break;
                default: As<Slider>(r)->SetValue(v); break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace engine
