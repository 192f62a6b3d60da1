// Controller: the release routine (drop judging), the return home with its shake, the scale
// feedback, and the reflection.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "interaction/Controller.h"
#include "interaction/InteractionGuards.h"
#include "script/DoTw.h"
#include "script/LuaCallWiggle.h"

using engine::Node;
using engine::Ref;
using engine::Vector3;

// The handler runs in a fixed order: "PointUp", judging, ClearDrag, "EndDrag", then the way home.
// "PointUp" comes before the gate, so an inactive or undraggable item still reports it. A callback
// may destroy the item, hence the self check after each call before a member is touched again.
// With dragInited false nothing is judged and right stays false, so the item goes home unless an
// "EndDrag" handler is registered.
void Controller::HandlePointerUp() {
    Ref<Controller> self(this);
    CallOpt("PointUp");
    if (!self || !isActive || !isDragEnable) return;
    bool right = false;
    bool wrong = false;
    const engine::Value me(GetTransform());
    if (dragInited) {
        if (triggerEvents && triggerList) {
            auto areas = *triggerEvents;  // callbacks may change the tables
            for (const auto& [area, rec] : areas) {
                if (!Overlaps(area.Get())) continue;
                right = true;  // a spent once-record still makes the drop right
                if (rec) rec->Call(me);
                if (!self) return;
            }
        }
        // Tags are judged even when a trigger area has already matched. Two overlapping nodes with
        // the tag "box" call that tag's record twice, each time with the transform of the node
        // that was hit. Both tables are copied because a callback can change the tags as well as
        // the overlaps.
        if (triggerTagEvents && triggerList) {
            auto tags = *triggerTagEvents;
            auto overlaps = *triggerList;
            for (const auto& [tag, rec] : tags)
                for (const NodeKey& k : overlaps) {
                    Node* n = k.Get();
                    if (!n || n->GetTag() != tag) continue;
                    right = true;
                    if (rec) rec->Call(engine::Value(n->GetTransform()));
                    if (!self) return;
                }
        }
        // Wrong areas count only when neither loop above matched, so an item lying on a right and
        // a wrong area at once is a right drop.
        if (!right && wrongAreaList && triggerList) {
            auto areas = *wrongAreaList;
            for (const auto& [area, rec] : areas) {
                if (!Overlaps(area.Get())) continue;
                wrong = true;
                if (rec) rec->Call(me);
                if (!self) return;
            }
        }
    }
    // This has to follow the judging because it empties the overlap list, and it precedes
    // "EndDrag", so the handler finds the drag already ended.
    ClearDrag(right);
    bool back;
    // The handler's presence is tested before the call, so one that is removed by its own call
    // still counts as having taken the decision.
    if (HasOpt("EndDrag")) {
        CallOpt("EndDrag");
        if (!self) return;
        // The flag is read after the call, which lets the handler choose the return by setting
        // awaysResetPosition.
        back = awaysResetPosition;
    } else {
        // Without a handler a right drop stays where it is, unless awaysResetPosition is set; a
        // wrong drop and a miss both go home.
        back = !right || awaysResetPosition;
    }
    if (!back) return;
    RevertToOrgPos();
    // The shake belongs to the return: an item that an "EndDrag" handler keeps in place does not
    // shake, even over a wrong area.
    if (wrong) Shake();
}

// Ends the drag state without judging anything. The overlap list is emptied but not made absent,
// so contacts gathered in this drag cannot count in the next release.
void Controller::ClearDrag(bool matchRight) {
    if (ActEnterScale) EndScale(matchRight);
    dragInited = false;
    SetCollidersTrigger(false);
    if (triggerList) triggerList->clear();
}

void Controller::Shake() { LuaCallWiggle::Start(GetTransform()); }

