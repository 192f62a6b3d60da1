/*
 * Tween helpers that scripts call by name, with timers, finger guides and coordinate conversion
 * beside them. A typical call resolves its Object arguments through TweenTargets, reads the
 * current state, starts an engine tween and hangs the script's callback on it through Done and
 * WithDone. When a helper's own check of its arguments fails, it returns an empty Tween and the
 * callback is not called. Handlers that touch nodes later hold Ref handles and test them, because
 * a node can go away while the tween runs. Register publishes the functions in the TypeRegistry.
 */
#include "script/DoTw.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "script/FingerGuide.h"
#include "script/HtmlColor.h"
#include "script/TweenTargets.h"
#include "services/Timer.h"

using namespace engine;

// Dummy value driven by DelayCall and LoopCall. All their tweens share it and its value carries no
// meaning: once it has reached 1, later tweens run from 1 to 1, and only their duration matters.
float DoTw::timeCount = 0;

namespace {

Transform* TransformOf(Object* o) { return TweenTargets::TransformOf(o); }
Node* NodeOf(Object* o) { return TweenTargets::NodeOf(o); }
RectTransform* RectOf(Object* o) { return TweenTargets::RectOf(o); }
template <class T>
T* ComponentOf(Object* o) {
    return TweenTargets::ComponentOf<T>(o);
}

// A completion callback from a script's one-argument callback (called with nothing).
Delegate<> Done(ActionEx act) {
    // An empty callback gives an empty delegate, so nobody invokes a null act later.
    if (!act) return {};
    return [act = std::move(act)] { act(Value{}); };
}

// Attaches act as the completion callback, or leaves the tween untouched when act is empty. Tween
// acts as a handle: callers may ignore the result, as DoMoveAttach does, and still have the
// callback on their tween.
Tween WithDone(Tween t, ActionEx act) {
    if (act) t.OnComplete(Done(std::move(act)));
    return t;
}

Color DoTwSkelColorWithAlpha(skeletal::SkeletonSprite* s, float alpha) {
    Color c = s->GetColor();
    c.a = alpha;
    return c;
}

// One colour channel (0 red ... 3 alpha) of a world skeleton towards `to` (default ease).
Tween DoTwSkelChannel(skeletal::SkeletonSprite* s, int channel, float to, float time) {
    // The getter and setter outlive this call, so they hold a Ref and do nothing once the skeleton
    // is gone.
    Ref<skeletal::SkeletonSprite> target(s);
    auto get = [target, channel] {
        if (!target) return 0.f;
        Color c = target->GetColor();
        return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    };
    // Reads the whole colour afresh and writes back one changed channel. That lets DoColor run
    // four of these tweens at once without one overwriting another's progress.
    auto set = [target, channel](float v) {
        if (!target) return;
        Color c = target->GetColor();
        (channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a) = v;
        target->SetColor(c);
    };
    return Tweens::To(s, get, set, to, time);
}

// Makes `ts` a child of `dst` keeping its world placement, when both still exist.
void Adopt(const Ref<Transform>& ts, const Ref<Transform>& dst) {
    if (ts && dst) ts->SetParent(dst.Get(), true);
}

}  // namespace

// --- Timing ---

Tween DoTw::DelayCall(float time, ActionEx act) {
    // The tween has no owner (nullptr), so it is not tied to a node's life; a callback that uses
    // an object must check that it still exists.
    return WithDone(Tweens::To(nullptr, &timeCount, 1.f, time), std::move(act));
}

// Calls act at the end of each round rather than once at the end: time 2 with loops 3 calls it
// after 2, 4 and 6 seconds.
Tween DoTw::LoopCall(float time, ActionEx act, int loops) {
    Tween t = Tweens::To(nullptr, &timeCount, 1.f, time).SetLoops(loops);
    if (act) t.OnStepComplete(Done(std::move(act)));
    return t;
}

