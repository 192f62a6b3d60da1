#pragma once
// A scroll view: dragging (or the wheel) moves its content inside the viewport, clamped or
// springing back at the edges, gliding on with inertia after a release. Normalised positions
// run 0..1 across the part of the content that is hidden; scroll bars follow and steer them.
#include "engine/input/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine {


enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    SPROUT_OBJECT(ScrollRect, Component)
public:
    RectTransform* GetContent() const;
    void SetContent(RectTransform* c) { content_ = Ref<Component>(c); }
    RectTransform* GetViewport() const;  // its own rectangle when none is set
    void SetViewport(RectTransform* v) { viewport_ = Ref<Component>(v); }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity;
    Scrollbar* GetHorizontalScrollbar() const { return hbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* GetVerticalScrollbar() const { return vbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);
    ScrollRectEvent* GetOnValueChanged() { return &onValueChanged_; }

    float GetHorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float GetVerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    Vector2 GetNormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPositionBoth(const Vector2& v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateTick() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in the viewport's units, at least as large as the view
    Vector2 CalculateOffset(const Vector2& delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float v, int axis);
    void SetContentAnchoredPosition(Vector2 p);
    void UpdateScrollbars();
    void Notify();

    Ref<Component> content_, viewport_;
    Ref<Scrollbar> hbar_, vbar_;
    ScrollRectEvent onValueChanged_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, prevPosition_, lastNormalized_{-1, -1};
    int64_t dragPointer_ = 0;
};

}  // namespace engine