void Controller::RevertToOrgPos() {
    EnableCollider(false);
    Ref<Controller> self(this);
    const Vector3 home = orgPos;
    // The delayed calls hold a Ref instead of this, since the item can be destroyed or pooled
    // before they run.
    DoTw::DelayCall(kReturnWait, ActionEx([self, home](engine::Value) {
        Controller* c = self.Get();
        if (!InteractionGuards::IsLiveOutsidePool(c)) return;
        engine::TransformTweens::Move(c->GetTransform(), home, kReturnMove).SetEase(engine::Ease::OutBack);
        // Started together with the move and equally long, so the colliders return when the item
        // arrives.
        DoTw::DelayCall(kReturnMove, ActionEx([self](engine::Value) {
            Controller* again = self.Get();
            if (InteractionGuards::IsLiveOutsidePool(again)) again->EnableCollider(true);
        }));
    }));
}

// Multiplies scale by the local scale of the node and of each ancestor, axis by axis. A node
// scaled 2 under a parent scaled 0.5 gives 1 * 2 * 0.5 = 1. A null node returns scale unchanged.
Vector3 Controller::GetOrgSacel(Node* node, Vector3 scale) {
    for (Node* n = node; n; n = n->GetParent()) {
        Vector3 s = n->GetTransform()->GetLocalScale();
        scale = Vector3(scale.x * s.x, scale.y * s.y, scale.z * s.z);
    }
    return scale;
}

// The tween is kept and restarted rather than made anew. A new one would take its target from a
// scale that may already be enlarged: from 1 the target is 1.2, but from 1.2 it would be 1.44. A
// restart also leaves m_orgScale as it was first measured.
void Controller::StartScale() {
    if (DownUpAct.IsActive()) {
        DownUpAct.Restart();
        return;
    }
    engine::Transform* t = GetTransform();
    // Measured before the tween exists, so that the unenlarged world scale is stored.
    m_orgScale = GetOrgSacel(GetNode(), Vector3(1, 1, 1));
    downUpTarget_ = t->GetLocalScale() * kScaleUp;
    DownUpAct = engine::TransformTweens::Scale(t, downUpTarget_, kScaleTime).SetKeep(true);
}

// Undoes StartScale and does nothing if no scale-up tween is active. The tween is paused, not
// killed, so that the next StartScale can restart it.
void Controller::EndScale(bool matchRight) {
    if (!DownUpAct.IsActive()) return;
    DownUpAct.Pause();
    engine::Transform* t = GetTransform();
    engine::Transform* parent = t->GetParent();
    // For a root node the local scale is the world scale, so the stored value is used directly.
    if (!parent) {
        engine::TransformTweens::Scale(t, m_orgScale, kScaleTime);
        return;
    }
    // The stored world scale is turned into a local one under the present parent, which may differ
    // from the parent at the press. With m_orgScale 2, a parent scale of 0.5 and m_endScale 1, the
    // local target is 2 / 0.5 * 1 = 4. An axis on which the parent's scale is 0 gets 0 instead of
    // a division by zero.
    const Vector3 ps = parent->GetLossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    const Vector3 s = Vector3(div(m_orgScale.x, ps.x), div(m_orgScale.y, ps.y), div(m_orgScale.z, ps.z)) * m_endScale;
    engine::Tween back = engine::TransformTweens::Scale(t, s, kScaleTime);
    if (!matchRight || !ActOptEntScaleChange) return;
    Ref<engine::Transform> ref(t);
    // The bounce waits for the shrink to finish, since both drive the same scale. It pauses 0.1 s,
    // grows to 1.25 times s in 0.1 s and settles back on s in 0.08 s. The transform is held by a
    // Ref because it may be gone by then.
    back.OnComplete(engine::Delegate<>([ref, s] {
        engine::Transform* tr = ref.Get();
        if (!tr) return;
        engine::Sequence bounce = engine::Tweens::NewSequence();
        bounce.AppendInterval(0.1f)
            .Append(engine::TransformTweens::Scale(tr, s * 1.25f, 0.1f))
            .Append(engine::TransformTweens::Scale(tr, s, 0.08f));
    }));
}