// cb receives the running value on updates and endCb runs once at completion; either may be empty.
Tween DoTw::DoWithFloat(float start, float endValue, float time, ActionEx cb, ActionEx endCb) {
    Delegate<float> onValue;
    if (cb) onValue = [cb = std::move(cb)](float v) { cb(Value(v)); };
    return WithDone(Tweens::Value(start, endValue, time, std::move(onValue)), std::move(endCb));
}

// Without isKill the tween stays alive and PlayTween can resume it; after a kill it cannot be
// resumed.
void DoTw::PauseTween(Tween tween, bool isKill) {
    tween.Pause();
    if (isKill) tween.Kill(false);
}

void DoTw::PlayTween(Tween tween) { tween.Play(); }

// The same as DoKill with complete fixed to true. Both work on the whole node, so tweens started
// by other helpers on that node are affected too.
void DoTw::DoKillAll(Object* ts) { Tweens::KillNode(NodeOf(ts), true); }

void DoTw::DoKill(Object* ts, bool complete) { Tweens::KillNode(NodeOf(ts), complete); }

// --- Movement ---

Tween DoTw::DoMove(Object* ts, const Vector3& dst, float time, ActionEx act) {
    return WithDone(TransformTweens::Move(TransformOf(ts), dst, time), std::move(act));
}

Tween DoTw::DoLocalMove(Object* ts, const Vector3& dst, float time, ActionEx act) {
    return WithDone(TransformTweens::LocalMove(TransformOf(ts), dst, time), std::move(act));
}

// Moves the anchored position, so dst is in the parent rect's anchor space and not a world
// position. An object without a RectTransform is logged as an error and act is not called.
Tween DoTw::DoRectMove(Object* ts, const Vector2& dst, float time, ActionEx act) {
    RectTransform* rect = RectOf(ts);
    if (!rect) {
        engine::Log::Error("目标物体为空");
        return {};
    }
    return WithDone(UiTweens::AnchorMove(rect, dst, time), std::move(act));
}

// The end point is fixed from the position at the time of the call. A second call during a running
// move therefore adds its offset to the point reached so far, not to the first call's end point.
// For a RectTransform the offset is in anchored units and off.z is ignored; otherwise it is a
// world offset.
Tween DoTw::DoMoveBy(Object* ts, const Vector3& off, float time, ActionEx act) {
    if (RectTransform* rect = RectOf(ts))
        return WithDone(UiTweens::AnchorMove(rect, rect->GetAnchoredPosition() + Vector2(off.x, off.y), time),
                        std::move(act));
    Transform* t = TransformOf(ts);
    if (!t) return {};
    return WithDone(TransformTweens::Move(t, t->GetPosition() + off, time), std::move(act));
}

// Moves, turns and scales ts to match dst with three parallel tweens of equal length. Only the
// move is returned and calls back, so pausing or killing the returned tween leaves scale and
// rotation running. The scale copied is the local one, so the sizes match on screen only if the
// parents' scales agree.
Tween DoTw::DoMoveClone(Object* ts, Object* dst, float time, ActionEx act) {
    Transform* t = TransformOf(ts);
    Transform* d = TransformOf(dst);
    if (!t || !d) return {};
    TransformTweens::Scale(t, d->GetLocalScale(), time);
    TransformTweens::Rotate(t, d->GetRotation(), time, TweenSpace::World);
    return WithDone(TransformTweens::Move(t, d->GetPosition(), time), std::move(act));
}

// The direction is not normalised: forwad (0, 2, 0) with distance 3 moves 6 units. The callback
// gets the script's target first and the moved transform second.
Tween DoTw::TweenForward(Object* trans, const Vector3& forwad, float distance, float duration, ActionExWithTar act,
                         Value target) {
    Transform* t = TransformOf(trans);
    if (!t) return {};
    Tween tween = TransformTweens::Move(t, t->GetPosition() + forwad * distance, duration);
    if (act)
        tween.OnComplete([act = std::move(act), target = std::move(target), self = Ref<Transform>(t)] {
            act(target, Value(self));
        });
    return tween;
}

