#pragma once
// The drag-and-drop controller: makes a node pickable and draggable by a finger or the mouse,
// reports option events ("PointDown", "PointClick", "PointUp", "BeginDrag", "EndDrag",
// "PointEnter") and judges where the item was dropped: on trigger areas (right), areas found by
// tag, or wrong areas (the item goes back home with a shake).
//
// Two geometries: world items (a 2D collider and/or a 3D box collider, dragged in the world plane
// at the item's own screen depth) and canvas items (a rectangle of a UI canvas, dragged in the
// plane of the nearest canvas). Input comes from the engine's collider pointer events (world
// items), the UI event system (canvas items) or, on touch platforms with isMultiTouchEnable, from
// MultiTouchManager, which lets several fingers drag several items at once.
//
// Release judging, in order: trigger areas the item overlaps (all of them, registration order),
// tag triggers (each overlapping node of each tag), and only when none matched, wrong areas.
// Then the scale comes back, "EndDrag" is called, and the item returns home unless the drop was
// right (or an "EndDrag" handler took the decision). Returning disables the colliders for 0.4 s.
//
// Sound behaviour beyond the rules: a drag whose pointer vanishes or is cancelled ends as a
// release at the last known position; the delayed collider re-enable after a return skips an
// item that has gone or rests in a pool.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/tween/Tween.h"
#include "interaction/CallBackFun.h"

namespace engine {
class BoxCollider;
class Camera;
class Collider2D;
class Node;
class RectTransform;
template <class T>
class TypeBuilder;
}  // namespace engine

class Controller : public engine::Component,
                   public engine::ColliderPointerHandler,
                   public engine::TriggerHandler2D,
                   public engine::CollisionHandler2D,
                   public engine::TriggerHandler,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler {
    SPROUT_OBJECT(Controller, engine::Component)
public:
    using Callback = engine::Delegate<>;
    // Tables keep their registration order; an absent table is std::nullopt.
    template <class K>
    using Table = std::optional<std::vector<std::pair<K, CallBackFunPtr>>>;
    using NodeKey = engine::Ref<engine::Node>;

    // --- Fields (Editor: set by scenes and templates) --------------------------------------
    bool isMultiTouchEnable = false;             // Editor
    engine::Ref<engine::Component> MainCamera;   // Editor; see GetCamera
    Table<std::string> optEvents;
    Table<NodeKey> triggerEvents;
    Table<NodeKey> triggerWithoutDragEvents;
    Table<std::string> triggerTagEvents;
    Table<std::string> triggerTagWithoutDragEvents;
    std::optional<std::vector<NodeKey>> triggerList;  // the overlap list, in order of entry
    Table<NodeKey> wrongAreaList;                     // an entry may hold no record
    engine::Vector3 LockAxle;    // Editor; a component of exactly 1 locks that world axis
    engine::Vector3 DragOffset;  // Editor; added to every drag position
    engine::Vector3 orgPos;
    bool isActive = true;
    bool isDragEnable = false;          // Editor
    bool ActEnterScale = false;         // Editor
    bool awaysResetPosition = false;    // Editor
    bool playTapSound = true;           // Editor
    bool ActOptEntScaleChange = true;   // Editor
    bool IsUiCanvas = false;            // Editor; also set for canvas rectangles
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::RectTransform> myRectTrans;
    engine::Ref<engine::Collider2D> box;
    engine::Ref<engine::BoxCollider> box3d;
    engine::Vector3 screenSpace;
    engine::Vector3 offset;
    bool dragInited = false;
    engine::Tween DownUpAct;
    float m_endScale = 1;
    engine::Vector3 m_orgScale{1, 1, 1};

    // --- Operations ------------------------------------------------------------------------
    void SetActive(bool act);
    void SetDragEnable(bool act);
    // The full release routine now, then inactive and not draggable.
    void BreakDrag();
    void SetPlayTapSoundEnable(bool isOpen) { playTapSound = isOpen; }
    void SetDragEndScale(float scale) { m_endScale = scale; }
    // Registers (or, without act, removes) a trigger area; needDrag: judged on drop, else
    // reported on contact. Ignored while inactive; a missing node registers nothing.
    void SetTriggerArea(engine::Node* trans, Callback act, bool once, bool needDrag);
    // The same by node tag (records call act with the overlapping node). Not gated by isActive.
    void SetTriggerAreaWithTag(const std::string& tagName, ActionEx act, bool once, bool isDragEndTrig);
    // A wrong area; without act the node is still one. Ignored while inactive.
    void SetWrongArea(engine::Node* trans, Callback act, bool once);
    void SetOptEvent(const std::string& name, ActionEx act, bool once);
    // Drops every table but the wrong areas and the overlap list.
    void ClearAllEvents();
    void OnUnspawn() { ClearAllEvents(); }
    void EnableCollider(bool enable);
    void RevertToOrgPos();
    engine::Camera* GetCamera();
    engine::BoxCollider* GetCollider() const;
    bool isSupportMultiTouch();

    // Pointer entry points (engine pointer events and MultiTouchManager).
    void HandlePointerDown();
    void HandlePointerDrag(const engine::Vector3& screenPos);
    void HandlePointerUp();
    void HandlePointerClick();

    // Internal steps of the release.
    void ClearDrag(bool matchRight);
    void StartScale();
    void EndScale(bool matchRight);
    static engine::Vector3 GetOrgSacel(engine::Node* node, engine::Vector3 scale);

    // Return and shake timings (seconds).
    static constexpr float kReturnWait = 0.2f;
    static constexpr float kReturnMove = 0.2f;
    static constexpr float kScaleUp = 1.2f;
    static constexpr float kScaleTime = 0.1f;

    static void Reflect(engine::TypeBuilder<Controller>& t);

    // Engine pointer events.
    void OnMouseEnter(const engine::ColliderPointer& p) override;
    void OnMouseExit(const engine::ColliderPointer& p) override;
    void OnMouseDown(const engine::ColliderPointer& p) override;
    void OnMouseDrag(const engine::ColliderPointer& p) override;
    void OnMouseUp(const engine::ColliderPointer& p) override;
    void OnMouseUpAsButton(const engine::ColliderPointer& p) override;
    // Contacts.
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // UI events (canvas items).
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

protected:
    void OnStart() override;
    void OnTick() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Hover(bool enter);
    void ContactEnter(engine::Node* other);
    void ContactExit(engine::Node* other);
    // Calls the option event `name` with the item's own node, when registered.
    void CallOpt(const char* name);
    bool HasOpt(const char* name) const;
    bool Overlaps(const engine::Node* n) const;
    void SetCollidersTrigger(bool trigger);
    void DragWorld(const engine::Vector3& screenPos);
    void DragCanvas(const engine::Vector3& screenPos);
    void Shake();
    // The pointer that pressed the item through the engine events (-1 the mouse); none: kNoPointer.
    static constexpr int64_t kNoPointer = INT64_MIN;
    bool OwnsPointer(int64_t id) const { return pressPointer_ == id; }

    int64_t pressPointer_ = kNoPointer;
    bool uiPressed_ = false;         // canvas items: pressed through the UI event system
    engine::Vector2 lastPointer_;    // last known position of the pressing pointer
    engine::Vector3 downUpTarget_;   // local scale the scale-up tween goes to
    friend class MultiTouchManager;
};
