#pragma once
// Drag-and-drop of a UI element inside its canvas, driven by the UI event system. Dropping it
// on a registered target rectangle (the first in registration order that holds the pointer)
// calls that target's callback and leaves the element there; dropping it elsewhere sends it
// back to orgPos (0.2 s, overshooting) and calls "EndDrag". Option events ("PointDown",
// "PointClick", "PointEnter", "PointExit", "BeginDrag", "EndDrag") are called without argument.
//
// Registering a target again replaces its entry (the convention of every callback table).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/tween/Tween.h"
#include "interaction/CallBackFun.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class DragBhv : public engine::Component,
                public engine::PointerDownHandler,
                public engine::PointerUpHandler,
                public engine::PointerClickHandler,
                public engine::PointerEnterHandler,
                public engine::PointerExitHandler,
                public engine::BeginDragHandler,
                public engine::DragHandler,
                public engine::EndDragHandler {
    SPROUT_OBJECT(DragBhv, engine::Component)
public:
    using Callback = engine::Delegate<>;

    std::vector<std::pair<std::string, CallBackFunPtr>> optEvents;
    std::optional<std::vector<std::pair<engine::Ref<engine::RectTransform>, Callback>>> triggerEvents;
    engine::Vector2 orgPos;
    engine::Ref<engine::RectTransform> rtrans;
    engine::Ref<engine::Canvas> canvas;
    engine::Vector2 offPos;
    bool dragActived = false;
    bool isActive = true;
    bool isDragEnable = false;
    bool EnterScale = false;  // Editor
    engine::Vector3 orgScale{1, 1, 1};
    engine::Tween DownUpAct;

    // Ignored while inactive; a missing rectangle registers nothing.
    void SetTriggerArea(engine::RectTransform* trans, Callback act);
    void SetOptEvent(const std::string& name, Callback act, bool once);
    void SetActive(bool act);
    void SetDragEnable(bool act);
    void RefreshPos();
    void SetCanvas(engine::Node* node);

    static constexpr float kPressScale = 0.9f;
    static constexpr float kEnterScale = 1.5f;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<DragBhv>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void CallOpt(const char* name);
    bool PointerInCanvas(engine::PointerEventData& e, engine::Vector2& local) const;
    engine::Vector3 pressFrom_;  // local scale when the press tween was made
};
