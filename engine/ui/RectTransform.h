#pragma once
// The placement of a UI rectangle: anchors (normalised points of the parent rectangle), a
// pivot, a size delta and the anchored position (the pivot's offset from the anchors'
// reference point). The rectangle follows its parent: when a parent's size changes, each
// child keeps its anchored position and its offsets from stretched anchors.
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
    SPROUT_OBJECT(RectTransform, Transform)
public:
    Vector2 GetAnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 GetAnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 GetPivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    Vector2 GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Offsets of the lower left and upper right corners from their anchors.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local units, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    // Sets the width (axis 0) or height (axis 1) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 out[4]) const;

    RectTransform* ParentRect() const;

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;  // in the parent's local space
    // Applies a change to this rectangle, keeping the anchored positions of it and of every
    // rectangle below it.
    template <class F>
    void ChangeRect(F&& change);
    void CollectSubtree(std::vector<std::pair<RectTransform*, Vector2>>& out);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