Tween DoTw::DoMoveAttach(Object* ts, Object* dst, float time, bool attach, ActionEx act, int EaseType) {
    Transform* t = TransformOf(ts);
    Transform* d = TransformOf(dst);
    if (!t || !d) return {};
    Tween tween;
    // UI pairs and other pairs differ in when they attach: UI nodes change parent before the move,
    // the rest after it.
    if (dynamic_cast<RectTransform*>(t) && dynamic_cast<RectTransform*>(d)) {
        if (attach) {
            // Reparenting first makes the move a local one to zero, so the node still ends on d if
            // d moves meanwhile. The world placement is kept so that it does not jump at the
            // start.
            t->SetParent(d, true);
            t->SetLocalRotation(Quaternion::Identity());
            tween = TransformTweens::LocalMove(t, Vector3::Zero(), time).SetSnapping(true);
        } else {
            tween = TransformTweens::Move(t, d->GetPosition(), time).SetSnapping(true);
        }
        WithDone(tween, std::move(act));
    } else {
        tween = TransformTweens::Move(t, d->GetPosition(), time);
        // This path needs a single completion handler for both jobs, and it attaches before
        // calling act, so the script already sees the new parent. The end point was read at the
        // start, so a moving d is not followed.
        tween.OnComplete([attach, act = std::move(act), self = Ref<Transform>(t), to = Ref<Transform>(d)] {
            if (attach) Adopt(self, to);
            if (act) act(Value{});
        });
    }
    // Set after the branches, so the requested ease applies to whichever move was made.
    return tween.SetEase(EaseFromNumber(EaseType));
}

Tween DoTw::DoJumpAttach(Object* ts, Object* dst, float height, float time, bool attach, ActionEx act) {
    Transform* t = TransformOf(ts);
    Transform* d = TransformOf(dst);
    if (!t || !d) return {};
    Vector3 p0 = t->GetPosition(), p2 = d->GetPosition();
    // The curve passes through the midpoint raised by height: from (0, 0, 0) to (4, 2, 0) with
    // height 3 it goes through (2, 4, 0).
    Vector3 p1 = (p0 + p2) * 0.5f + Vector3(0, height, 0);
    const Vector3 points[] = {p1, p2};
    return TransformTweens::Path(t, points, time, PathType::CatmullRom, TweenSpace::World, 10)
        .SetEase(Ease::OutCubic)
        .OnComplete([attach, act = std::move(act), self = Ref<Transform>(t), to = Ref<Transform>(d)] {
            // Keeps the world placement reached by the path; unlike DoJumpAttach2, the node is not
            // moved onto dst's origin.
            if (attach) Adopt(self, to);
            if (act) act(Value{});
        });
}

Tween DoTw::DoJumpAttach2(Object* ts, Object* dst, float height, float time, bool attach, ActionEx act) {
    Transform* t = TransformOf(ts);
    Transform* d = TransformOf(dst);
    if (!t || !d) return {};
    Sequence s = Tweens::NewSequence();
    // The jump itself is linear so that the sequence's InOutCubic below is the only easing; two
    // eases would be applied one on top of the other.
    s.Append(TransformTweens::Jump(t, d->GetPosition(), height, 1, time).SetEase(Ease::Linear));
    // Names the moved transform as the sequence's target, as the sequence is created without one.
    s.SetTarget(t);
    s.SetEase(Ease::InOutCubic);
    s.OnComplete([attach, act = std::move(act), self = Ref<Transform>(t), to = Ref<Transform>(d)] {
        // Zeroing the local position puts the node exactly on dst, even if dst moved during the
        // jump. It must come after Adopt, because before that the position is still relative to
        // the old parent.
        if (attach && self && to) {
            Adopt(self, to);
            self->SetLocalPosition(Vector3::Zero());
        }
        if (act) act(Value{});
    });
    return s;
}

