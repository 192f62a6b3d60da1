// Controller: configuration, pointer entry points, drag movement, contacts and lifecycle. The
// release routine, the return and the scale feedback are in ControllerDrop.cpp.
#include "interaction/Controller.h"

#include <algorithm>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "interaction/InteractionSound.h"
#include "interaction/MultiTouchManager.h"

using engine::Node;
using engine::Vector3;

namespace {

// The key may differ in type from the table's own, which lets CallOpt look up std::string keys
// with a string_view.
template <class K, class T>
auto ControllerFind(T& table, const K& key) {
    return std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == key; });
}

// Callers rule out a null node first; a null here would match any key whose Get() yields null.
bool ControllerSameNode(const Controller::NodeKey& k, const Node* n) { return k.Get() == n; }

}  // namespace

// --- Configuration -----------------------------------------------------------------------------

void Controller::SetActive(bool act) {
    isActive = act;
    // Switching on takes the present position as orgPos each time, even when the item was active
    // already.
    if (act) orgPos = GetTransform()->GetPosition();
}

void Controller::SetDragEnable(bool act) {
    isDragEnable = act;
    // HandlePointerDrag needs both flags, so enabling drag activates the item as well. This
    // bypasses SetActive and leaves orgPos alone; disabling drag leaves isActive as it was.
    if (act) isActive = true;
}

void Controller::BreakDrag() {
    // The release runs first, while isActive and isDragEnable still have the values they had
    // during the drag.
    HandlePointerUp();
    isActive = false;
    isDragEnable = false;
}

void Controller::SetTriggerArea(Node* trans, Callback act, bool once, bool needDrag) {
    if (!isActive || !trans) return;
    Table<NodeKey>& table = needDrag ? triggerEvents : triggerWithoutDragEvents;
    if (!table) table.emplace();
    // Removing the old entry first keeps one record per node in the chosen table. With an empty
    // callback the removal is all that happens, which is how an area is unregistered. The other
    // table is not touched.
    std::erase_if(*table, [&](const auto& e) { return ControllerSameNode(e.first, trans); });
    if (act) table->emplace_back(NodeKey(trans), std::make_shared<CallBackFun>(std::move(act), once));
}

// Unlike the node version, this also registers while the item is inactive. The last flag picks the
// table: with false the record goes to the one that ContactEnter runs as soon as an overlap
// begins.
void Controller::SetTriggerAreaWithTag(const std::string& tagName, ActionEx act, bool once, bool isDragEndTrig) {
    Table<std::string>& table = isDragEndTrig ? triggerTagEvents : triggerTagWithoutDragEvents;
    if (!table) table.emplace();
    std::erase_if(*table, [&](const auto& e) { return e.first == tagName; });
    if (act) table->emplace_back(tagName, std::make_shared<CallBackFun>(std::move(act), once));
}

void Controller::SetWrongArea(Node* trans, Callback act, bool once) {
    if (!isActive) return;
    if (!wrongAreaList) wrongAreaList.emplace();
    if (!trans) return;
    std::erase_if(*wrongAreaList, [&](const auto& e) { return ControllerSameNode(e.first, trans); });
    // An empty callback does not unregister here: the node is still listed, with a null record, so
    // readers of the list must test the record before calling it.
    wrongAreaList->emplace_back(NodeKey(trans), act ? std::make_shared<CallBackFun>(std::move(act), once) : nullptr);
}

void Controller::SetOptEvent(const std::string& name, ActionEx act, bool once) {
    if (!isActive) return;
    if (!optEvents) optEvents.emplace();
    std::erase_if(*optEvents, [&](const auto& e) { return e.first == name; });
    if (act) optEvents->emplace_back(name, std::make_shared<CallBackFun>(std::move(act), once));
}

void Controller::ClearAllEvents() {
    // The tables are dropped, not just emptied. Code that tests for a table then takes its early
    // exit; Hover(true), for one, returns without starting the scale effect while optEvents is
    // absent.
    triggerEvents.reset();
    optEvents.reset();
    triggerTagEvents.reset();
    triggerWithoutDragEvents.reset();
    triggerTagWithoutDragEvents.reset();
}

void Controller::EnableCollider(bool enable) {
    if (auto* b = box.Get()) b->SetEnabled(enable);
    if (auto* b = box3d.Get()) b->SetEnabled(enable);
}

// Yields null when the resolved camera is not an engine::Camera, so callers test the result before
// use.
engine::Camera* Controller::GetCamera() { return dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(MainCamera)); }

