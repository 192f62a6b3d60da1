/*
 * Moves the content rectangle in response to drags, the wheel, scroll bars and a per-frame glide
 * or spring. Those paths write the content's anchored position; ContentBounds and ViewBounds
 * measure the result in viewport units, and CalculateOffset tells how far the content has to go
 * back to cover the view. OnLateTick applies spring or inertia while no drag runs and, during a
 * drag, estimates the velocity that will carry on after release. The paths end in UpdateScrollbars
 * and then Notify, so bars and listeners follow.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
// Maps any overstretch to a visible one that grows ever more slowly and stays below viewSize,
// keeping the sign. For 100 units in a 100-unit view it gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target (the smooth follow of an elastic edge).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when out has reached or passed the target from the side it started on; stopping there
    // prevents an overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::GetContent() const { return dynamic_cast<RectTransform*>(content_.Get()); }

RectTransform* ScrollRect::GetViewport() const {
    if (auto* v = dynamic_cast<RectTransform*>(viewport_.Get())) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    hbar_ = Ref<Scrollbar>(s);
    if (s && IsActiveAndEnabled()) OnEnable();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    vbar_ = Ref<Scrollbar>(s);
    if (s && IsActiveAndEnabled()) OnEnable();
}

void ScrollRect::OnEnable() {
    // The listeners keep this Ref rather than the bare pointer and test it on each call before
    // using it.
    Ref<ScrollRect> self(this);
    // The scroll bars steer the view; a listener of the script side is left alone.
    auto hook = [&](Scrollbar* bar, int axis) {
        if (!bar) return;
        // The object's address plus the axis gives each of the two hooks its own id, by which it
        // can be found again for removal.
        const void* id = reinterpret_cast<const char*>(this) + axis;
        // Removing first keeps repeated calls from stacking up listeners, as the scroll bar
        // setters call OnEnable again on an enabled view.
        bar->GetOnValueChanged()->RemoveListener(Delegate<float>([](float) {}, id));
        bar->GetOnValueChanged()->AddListener(Delegate<float>(
            [self, axis](float v) {
                if (ScrollRect* s = self.Get()) s->SetNormalizedPosition(v, axis);
            },
            id));
    };
    hook(hbar_.Get(), 0);
    hook(vbar_.Get(), 1);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
    for (int axis = 0; axis < 2; ++axis)
        if (Scrollbar* bar = (axis == 0 ? hbar_ : vbar_).Get())
            bar->GetOnValueChanged()->RemoveListener(
                Delegate<float>([](float) {}, reinterpret_cast<const char*>(this) + axis));
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = GetViewport();
    if (!v) return {};
    Rect r = v->GetRect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = GetContent();
    RectTransform* v = GetViewport();
    // With no content the bounds equal the view's, so nothing is hidden and no offset arises.
    if (!c || !v) return ViewBounds();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 toView = v->WorldToLocal();
    // Starts inside out, so the first corner replaces both limits.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : corners) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Bounds view = ViewBounds();
    Vector2 pivot = c->GetPivot();
    for (int a = 0; a < 2; ++a) {
        float& mn = a == 0 ? b.min.x : b.min.y;
        float& mx = a == 0 ? b.max.x : b.max.y;
        float viewSize = a == 0 ? view.Size().x : view.Size().y;
        // For a view 300 high and content 100 high with pivot y 1, extra is 200: the minimum drops
        // by 200 and the maximum stays, which keeps the content aligned to the top.
        float extra = viewSize - (mx - mn);
        if (extra > 0) {
            float p = a == 0 ? pivot.x : pivot.y;
            mn -= extra * p;
            mx += extra * (1 - p);
        }
    }
    return b;
}

// Returns the correction to add after moving the content by delta so that it covers the view
// again. With a view of 0 to 100 and content of 0 to 300, a delta of 20 opens a gap on the left
// and yields -20. The 0.001 margin ignores rounding noise.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        float minOffset = v.min.x - c.min.x, maxOffset = v.max.x - c.max.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = v.min.y - c.min.y, maxOffset = v.max.y - c.max.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds c = ContentBounds(), v = ViewBounds();
    float cmin = axis == 0 ? c.min.x : c.min.y, vmin = axis == 0 ? v.min.x : v.min.y;
    float hidden = (axis == 0 ? c.Size().x - v.Size().x : c.Size().y - v.Size().y);
    // With practically nothing hidden the division would blow up, so the result is just one end or
    // the other.
    if (hidden <= 0.001f) return vmin > cmin ? 1.f : 0.f;
    // A view of 0 to 100 over content of -50 to 250 hides 200 units, giving 50 / 200 = 0.25.
    return (vmin - cmin) / hidden;
}

// Drag, wheel and glide go through here, so a disabled axis keeps its old position whatever they
// computed.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = GetContent();
    if (!c) return;
    Vector2 old = c->GetAnchoredPosition();
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    if (p != old) c->SetAnchoredPosition(p);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = GetContent();
    if (!c || !std::isfinite(value)) return;
    Bounds cb = ContentBounds(), v = ViewBounds();
    float hidden = axis == 0 ? cb.Size().x - v.Size().x : cb.Size().y - v.Size().y;
    float cmin = axis == 0 ? cb.min.x : cb.min.y, vmin = axis == 0 ? v.min.x : v.min.y;
    // The inverse of NormalizedPosition: 0.25 with 200 hidden units puts the content's minimum 50
    // below the view's. The value is not clamped, and the axis moves even when its horizontal or
    // vertical flag is off.
    float want = vmin - value * hidden;
    float delta = want - cmin;
    if (std::fabs(delta) < 0.01f) return;
    Vector2 p = c->GetAnchoredPosition();
    (axis == 0 ? p.x : p.y) += delta;
    c->SetAnchoredPosition(p);
    // Otherwise a glide still in progress would carry the content away from the requested
    // position.
    velocity = {};
    UpdateScrollbars();
    Notify();
}

void ScrollRect::UpdateScrollbars() {
    Bounds c = ContentBounds(), v = ViewBounds();
    if (Scrollbar* h = hbar_.Get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        h->SetSize(c.Size().x > 0 ? Clamp01(v.Size().x / c.Size().x) : 1.f);
        // Setting the value silently keeps the bar from calling back into SetNormalizedPosition
        // through its listener.
        h->SetValueWithoutNotify(NormalizedPosition(0));
    }
    if (Scrollbar* s = vbar_.Get()) {
        s->SetSize(c.Size().y > 0 ? Clamp01(v.Size().y / c.Size().y) : 1.f);
        s->SetValueWithoutNotify(NormalizedPosition(1));
    }
}

void ScrollRect::Notify() {
    Vector2 n = GetNormalizedPosition();
    if (n == lastNormalized_ && n.x == lastNormalized_.x && n.y == lastNormalized_.y) return;
    // Stored before the event goes out, so a listener that moves the view again compares against
    // the current position.
    lastNormalized_ = n;
    onValueChanged_.InvokeFrom(this, n);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // A press stops a running glide even if no drag follows.
    if (e.button == PointerButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !GetContent()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewport(), e.position, dynamic_cast<Camera*>(e.pressEventCamera()), local))
        return;
    // OnDrag measures from these fixed start points instead of adding up steps, so the content
    // stays under the pointer and errors do not build up.
    pointerStart_ = local;
    contentStart_ = GetContent()->GetAnchoredPosition();
    prevPosition_ = contentStart_;
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !GetContent()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewport(), e.position, dynamic_cast<Camera*>(e.pressEventCamera()), local))
        return;
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The offset is taken for the wanted position, not the current one, hence the difference as
    // delta.
    Vector2 offset = CalculateOffset(position - GetContent()->GetAnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        // Position now sits exactly at the edge, and the damped stretch is put back on top. An
        // offset of -100 in a 100-wide view leaves the content about 35.5 units past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.Size().y);
    }
    SetContentAnchoredPosition(position);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Other pointers may end their own drags without stopping this one.
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = GetContent();
    if (!c || !IsActiveAndEnabled()) return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y;  // wheel up scrolls the content down
    // In a view that scrolls along one axis only, the wheel's stronger other axis is used for it.
    if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    Vector2 position = c->GetAnchoredPosition() + d * (scrollSensitivity * 20);
    // Only Clamped is held at the edge here; Elastic may pass it and is pulled back by OnLateTick.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->GetAnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateScrollbars();
    Notify();
}

void ScrollRect::OnLateTick() {
    RectTransform* c = GetContent();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    // At dt 0, as on a frame without elapsed time, there is no motion to apply.
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = c->GetAnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& pos = a == 0 ? position.x : position.y;
            float& vel = a == 0 ? velocity.x : velocity.y;
            float off = a == 0 ? offset.x : offset.y;
            // Each axis chooses for itself: past an edge it springs back, with vel as the spring's
            // speed, while the other may still glide.
            if (movementType == MovementType::Elastic && off != 0) {
                pos = SmoothDamp(pos, pos + off, vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135 a
                // speed of 1000 falls to 135 after one second. Below 1 unit per second it is cut
                // to 0, as the decay alone would trail on.
                vel *= std::pow(Clamp01(decelerationRate), dt);
                if (std::fabs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        }
        // The glide may have run past an edge in this very step, so the new position is checked
        // again.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->GetAnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 now = c->GetAnchoredPosition();
        Vector2 v = (now - prevPosition_) / dt;
        // Blends in the latest speed to smooth out jerky pointer steps: at dt 0.02 a fifth of the
        // difference is taken, and from 0.1 upwards all of it.
        velocity = velocity + (v - velocity) * Clamp01(dt * 10);
    }
    // Recorded after any movement, so the next tick measures just the distance covered since this
    // one.
    prevPosition_ = c->GetAnchoredPosition();
    UpdateScrollbars();
    Notify();
}

// The movement type passes as an int, and numbers outside 0 to 2 leave it unchanged.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Base<Component>()
        .Property("content", &ScrollRect::GetContent, &ScrollRect::SetContent, true)
        .Property("viewport", &ScrollRect::GetViewport, &ScrollRect::SetViewport, true)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Property("movementType", [](ScrollRect* s) { return static_cast<int>(s->movementType); },
                  [](ScrollRect* s, int m) { if (m >= 0 && m <= 2) s->movementType = static_cast<MovementType>(m); }, true)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity, "", false)
        .Property("horizontalScrollbar", &ScrollRect::GetHorizontalScrollbar, &ScrollRect::SetHorizontalScrollbar, true)
        .Property("verticalScrollbar", &ScrollRect::GetVerticalScrollbar, &ScrollRect::SetVerticalScrollbar, true)
        .Property("horizontalNormalizedPosition", &ScrollRect::GetHorizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::GetVerticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition)
        .Property("normalizedPosition", &ScrollRect::GetNormalizedPosition, &ScrollRect::SetNormalizedPositionBoth)
        .Property("onValueChanged", &ScrollRect::GetOnValueChanged)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