Tween DoTw::DoPath(Object* ts, const std::vector<Vector3>& path, float time, int withCurves, ActionEx act) {
    // Only the value 1 selects a curve; 0, 2 or any other number gives straight segments.
    PathType type = withCurves == 1 ? PathType::CatmullRom : PathType::Linear;
    return WithDone(TransformTweens::Path(TransformOf(ts), path, time, type, TweenSpace::World, 10), std::move(act));
}

// Follows a path in local space and, with withRotate, turns the x axis towards the next point at
// each waypoint. The turns are separate short tweens, so stopping the returned tween does not stop
// a turn already begun.
Tween DoTw::DoLocalPath(Object* ts, const std::vector<Vector3>& path, float time, bool withRotate, ActionEx act,
                        int withCurves) {
    Transform* t = TransformOf(ts);
    if (!t) return {};
    PathType type = withCurves == 1 ? PathType::CatmullRom : PathType::Linear;
    Tween tween = WithDone(TransformTweens::Path(t, path, time, type, TweenSpace::Local, 10), std::move(act));
    // An empty path has no front() to face, so it must leave here.
    if (!withRotate || path.empty()) return tween;
    // Turns the x axis towards a point of the path, seen from where the node is now.
    auto face = [](Transform* self, const Vector3& point) {
        Vector3 d = point - self->GetLocalPosition();
        TransformTweens::Rotate(self, TweenTargets::FromTo(Vector3::Right(), d), 0.1f, TweenSpace::Local);
    };
    face(t, path.front());
    // The handler counts its own calls and ignores the index it is given. With three points,
    // path[0] is faced at the start, the first two calls face path[1] and path[2], and the third
    // turns back to the identity rotation in world space. The path is copied because the caller's
    // vector may be gone by then.
    tween.OnWaypoint([face, path, counter = 1, self = Ref<Transform>(t)](int) mutable {
        if (!self) return;
        if (counter < static_cast<int>(path.size()))
            face(self.Get(), path[static_cast<size_t>(counter)]);
        else
            TransformTweens::Rotate(self.Get(), Quaternion::Identity(), 0.1f, TweenSpace::World);
        ++counter;
    });
    return tween;
}

// --- Scale and rotation ---

Tween DoTw::DoScale(Object* ts, float start, float end, float time, ActionEx act) {
    // start and end are factors of the scale at the time of the call, which is read before it is
    // changed. With scale 2, start 0.5 and end 1.5, the node jumps to 1 and grows to 3. Since the
    // result becomes the new base, repeated calls with an end other than 1 accumulate.
    Transform* t = TransformOf(ts);
    if (!t) return {};
    Vector3 current = t->GetLocalScale();
    t->SetLocalScale(current * start);
    return WithDone(TransformTweens::Scale(t, current * end, time), std::move(act));
}

Tween DoTw::DoScaleVec(Object* ts, const Vector3& scale, float time, ActionEx act) {
    return WithDone(TransformTweens::Scale(TransformOf(ts), scale, time), std::move(act));
}

Tween DoTw::DoScaleX(Object* trans, float endValue, float dur, ActionEx act) {
    return WithDone(TransformTweens::ScaleX(TransformOf(trans), endValue, dur), std::move(act));
}

Tween DoTw::DoScaleY(Object* trans, float endValue, float dur, ActionEx act) {
    return WithDone(TransformTweens::ScaleY(TransformOf(trans), endValue, dur), std::move(act));
}

// One breath scales to start * scale in 0.2 s and back in 0.3 s, so loop 3 takes 1.5 s. A loop of
// 0 does nothing and any negative count is passed on as -1. Starting it during another scale tween
// takes the half-way scale as the resting size.
Tween DoTw::DoBreath(Object* nd, int loop, float scale) {
    Transform* t = TransformOf(nd);
    if (!t || loop == 0) return {};
    Vector3 start = t->GetLocalScale();
    Sequence s = Tweens::NewSequence();
    s.Append(TransformTweens::Scale(t, start * scale, 0.2f)).Append(TransformTweens::Scale(t, start, 0.3f));
    s.SetTarget(t);
    s.SetLoops(loop < 0 ? -1 : loop);
    return s;
}

