/*
 * Turns anchors, pivot and size delta into a rectangle, and converts between anchored and local
 * positions. The position is kept as the Transform base's local position; the anchored one is
 * worked out as its distance from AnchorReference, which depends on the parent's rectangle. Sizes
 * are likewise computed on demand, by recursion up through the parents. An edit to anchors, pivot
 * or size delta could therefore shift anchored positions, so those setters go through ChangeRect,
 * which saves and restores them for the subtree.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// Swaps a NaN or infinite component for 0, so that one bad input does not spread to the rectangles
// below.
Vector2 Finite(const Vector2& v) { return {std::isfinite(v.x) ? v.x : 0.f, std::isfinite(v.y) ? v.y : 0.f}; }
}  // namespace

RectTransform* RectTransform::ParentRect() const { return dynamic_cast<RectTransform*>(GetParent()); }

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect();
    return p ? p->Size() : Vector2{};
}

Vector2 RectTransform::Size() const {
    Vector2 ps = ParentSize();
    // The anchors' span takes a share of the parent and the size delta is added: parent width 800,
    // anchors 0.25 to 0.75 and delta -20 give 380. Without a parent rectangle only the delta
    // counts.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect();
    if (!p) return {};
    Rect pr = p->GetRect();
    // The pivot picks the point between the anchors. With a parent spanning -100 to 100, anchors 0
    // and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector2 RectTransform::GetAnchoredPosition() const {
    Vector3 lp = GetLocalPosition();
    return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Vector2 p = Finite(v) + AnchorReference();
    SetLocalPosition({p.x, p.y, GetLocalPosition().z});
}

Vector3 RectTransform::GetAnchoredPosition3D() const {
    Vector2 a = GetAnchoredPosition();
    return {a.x, a.y, GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Vector2 p = Finite({v.x, v.y}) + AnchorReference();
    SetLocalPosition({p.x, p.y, std::isfinite(v.z) ? v.z : 0.f});
}

void RectTransform::CollectSubtree(std::vector<std::pair<RectTransform*, Vector2>>& out) {
    Node* n = GetNode();
    if (!n) return;
    // A child without a RectTransform ends the walk on its branch: rectangles under it have no
    // parent rectangle, so their reference point stays at zero.
    for (auto& c : n->Children())
        if (auto* rt = dynamic_cast<RectTransform*>(c->GetTransform())) {
            out.emplace_back(rt, rt->GetAnchoredPosition());
            rt->CollectSubtree(out);
        }
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    // Anchored positions must be read before the change, since afterwards the same local positions
    // would be measured from new reference points.
    Vector2 own = GetAnchoredPosition();
    std::vector<std::pair<RectTransform*, Vector2>> below;
    CollectSubtree(below);
    change();
    SetAnchoredPosition(own);
    // Parents come before their children in the list, so each child sees its parent's new rect.
    for (auto& [rt, anchored] : below) rt->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& v) { ChangeRect([&] { anchorMin_ = Finite(v); }); }
void RectTransform::SetAnchorMax(const Vector2& v) { ChangeRect([&] { anchorMax_ = Finite(v); }); }
void RectTransform::SetPivot(const Vector2& v) { ChangeRect([&] { pivot_ = Finite(v); }); }

void RectTransform::SetSizeDelta(const Vector2& v) {
    Vector2 f = Finite(v);
    // An unchanged size skips the walk over the subtree; the separate x and y tests demand an
    // exact match.
    if (f == sizeDelta_ && f.x == sizeDelta_.x && f.y == sizeDelta_.y) return;
    ChangeRect([&] { sizeDelta_ = f; });
}

Vector2 RectTransform::GetOffsetMin() const {
    return GetAnchoredPosition() - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower left corner while the upper right stays put. With pivot 0.5 and an offset of
    // 10, the size shrinks by 10 and the position moves by 5, so the far corner changes by 5 - 5 =
    // 0.
    Vector2 offset = Finite(v) - GetOffsetMin();
    Vector2 size = sizeDelta_ - offset;
    Vector2 pos = GetAnchoredPosition() + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = Finite(v) - GetOffsetMax();
    Vector2 size = sizeDelta_ + offset;
    Vector2 pos = GetAnchoredPosition() + Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    Vector2 ps = ParentSize();
    Vector2 sd = sizeDelta_;
    // Solves Size() for the delta: a wanted width of 300 in a 400-wide parent with anchors 0 and 1
    // needs -100.
    if (axis == 0) sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = GetRect();
    Matrix4x4 m = LocalToWorld();
    out[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
    out[1] = m.MultiplyPoint3x4({r.x, r.yMax(), 0});
    out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint3x4({r.xMax(), r.y, 0});
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Base<Transform>()
        .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin, true)
        .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax, true)
        .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot, true)
        .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta, true)
        .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition, true)
        .Property("anchoredPosition3D", &RectTransform::GetAnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
        .Property("offsetMin", &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax)
        .Property("rect", &RectTransform::GetRect)
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
}

}  // namespace engine