engine::BoxCollider* Controller::GetCollider() const { return box3d.Get(); }

bool Controller::isSupportMultiTouch() {
    MultiTouchManager::Instance();  // asking creates the manager
    // While this is true, the press, drag, release and click handlers for mouse and UI events
    // below do not pass their event on to the HandlePointer methods.
    return isMultiTouchEnable && MultiTouchManager::IsTouchPlatform();
}

bool Controller::HasOpt(const char* name) const {
    return optEvents && std::any_of(optEvents->begin(), optEvents->end(), [&](const auto& e) { return e.first == name; });
}

void Controller::CallOpt(const char* name) {
    if (!optEvents) return;
    auto it = ControllerFind(*optEvents, std::string_view(name));
    if (it == optEvents->end() || !it->second) return;
    CallBackFunPtr rec = it->second;  // the callback may replace or drop the entry
    rec->Call(engine::Value(GetTransform()));
}

bool Controller::Overlaps(const Node* n) const {
    return triggerList &&
           std::any_of(triggerList->begin(), triggerList->end(), [&](const NodeKey& k) { return k.Get() == n; });
}

void Controller::SetCollidersTrigger(bool trigger) {
    if (auto* b = box.Get()) b->SetIsTrigger(trigger);
    if (auto* b = box3d.Get()) b->SetIsTrigger(trigger);
}

// --- Pointer entry points ------------------------------------------------------------------------

void Controller::HandlePointerDown() {
    // No flag is checked in this method: an inactive item also records orgPos, plays its sound and
    // runs PointDown.
    orgPos = GetTransform()->GetPosition();
    if (playTapSound) InteractionSound::PlaySoundEff2D("ui_click", "Hall/Sound/Com");
    CallOpt("PointDown");
}

void Controller::HandlePointerDrag(const Vector3& screenPos) {
    if (!isActive || !isDragEnable) return;
    lastPointer_ = engine::Vector2(screenPos.x, screenPos.y);
    engine::Transform* t = GetTransform();
    // The first call of a drag only prepares it and returns without moving the item; movement
    // starts with the second call.
    if (!dragInited) {
        orgPos = t->GetPosition();
        // Contacts noted before the drag are forgotten, so the list holds just those reported from
        // here on.
        if (triggerList) triggerList->clear();
        SetCollidersTrigger(true);
        if (!IsUiCanvas) {
            if (engine::Camera* cam = GetCamera()) {
                screenSpace = cam->WorldToScreenPoint(t->GetPosition());
                // The item's own screen depth puts the unprojected pointer at the item's distance
                // from the camera. The offset then keeps the grabbed point under the pointer: with
                // the item at x = 5 and the pointer at x = 4 it is 1, so a pointer at x = 7 gives
                // x = 8 before DragOffset.
                offset = t->GetPosition() - cam->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, screenSpace.z));
            }
        }
        dragInited = true;
        if (ActEnterScale) StartScale();
        CallOpt("BeginDrag");
        return;
    }
    if (IsUiCanvas)
        DragCanvas(screenPos);
    else
        DragWorld(screenPos);
}

void Controller::DragWorld(const Vector3& screenPos) {
    engine::Camera* cam = GetCamera();
    if (!cam) return;
    engine::Transform* t = GetTransform();
    Vector3 p = cam->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, screenSpace.z)) + offset;
    const Vector3 cur = t->GetPosition();
    if (LockAxle.x == 1) p.x = cur.x;
    if (LockAxle.y == 1) p.y = cur.y;
    if (LockAxle.z == 1) p.z = cur.z;
    t->SetPosition(p + DragOffset);
}

void Controller::DragCanvas(const Vector3& screenPos) {
    engine::RectTransform* plane = canvasRect.Get();
    // The plane is the canvas found in OnStart; an item with no canvas above it stays where it is.
    if (!plane) return;
    // An overlay canvas lies in screen space: the cast needs no camera.
    engine::Canvas* canvas = plane->GetNode()->GetComponent<engine::Canvas>();
    engine::Camera* cam = canvas && canvas->DrawsAsOverlay() ? nullptr : GetCamera();
    Vector3 hit;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            plane, engine::Vector2(screenPos.x, screenPos.y), cam, hit))
        return;
    // In this mode screenSpace holds a world position, not a screen one. No grab offset is kept
    // either, so the item's position jumps to the point under the pointer plus DragOffset.
    screenSpace = hit;
    GetTransform()->SetPosition(screenSpace + DragOffset);
}

void Controller::HandlePointerClick() {
    if (isActive) CallOpt("PointClick");
}