Tween DoTw::DoShake(Object* trans, float time, float strength) {
    return TransformTweens::ShakeRotation(TransformOf(trans), time, {0, 0, strength}, 10, 90.f, true);
}

// range is the world angle to end at, not an amount to add, and the x and y angles are driven to 0
// as well.
Tween DoTw::DoRotateZ(Object* trans, float range, float costTime) {
    return TransformTweens::Rotate(TransformOf(trans), Vector3{0, 0, range}, costTime, RotateMode::Shortest,
                                   TweenSpace::World);
}

Tween DoTw::RotateTo(Object* ts, Object* dest, float time, const Vector3& face) {
    Transform* t = TransformOf(ts);
    Transform* d = TransformOf(dest);
    if (!t || !d) return {};
    // Finds the rotation that turns the direction face towards dest. Both positions are read now,
    // so later movement of either node does not change the end rotation.
    Quaternion to = TweenTargets::FromTo(face, d->GetPosition() - t->GetPosition());
    return TransformTweens::Rotate(t, to, time, TweenSpace::World);
}

Tween DoTw::RotateToVec(Object* ts, const Vector3& v, float time) {
    return TransformTweens::Rotate(TransformOf(ts), v, time, RotateMode::Shortest, TweenSpace::Local);
}

// Differs from RotateToVec in using FullWay, so an angle of 360 degrees is a full turn; by the
// shortest way it would be no turn at all.
Tween DoTw::RotateCircle(Object* ts, const Vector3& v, float time) {
    return TransformTweens::Rotate(TransformOf(ts), v, time, RotateMode::FullWay, TweenSpace::Local);
}

Tween DoTw::DoLookAt(Object* trans, const Vector3& tar, float time, int axis, const Vector3& up) {
    AxisConstraint c = AxisConstraint::None;
    // Only these four numbers are cast to the enum; any other, including a sum such as 6, means no
    // constraint.
    if (axis == 2 || axis == 4 || axis == 8 || axis == 16) c = static_cast<AxisConstraint>(axis);
    return TransformTweens::LookAt(TransformOf(trans), tar, time, c, up);
}

// --- Fades and colours ---

Tween DoTw::DoFade(Object* trans, float start, float end, float time, ActionEx act) {
    Node* n = NodeOf(trans);
    if (!n) return {};
    if (auto* group = n->GetComponent<CanvasGroup>()) {
        group->SetAlpha(start);
        return WithDone(UiTweens::FadeTo(group, end, time).SetEase(Ease::InQuart), std::move(act));
    }
    auto fade = [&](auto* component) {
        component->color.a = start;
        // Taken from the current colour so that only the alpha changes.
        Color to = component->color;
        to.a = end;
        return WithDone(UiTweens::ColorTo(component, to, time).SetEase(Ease::InQuart), std::move(act));
    };
    if (auto* image = n->GetComponent<Image>()) return fade(image);
    if (auto* sprite = n->GetComponent<SpriteRenderer>()) return fade(sprite);
    if (auto* label = n->GetComponent<Text>()) return fade(label);
    if (auto* ui = n->GetComponent<skeletal::SkeletonImage>()) {
        if (skeletal::Skeleton* sk = ui->GetSkeleton()) sk->color.a = start;
        Ref<skeletal::SkeletonImage> target(ui);
        Delegate<float> onValue = [target](float a) {
            if (skeletal::Skeleton* sk = target ? target->GetSkeleton() : nullptr) sk->color.a = a;
        };
        Tween t = Tweens::Value(start, end, time, std::move(onValue)).SetTarget(ui);
        WithDone(t, act);
    }
    if (auto* world = n->GetComponent<skeletal::SkeletonSprite>()) {
        world->SetColor(DoTwSkelColorWithAlpha(world, start));
        return WithDone(DoTwSkelChannel(world, 3, end, time), std::move(act));
    }
    // A 3D model fades through its FadeModel (a presentation component, found by its name); it
    // does not call back.
    if (Component* model = n->GetComponent("FadeModel"); model && model->GetTypeInfo())
        if (const MethodGroup* fade = model->GetTypeInfo()->FindMethod("DoFade")) {
            const Value args[] = {Value(start), Value(end), Value(time)};
            InvokeMethod(*fade, model, args);
        }
    // A model's fade offers no Tween to hand back, so the result is empty even when its DoFade was
    // invoked.
    return {};
}

