/*
 * Makes a canvas element draggable and tests the release point against registered rectangles.
 * Positions are worked out in the plane of the nearest canvas, relative to a home position taken
 * at start or on activation. A drag records the pointer's starting point, moves the element by the
 * pointer's travel, and ends either in the first matching rectangle's callback or with a return
 * home and "EndDrag". Press and hover scaling run beside this.
 */
#include "interaction/DragBhv.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
// Prefers the camera of the press, so a drag keeps one camera while it passes over other elements.
// The result is null when neither camera is there.
const engine::Camera* DragBhvEventCamera(engine::PointerEventData& e) {
    return dynamic_cast<const engine::Camera*>(e.pressEventCamera() ? e.pressEventCamera() : e.enterEventCamera());
}
}  // namespace

// Registering a rectangle again replaces its entry and moves it to the end. The order matters
// because OnEndDrag stops at the first hit. An empty act still makes the rectangle a valid drop
// target.
void DragBhv::SetTriggerArea(engine::RectTransform* trans, Callback act) {
    if (!isActive || !trans) return;
    if (!triggerEvents) triggerEvents.emplace();
    std::erase_if(*triggerEvents, [&](const auto& e) { return e.first.Get() == trans; });
    triggerEvents->emplace_back(engine::Ref<engine::RectTransform>(trans), std::move(act));
}

// A name has at most one record; an empty act just removes it.
void DragBhv::SetOptEvent(const std::string& name, Callback act, bool once) {
    if (!isActive) return;
    std::erase_if(optEvents, [&](const auto& e) { return e.first == name; });
    if (act) optEvents.emplace_back(name, std::make_shared<CallBackFun>(std::move(act), once));
}

void DragBhv::SetActive(bool act) {
    isActive = act;
    // The place where the element stands on activation becomes its new home.
    if (act) RefreshPos();
}

void DragBhv::SetDragEnable(bool act) {
    isDragEnable = act;
    // Sets the flag directly, so unlike SetActive(true) it leaves the home position alone.
    if (act) isActive = true;
}

void DragBhv::RefreshPos() {
    if (auto* r = dynamic_cast<engine::RectTransform*>(GetTransform())) orgPos = r->GetAnchoredPosition();
}

void DragBhv::SetCanvas(engine::Node* node) {
    // Reset first, so no earlier canvas remains when the search up the parents finds none.
    canvas.Reset();
    for (engine::Node* n = node; n; n = n->GetParent())
        if (auto* c = n->GetComponent<engine::Canvas>()) {
            canvas = engine::Ref<engine::Canvas>(c);
            return;
        }
}

void DragBhv::CallOpt(const char* name) {
    auto it = std::find_if(optEvents.begin(), optEvents.end(), [&](const auto& e) { return e.first == name; });
    if (it == optEvents.end()) return;
    // The shared pointer is copied so that the record outlives the call even if the callback
    // replaces or removes its own entry.
    CallBackFunPtr rec = it->second;
    rec->Call();
}

// Converts the pointer position to the canvas's local space. It returns false when there is no
// canvas or the conversion fails, and without a canvas local is left untouched.
bool DragBhv::PointerInCanvas(engine::PointerEventData& e, engine::Vector2& local) const {
    engine::Canvas* c = canvas.Get();
    engine::RectTransform* plane = c ? c->GetRectTransform() : nullptr;
    return plane && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(plane, e.position,
                                                                                     DragBhvEventCamera(e), local);
}

void DragBhv::OnStart() {
    rtrans = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
    RefreshPos();
    engine::Log::Info("Drag " + GetName() + " Org Pos ; " + orgPos.ToString());
    SetCanvas(GetNode());
    orgScale = GetTransform()->GetLocalScale();
}

void DragBhv::OnDestroy() {
    optEvents.clear();
    triggerEvents.reset();
    DownUpAct.Kill();
}

void DragBhv::OnPointerDown(engine::PointerEventData&) {
    if (!isActive) return;
    CallOpt("PointDown");
    // The kept press tween is replayed from its first starting scale. A new tween made while the
    // element is still enlarged would take that size as its base, and pressFrom_ would be lost.
    if (DownUpAct.IsActive()) {
        DownUpAct.Restart();
        return;
    }
    pressFrom_ = GetTransform()->GetLocalScale();
    DownUpAct = engine::TransformTweens::Scale(GetTransform(), pressFrom_ * kPressScale, 0.1f).SetKeep(true);
}