// --- Engine pointer events -----------------------------------------------------------------------

void Controller::Hover(bool enter) {
    if (enter) {
        // Entering needs an active item and an event table, even an empty one. Leaving checks
        // neither, so an item deactivated while hovered still gets its EndScale.
        if (!isActive || !optEvents) return;
        CallOpt("PointEnter");
        if (ActEnterScale) StartScale();
    } else if (ActEnterScale) {
        EndScale(false);
    }
}

void Controller::OnMouseEnter(const engine::ColliderPointer&) { Hover(true); }
void Controller::OnMouseExit(const engine::ColliderPointer&) { Hover(false); }

void Controller::OnMouseDown(const engine::ColliderPointer& p) {
    // A new press takes the item over from an earlier pointer (a second finger on the same item).
    if (isSupportMultiTouch() || uiPressed_) return;
    // Stored before HandlePointerDown because its PointDown callback may lead to OnDisable; the
    // reset done there must not be overwritten afterwards.
    pressPointer_ = p.pointerId;
    lastPointer_ = p.screenPosition;
    HandlePointerDown();
}

void Controller::OnMouseDrag(const engine::ColliderPointer& p) {
    if (!OwnsPointer(p.pointerId) || isSupportMultiTouch()) return;
    HandlePointerDrag(Vector3(p.screenPosition.x, p.screenPosition.y, 0));
}

void Controller::OnMouseUp(const engine::ColliderPointer& p) {
    if (!OwnsPointer(p.pointerId)) return;
    // Cleared ahead of the multi-touch test, so that an item whose mode changes during a press
    // does not hold on to a finished pointer.
    pressPointer_ = kNoPointer;
    if (isSupportMultiTouch()) return;
    HandlePointerUp();
}

void Controller::OnMouseUpAsButton(const engine::ColliderPointer& p) {
    if (isSupportMultiTouch()) return;
    HandlePointerClick();
}

// --- UI events (canvas items) --------------------------------------------------------------------

void Controller::OnPointerDown(engine::PointerEventData& e) {
    // The opposite of OnMouseDown: the pointer that pressed first keeps the item, and a further
    // press is refused while either event path holds one.
    if (isSupportMultiTouch() || pressPointer_ != kNoPointer || uiPressed_) return;
    uiPressed_ = true;
    pressPointer_ = e.pointerId;
    lastPointer_ = e.position;
    HandlePointerDown();
}

void Controller::OnPointerUp(engine::PointerEventData& e) {
    if (!uiPressed_ || !OwnsPointer(e.pointerId)) return;
    uiPressed_ = false;
    pressPointer_ = kNoPointer;
    if (isSupportMultiTouch()) return;
    HandlePointerUp();
}

void Controller::OnPointerClick(engine::PointerEventData&) {
    if (isSupportMultiTouch()) return;
    HandlePointerClick();
}

void Controller::OnPointerEnter(engine::PointerEventData&) { Hover(true); }
void Controller::OnPointerExit(engine::PointerEventData&) { Hover(false); }

void Controller::OnTick() {
    // The UI routes drags only on movement; items follow their pointer on every frame it is held.
    if (!uiPressed_) return;
    const engine::InputState& in = engine::Input::State();
    bool held = false;
    engine::Vector2 pos = lastPointer_;
    // A negative id is read as the mouse, with button 0 deciding whether the press is still held.
    // Other ids are matched against the fingers.
    if (pressPointer_ < 0) {
        held = in.MouseHeld(0);
        pos = in.MousePosition();
    } else {
        // A touch can still be listed in its last phase; Ended and Canceled count as not held,
        // which leads to the release below.
        for (const engine::Touch& t : in.Touches())
            if (t.fingerId == pressPointer_ && t.phase != engine::TouchPhase::Ended &&
                t.phase != engine::TouchPhase::Canceled) {
                held = true;
                pos = t.position;
            }
    }
    if (!held) {
        // The pointer is gone without an up of its own: the drag ends where it was last seen.
        uiPressed_ = false;
        // With both marks cleared before the release, an OnPointerUp that arrives later returns at
        // once and the release does not run twice.
        pressPointer_ = kNoPointer;
        if (!isSupportMultiTouch()) HandlePointerUp();
        return;
    }
    lastPointer_ = pos;
    // This runs even when the pointer has not moved, so on an active, draggable item BeginDrag
    // fires at the first held tick of a plain press.
    if (!isSupportMultiTouch()) HandlePointerDrag(Vector3(pos.x, pos.y, 0));
}

// --- Contacts --------------------------------------------------------------------------------------