void DoTw::DoFadeWithChildren(Object* trans, float start, float end, float time, ActionEx act, Value target) {
    Node* n = NodeOf(trans);
    if (!n) return;
    // The individual fades get no callback; act is called once through the Timer below, however
    // many nodes are faded.
    DoFade(n, start, end, time, {});
    // The lambda receives itself as self so that it can recurse. An inactive child is skipped with
    // everything below it, so nodes activated later keep their old alpha.
    auto below = [&](auto&& self, Node* node) -> void {
        for (const auto& child : node->Children()) {
            if (!child->GetActiveInHierarchy()) continue;
            DoFade(child.get(), start, end, time, {});
            self(self, child.get());
        }
    };
    below(below, n);
    // A time from a script that is no number (or below 0) calls back at the next timer tick.
    float delay = std::isfinite(time) && time > 0.f ? time : 0.f;
    if (act) Timer::Instance()->AddTimerTask(delay, std::move(act), std::move(target), 1);
}

Tween DoTw::DoColor(Object* trans, const Vector3& color, float time, float alpha, ActionEx act) {
    Node* n = NodeOf(trans);
    if (!n) return {};
    Color to{color.x, color.y, color.z, alpha};
    // act is moved out here, which is fine because each use of tint returns immediately and so at
    // most one runs.
    auto tint = [&](auto* component) {
        return WithDone(UiTweens::ColorTo(component, to, time).SetEase(Ease::InQuart), std::move(act));
    };
    if (auto* image = n->GetComponent<Image>()) return tint(image);
    if (auto* sprite = n->GetComponent<SpriteRenderer>()) return tint(sprite);
    if (auto* label = n->GetComponent<Text>()) return tint(label);
    if (auto* world = n->GetComponent<skeletal::SkeletonSprite>()) {
        // Four channels in parallel; the alpha's tween calls back and is the one returned.
        DoTwSkelChannel(world, 0, to.r, time);
        DoTwSkelChannel(world, 1, to.g, time);
        DoTwSkelChannel(world, 2, to.b, time);
        return WithDone(DoTwSkelChannel(world, 3, to.a, time), std::move(act));
    }
    return {};
}

// Both colours must parse before anything changes. Unlike DoColor, this tints every matching
// component on the node, and act is copied to each tween: a node with an Image and a Text calls it
// twice.
void DoTw::FadeColorFromTo(Object* trans, const std::string& from, const std::string& to, float time, ActionEx act) {
    Node* n = NodeOf(trans);
    Color a, b;
    if (!n || !HtmlColor::TryParse(from, a) || !HtmlColor::TryParse(to, b)) return;
    auto run = [&](auto* component) {
        if (!component) return;
        component->color = a;
        WithDone(UiTweens::ColorTo(component, b, time).SetEase(Ease::InQuart), act);
    };
    run(n->GetComponent<Image>());
    run(n->GetComponent<SpriteRenderer>());
    run(n->GetComponent<Text>());
    if (auto* world = n->GetComponent<skeletal::SkeletonSprite>()) {
        world->SetColor(a);
        Ref<skeletal::SkeletonSprite> target(world);
        // A single 0 to 1 tween blends all four channels together, so the skeleton needs only one
        // callback.
        Delegate<float> onValue = [target, a, b](float f) {
            if (target) target->SetColor(Color::Lerp(a, b, f));
        };
        WithDone(Tweens::Value(0.f, 1.f, time, std::move(onValue)).SetTarget(world), act);
    }
}