// Callers of the reflected methods pass transforms, while the C++ methods take nodes; the lambdas
// convert between them and pass a null transform on as a null node.
void Controller::Reflect(engine::TypeBuilder<Controller>& t) {
    using C = Controller;
    t.Base<engine::Component>()
        .Field("isMultiTouchEnable", &C::isMultiTouchEnable, "let MultiTouchManager drive the item on touch platforms")
        .Field("MainCamera", &C::MainCamera, "camera for screen and world conversions")
        .Field("LockAxle", &C::LockAxle, "a component of 1 locks that world axis while dragging")
        .Field("DragOffset", &C::DragOffset, "added to every drag position")
        .Field("orgPos", &C::orgPos, "world position to return to", false)
        .Field("isActive", &C::isActive, "the item reacts")
        .Field("isDragEnable", &C::isDragEnable, "the item can be dragged")
        .Field("ActEnterScale", &C::ActEnterScale, "scale up while pointed at or dragged")
        .Field("awaysResetPosition", &C::awaysResetPosition, "always return home on release")
        .Field("playTapSound", &C::playTapSound, "play the tap sound on press")
        .Field("ActOptEntScaleChange", &C::ActOptEntScaleChange, "bounce after a right drop")
        .Field("IsUiCanvas", &C::IsUiCanvas, "a canvas item")
        .Field("canvasRect", &C::canvasRect, "rectangle of the nearest canvas", false)
        .Field("myRectTrans", &C::myRectTrans, "the item's own rectangle", false)
        .Field("box", &C::box, "the item's 2D collider", false)
        .Field("box3d", &C::box3d, "the item's 3D box collider", false)
        .Field("screenSpace", &C::screenSpace, "screen position at drag start, or the last canvas-plane hit", false)
        .Field("offset", &C::offset, "grab offset of world items", false)
        .Field("dragInited", &C::dragInited, "a drag has started and not yet ended", false)
        .Field("m_endScale", &C::m_endScale, "factor applied to the scale after a release", false)
        .Field("m_orgScale", &C::m_orgScale, "world scale when the scale-up tween was made", false)
        .Property("DownUpAct", [](C* c) { return c->DownUpAct; })
        .Method("SetActive", &C::SetActive)
        .Method("SetDragEnable", &C::SetDragEnable)
        .Method("BreakDrag", &C::BreakDrag)
        .Method("SetPlayTapSoundEnable", &C::SetPlayTapSoundEnable)
        .Method("SetDragEndScale", &C::SetDragEndScale)
        .Method("SetTriggerArea",
                [](C* c, engine::Transform* trans, Callback act, bool once, bool needDrag) {
                    c->SetTriggerArea(trans ? trans->GetNode() : nullptr, std::move(act), once, needDrag);
                },
                engine::Optional{3})
        .Method("SetTriggerAreaWithTag", &C::SetTriggerAreaWithTag, engine::Optional{3})
        .Method("SetWrongArea",
                [](C* c, engine::Transform* trans, Callback act, bool once) {
                    c->SetWrongArea(trans ? trans->GetNode() : nullptr, std::move(act), once);
                },
                engine::Optional{2})
        .Method("SetOptEvent", &C::SetOptEvent, engine::Optional{2})
        .Method("ClearAllEvents", &C::ClearAllEvents)
        .Method("OnUnspawn", &C::OnUnspawn)
        .Method("EnableCollider", &C::EnableCollider)
        .Method("RevertToOrgPos", &C::RevertToOrgPos)
        .Method("GetCamera", &C::GetCamera)
        .Method("GetCollider", &C::GetCollider)
        .Method("isSupportMultiTouch", &C::isSupportMultiTouch)
        .Method("HandlePointerDown", &C::HandlePointerDown)
        .Method("HandlePointerDrag", &C::HandlePointerDrag)
        .Method("HandlePointerUp", &C::HandlePointerUp)
        .Method("HandlePointerClick", &C::HandlePointerClick)
        .Method("ClearDrag", &C::ClearDrag)
        .Method("StartScale", &C::StartScale)
        .Method("EndScale", &C::EndScale)
        .StaticMethod("GetOrgSacel", [](engine::Transform* t, Vector3 s) {
            return GetOrgSacel(t ? t->GetNode() : nullptr, s);
        });
}