void Controller::ContactEnter(Node* other) {
    if (!other) return;
    if (!triggerList) triggerList.emplace();
    // A node is listed once per contact, so one touching with two colliders appears twice.
    // ContactExit removes one entry at a time, and the node counts as overlapping until its last
    // contact ends.
    triggerList->emplace_back(other);
    // A callback may destroy this item; the reference is tested after callbacks, before members
    // are read again.
    engine::Ref<Controller> self(this);
    if (triggerWithoutDragEvents) {
        auto it = std::find_if(triggerWithoutDragEvents->begin(), triggerWithoutDragEvents->end(),
                               [&](const auto& e) { return ControllerSameNode(e.first, other); });
        if (it != triggerWithoutDragEvents->end() && it->second) {
            CallBackFunPtr rec = it->second;
            // A node callback receives this item's transform, whereas the tag callbacks below
            // receive the transform of the overlapped node.
            rec->Call(engine::Value(GetTransform()));
        }
    }
    if (!self || !triggerTagWithoutDragEvents || !triggerList) return;
    // Callbacks may change the tables: walk copies of the records and of the overlap list.
    auto tags = *triggerTagWithoutDragEvents;
    auto overlaps = *triggerList;
    // The whole overlap list is walked, not just the new contact. If A and then B enter with the
    // same tag, the record runs for A first, then for A and B; a once-record is spent after the
    // first run.
    for (const auto& [tag, rec] : tags) {
        if (!rec) continue;
        for (const NodeKey& k : overlaps) {
            Node* n = k.Get();
            if (n && n->GetTag() == tag) rec->Call(engine::Value(n->GetTransform()));
            if (!self) return;
        }
    }
}

void Controller::ContactExit(Node* other) {
    if (!triggerList || !other) return;
    auto it = std::find_if(triggerList->begin(), triggerList->end(), [&](const NodeKey& k) { return k.Get() == other; });
    // An exit may find no entry, because the start of a drag clears the list while contacts are
    // still open.
    if (it != triggerList->end()) triggerList->erase(it);
}

void Controller::OnTriggerEnter2D(engine::Collider2D* other) { ContactEnter(other ? other->GetNode() : nullptr); }
void Controller::OnTriggerExit2D(engine::Collider2D* other) { ContactExit(other ? other->GetNode() : nullptr); }
// Solid 2D collisions count like trigger contacts, since the item's colliders are not triggers
// until its first drag.
void Controller::OnCollisionEnter2D(engine::Collision2D& c) { ContactEnter(c.GetGameObject()); }
void Controller::OnCollisionExit2D(engine::Collision2D& c) { ContactExit(c.GetGameObject()); }
void Controller::OnTriggerEnter(engine::Collider* other) { ContactEnter(other ? other->GetNode() : nullptr); }
void Controller::OnTriggerExit(engine::Collider* other) { ContactExit(other ? other->GetNode() : nullptr); }

// --- Lifecycle -------------------------------------------------------------------------------------

void Controller::OnStart() {
    Node* n = GetNode();
    box = engine::Ref<engine::Collider2D>(n->GetComponent<engine::Collider2D>());
    box3d = engine::Ref<engine::BoxCollider>(n->GetComponent<engine::BoxCollider>());
    // The item starts with solid colliders; the first call of a drag turns them into triggers.
    SetCollidersTrigger(false);
    if (isSupportMultiTouch()) MultiTouchManager::Instance()->AddController(this);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        myRectTrans = engine::Ref<engine::RectTransform>(rect);
        // A RectTransform alone selects canvas dragging, whether or not a canvas is found below.
        IsUiCanvas = true;
        canvasRect.Reset();
        // The search starts at the item's own node and stops at the nearest canvas, so with nested
        // canvases the inner one supplies the drag plane.
        for (Node* up = n; up; up = up->GetParent())
            if (up->GetComponent<engine::Canvas>()) {
                canvasRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(up->GetTransform()));
                break;
            }
    }
}

void Controller::OnDisable() {
    // An item switched off while pressed hears no release; it must take the next press.
    pressPointer_ = kNoPointer;
    uiPressed_ = false;
}

void Controller::OnDestroy() {
    ClearAllEvents();
    DownUpAct.Kill();
    // The test is spelled out because isSupportMultiTouch() would create the manager during
    // teardown; Peek lets a missing manager be skipped.
    if (isMultiTouchEnable && MultiTouchManager::IsTouchPlatform())
        if (MultiTouchManager* m = MultiTouchManager::Peek()) m->RemoveController(this);
}