Tween DoTw::DoFillAmount(Object* nd, float start, float end, float time) {
    auto* image = ComponentOf<Image>(nd);
    if (!image) return {};
    // A negative start means to begin from the current fill; DoSliderValue treats its start the
    // same way.
    if (start >= 0) image->SetFillAmount(start);
    return UiTweens::FillTo(image, end, time);
}

Tween DoTw::DoSliderValue(Object* nd, float start, float end, float time) {
    auto* slider = ComponentOf<Slider>(nd);
    if (!slider) return {};
    if (start >= 0) slider->SetValue(start);
    return UiTweens::ValueTo(slider, end, time);
}

// Tweens the sprite's size along axis 0 only; DoProressY does the same for axis 1.
Tween DoTw::DoProressX(Object* nd, float val, float time) {
    return UiTweens::SpriteSizeTo(ComponentOf<SpriteRenderer>(nd), 0, val, time);
}

Tween DoTw::DoProressY(Object* nd, float val, float time) {
    return UiTweens::SpriteSizeTo(ComponentOf<SpriteRenderer>(nd), 1, val, time);
}

// --- Guides and lines ---

void DoTw::DoNewFinger(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off, bool isPaint,
                       const std::string& drawColor, Value scale) {
    // An omitted or non-numeric scale counts as 1.
    float circle = scale.IsNumber() ? static_cast<float>(scale.AsNumber()) : 1.f;
    FingerGuide::ShowNew(finger, startp, endp, cam, off, isPaint, drawColor, circle);
}

void DoTw::DoFinger(Object* finger, Object* startp, Object* endp, Object* cam, const Vector3& off) {
    FingerGuide::Show(finger, startp, endp, cam, off);
}

Tween DoTw::DrawLine(Object* parent, Object* line, const Vector3& p1, const Vector3& p2, float time, ActionEx act) {
    Node* template_ = NodeOf(line);
    if (!template_) return {};
    // The line given is a template: each call adds a new copy and leaves the template alone. The
    // copy is not removed here when the tween ends.
    Node* copy = template_->Instantiate(nullptr);
    if (!copy) return {};
    copy->SetActive(true);
    if (Transform* p = TransformOf(parent)) copy->GetTransform()->SetParent(p, true);
    Transform* t = copy->GetTransform();
    t->SetPosition(p1);
    auto* rect = dynamic_cast<RectTransform*>(t);
    if (!rect) return {};
    Vector3 d = p2 - p1;
    // Turns the line's downward axis towards p2, so growth in height runs from p1 to p2, provided
    // the pivot is at the top edge.
    t->SetRotation(TweenTargets::FromTo(Vector3(0, -1, 0), d));
    // The width stays and the height becomes the distance plus 10: from (0, 0, 0) to (30, 40, 0)
    // it is 50 + 10 = 60.
    Vector2 size{rect->GetSizeDelta().x, d.Magnitude() + 10.f};
    return WithDone(UiTweens::SizeTo(rect, size, time), std::move(act));
}

// Viewport coordinates scaled by the rect's size, giving an offset from its lower left corner:
// viewport (0.25, 0.5) on a 1920 by 1080 rect gives (480, 540). A missing rect or camera gives (0,
// 0), which looks the same as a point in that corner.
Vector2 DoTw::WorldToUiCanvasPosition(Object* canvasRectTransform, Object* camera, const Vector3& worldPosition) {
    RectTransform* rect = RectOf(canvasRectTransform);
    Camera* c = TweenTargets::CameraOf(camera);
    if (!rect || !c) return {};
    Vector3 viewport = c->WorldToViewportPoint(worldPosition);
    Rect r = rect->GetRect();
    return {viewport.x * r.width, viewport.y * r.height};
}

// Returns the main camera's screen pixels without any canvas scaling, so the result differs from
// WorldToUiCanvasPosition when the canvas is not the size of the screen.
Vector2 DoTw::World2UI(const Vector3& worldPos) {
    Camera* main = Camera::Main();
    if (!main) return {};
    Vector3 screen = main->WorldToScreenPoint(worldPos);
    return {screen.x, screen.y};
}

