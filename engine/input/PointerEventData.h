#pragma once
// What a pointer handler is told: the pointer's id and position, where it was pressed, what
// it is over, what it pressed and drags, and the cameras of the press and of the hover.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class Node;
template <class T>
class TypeBuilder;

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public Object {
    SPROUT_OBJECT(PointerEventData, Object)
public:
    // Mouse buttons are pointers -1 (left), -2 (right), -3 (middle); touches are their finger id.
    int64_t pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<Node> pointerEnter;
    Ref<Node> pointerPress;
    Ref<Node> lastPress;
    Ref<Node> rawPointerPress;
    Ref<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<Node>> hovered;

    // The cameras are Camera components (or none for overlay canvases).
    Component* enterEventCamera() const;
    Component* pressEventCamera() const;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    void Reset() { used = false; }

    static void Reflect(TypeBuilder<PointerEventData>& t);
};

}  // namespace engine