// Not gated by isActive, so an element switched off during a press still shrinks back. A press
// tween stopped after 0.04 of its 0.1 s is undone in 0.04 s, a finished one in 0.1 s.
void DragBhv::OnPointerUp(engine::PointerEventData&) {
    if (!DownUpAct.IsActive()) return;
    // Backwards: from where the press tween is back to where it started, in the time it ran.
    const float ran = DownUpAct.IsComplete() ? DownUpAct.Duration() : DownUpAct.Elapsed();
    DownUpAct.Pause();
    engine::TransformTweens::Scale(GetTransform(), pressFrom_, ran);
}

void DragBhv::OnPointerClick(engine::PointerEventData&) {
    if (isActive) CallOpt("PointClick");
}

void DragBhv::OnPointerEnter(engine::PointerEventData&) {
    if (!isActive) return;
    if (EnterScale) engine::TransformTweens::Scale(GetTransform(), engine::Vector3(kEnterScale, kEnterScale, kEnterScale), 0.2f);
    CallOpt("PointEnter");
}

void DragBhv::OnPointerExit(engine::PointerEventData&) {
    if (!isActive) return;
    // While a drag is under way the pointer may leave the element without shrinking it; OnEndDrag
    // restores the scale instead.
    if (!dragActived && EnterScale) engine::TransformTweens::Scale(GetTransform(), engine::Vector3(1, 1, 1), 0.2f);
    CallOpt("PointExit");
}

void DragBhv::OnBeginDrag(engine::PointerEventData& e) {
    if (!isActive || !isDragEnable) return;
    dragActived = true;
    // The grab point that OnDrag subtracts, so the element does not jump to put its pivot under
    // the pointer.
    PointerInCanvas(e, offPos);
    CallOpt("BeginDrag");
}

void DragBhv::OnDrag(engine::PointerEventData& e) {
    if (!isActive || !isDragEnable) return;
    engine::Vector2 p;
    if (!PointerInCanvas(e, p)) return;
    // The travel is added to the home position, not to the current one, so errors do not add up
    // between events. With orgPos (100, 50), offPos (10, 10) and p (30, 5) the element goes to
    // (120, 45).
    if (auto* r = rtrans.Get()) r->SetAnchoredPosition(orgPos + (p - offPos));
}

// The first rectangle that contains the pointer wins. Its callback then decides what becomes of
// the element: there is no move home and no "EndDrag", which is reported only after a miss.
void DragBhv::OnEndDrag(engine::PointerEventData& e) {
    if (!isActive || !isDragEnable) return;
    if (EnterScale) engine::TransformTweens::Scale(GetTransform(), engine::Vector3(1, 1, 1), 0.2f);
    dragActived = false;
    if (triggerEvents) {
        const engine::Camera* cam = DragBhvEventCamera(e);
        for (const auto& [rect, act] : *triggerEvents) {
            engine::RectTransform* r = rect.Get();
            if (!r || !engine::RectTransformUtility::RectangleContainsScreenPoint(r, e.position, cam)) continue;
            engine::Log::Info("Drag End in ; " + r->GetNode()->GetName());
            Callback call = act;  // the callback may change the table
            if (call) call();
            // Leaving here also ends the loop, whose iterators the callback may have invalidated
            // by changing the table.
            return;
        }
    }
    // OutBack carries the element slightly past its home position before it settles there.
    if (auto* r = rtrans.Get()) engine::UiTweens::AnchorMove(r, orgPos, 0.2f).SetEase(engine::Ease::OutBack);
    CallOpt("EndDrag");
}

void DragBhv::Reflect(engine::TypeBuilder<DragBhv>& t) {
    t.Base<engine::Component>()
        .Field("orgPos", &DragBhv::orgPos, "anchored position to return to", false)
        .Field("rtrans", &DragBhv::rtrans, "the element's own rectangle", false)
        .Field("canvas", &DragBhv::canvas, "nearest canvas at or above the element", false)
        .Field("offPos", &DragBhv::offPos, "pointer position in the canvas at drag start", false)
        .Field("dragActived", &DragBhv::dragActived, "a drag is under way", false)
        .Field("isActive", &DragBhv::isActive, "the element reacts")
        .Field("isDragEnable", &DragBhv::isDragEnable, "the element can be dragged")
        .Field("EnterScale", &DragBhv::EnterScale, "scale up on hover")
        .Field("orgScale", &DragBhv::orgScale, "local scale at start", false)
        .Method("SetTriggerArea", &DragBhv::SetTriggerArea, engine::Optional{1})
        .Method("SetOptEvent", &DragBhv::SetOptEvent, engine::Optional{2})
        .Method("SetActive", &DragBhv::SetActive)
        .Method("SetDragEnable", &DragBhv::SetDragEnable)
        .Method("RefreshPos", &DragBhv::RefreshPos)
        .Method("SetCanvas", [](DragBhv* d, engine::Transform* t) { d->SetCanvas(t ? t->GetNode() : nullptr); });
}