// --- Registration ---

void DoTw::Register(TypeRegistry& r) {
    // Makes a repeated call harmless. The strings below are the names scripts use, so they must
    // stay as they are even if a C++ function is renamed.
    if (r.Find("DoTw")) return;
    r.Static("DoTw")
        .StaticField("timeCount", &timeCount)
        .StaticMethod("DelayCall", &DoTw::DelayCall, Optional{1})
        .StaticMethod("LoopCall", &DoTw::LoopCall)
        .StaticMethod("DoWithFloat", &DoTw::DoWithFloat, Optional{2})
        .StaticMethod("PauseTween", &DoTw::PauseTween, Optional{1})
        .StaticMethod("PlayTween", &DoTw::PlayTween)
        .StaticMethod("DoKillAll", &DoTw::DoKillAll)
        .StaticMethod("DoKill", &DoTw::DoKill)
        .StaticMethod("DoMove", &DoTw::DoMove, Optional{1})
        .StaticMethod("DoLocalMove", &DoTw::DoLocalMove, Optional{1})
        .StaticMethod("DoRectMove", &DoTw::DoRectMove, Optional{1})
        .StaticMethod("DoMoveBy", &DoTw::DoMoveBy, Optional{1})
        .StaticMethod("DoMoveClone", &DoTw::DoMoveClone, Optional{1})
        .StaticMethod("TweenForward", &DoTw::TweenForward, Optional{2})
        .StaticMethod("DoMoveAttach", &DoTw::DoMoveAttach, Optional{3})
        .StaticMethod("DoJumpAttach", &DoTw::DoJumpAttach, Optional{2})
        .StaticMethod("DoJumpAttach2", &DoTw::DoJumpAttach2, Optional{2})
        .StaticMethod("DoPath", &DoTw::DoPath, Optional{2})
        .StaticMethod("DoLocalPath", &DoTw::DoLocalPath, Optional{3})
        .StaticMethod("DoScale", &DoTw::DoScale, Optional{1})
        .StaticMethod("DoScaleVec", &DoTw::DoScaleVec, Optional{1})
        .StaticMethod("DoScaleX", &DoTw::DoScaleX, Optional{1})
        .StaticMethod("DoScaleY", &DoTw::DoScaleY, Optional{1})
        .StaticMethod("DoBreath", &DoTw::DoBreath)
        .StaticMethod("DoShake", &DoTw::DoShake)
        .StaticMethod("DoRotateZ", &DoTw::DoRotateZ)
        .StaticMethod("RotateTo", &DoTw::RotateTo)
        .StaticMethod("RotateToVec", &DoTw::RotateToVec)
        .StaticMethod("RotateCircle", &DoTw::RotateCircle)
        .StaticMethod("DoLookAt", &DoTw::DoLookAt, Optional{2})
        .StaticMethod("DoFade", &DoTw::DoFade, Optional{1})
        .StaticMethod("DoFadeWithChildren", &DoTw::DoFadeWithChildren, Optional{2})
        .StaticMethod("DoColor", &DoTw::DoColor, Optional{1})
        .StaticMethod("FadeColorFromTo", &DoTw::FadeColorFromTo, Optional{1})
        .StaticMethod("DoFillAmount", &DoTw::DoFillAmount)
        .StaticMethod("DoSliderValue", &DoTw::DoSliderValue)
        .StaticMethod("DoProressX", &DoTw::DoProressX)
        .StaticMethod("DoProressY", &DoTw::DoProressY)
        .StaticMethod("DoNewFinger", &DoTw::DoNewFinger, Optional{6})
        .StaticMethod("DoFinger", &DoTw::DoFinger, Optional{3})
        .StaticMethod("DrawLine", &DoTw::DrawLine, Optional{1})
        .StaticMethod("WorldToUiCanvasPosition", &DoTw::WorldToUiCanvasPosition)
        .StaticMethod("World2UI", &DoTw::World2UI);
}
