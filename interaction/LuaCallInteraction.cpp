/*
 * Passes script calls on LuaCall to the interaction components of a node. Register adds one entry
 * per function; its lambda resolves the node arguments through LuaCallNode::Of and calls the
 * function of the same name here. That function fetches the component from the node at that
 * moment, so nothing is held between calls and a component added later is found by the next call.
 * Where both Controller and DragBhv can serve a call, Controller is tried first.
 */
#include "interaction/LuaCallInteraction.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "interaction/ControllerOptTargets.h"
#include "interaction/Controller.h"
#include "interaction/DragBhv.h"
#include "interaction/RigidBodyBhv.h"
#include "interaction/ScreenCheck.h"
#include "script/LuaCall.h"
#include "script/LuaCallNode.h"

using engine::Transform;
using engine::Value;

namespace {

// A null transform gives a null component, so the callers' single test covers both a missing node
// and a missing component.
template <class T>
T* InteractionComp(Transform* t) {
    return t ? t->GetNode()->GetComponent<T>() : nullptr;
}

// A null target stays null and is passed on, which leaves its meaning to the Controller method
// that receives it.
engine::Node* InteractionNodeOf(Transform* t) { return t ? t->GetNode() : nullptr; }

// Calls the reflected SetSpeed(value, time) of the node's component of class `type`, if any.
void InteractionSetSpeed(Transform* ts, const char* type, const Value& speed, float time) {
    // The class is found by name and the method through reflection, so this code compiles without
    // the headers of the target classes. A lookup that finds nothing makes the following pointers
    // null, and the one test of g below covers them all.
    engine::Component* c = ts ? ts->GetNode()->GetComponent(std::string_view(type)) : nullptr;
    const engine::TypeInfo* info = c ? c->GetTypeInfo() : nullptr;
    const engine::MethodGroup* g = info ? info->FindMethod("SetSpeed") : nullptr;
    if (!g) return;
    // The order must match SetSpeed(value, time), because a reflected call gets no compile-time
    // check of its arguments.
    const Value args[] = {speed, Value(static_cast<double>(time))};
    engine::InvokeMethod(*g, c, args);
}

// op and arg go along with the value to name the script operation and the argument's position.
// Positions count from 1, so the target node of SetTriggerArea passes 2.
Transform* InteractionArg(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }

}  // namespace

void LuaCallInteraction::ClearEvt(Transform* trans) {
    if (auto* c = InteractionComp<Controller>(trans)) c->OnUnspawn();
}

void LuaCallInteraction::SetDragEndScale(Transform* trans, float scale) {
    if (auto* c = InteractionComp<Controller>(trans)) c->SetDragEndScale(scale);
}

void LuaCallInteraction::SetDragEnable(Transform* trans, bool enable) {
    // On a node that carries both components the DragBhv is left unchanged.
    if (auto* c = InteractionComp<Controller>(trans))
        c->SetDragEnable(enable);
    else if (auto* d = InteractionComp<DragBhv>(trans))
        d->SetDragEnable(enable);
}

void LuaCallInteraction::BreakDrag(Transform* trans) {
    // There is no DragBhv branch, so a node with just a DragBhv ignores this call; the same goes
    // for tagged areas, wrong areas and the tap sound below.
    if (auto* c = InteractionComp<Controller>(trans)) c->BreakDrag();
}

void LuaCallInteraction::SetTriggerArea(Transform* trans, Transform* tgTrans, Callback act, bool once, bool needDrag) {
    if (auto* c = InteractionComp<Controller>(trans))
        c->SetTriggerArea(InteractionNodeOf(tgTrans), std::move(act), once, needDrag);
    else if (auto* d = InteractionComp<DragBhv>(trans))
        d->SetTriggerArea(dynamic_cast<engine::RectTransform*>(tgTrans), std::move(act));
}

void LuaCallInteraction::SetTriggerAreaWithTag(Transform* trans, const std::string& tagName, ActionEx act, bool once,
                                               bool needDrag) {
    if (auto* c = InteractionComp<Controller>(trans)) c->SetTriggerAreaWithTag(tagName, std::move(act), once, needDrag);
}

void LuaCallInteraction::SetWrongArea(Transform* trans, Transform* tgTrans, Callback act, bool once) {
    if (auto* c = InteractionComp<Controller>(trans)) c->SetWrongArea(InteractionNodeOf(tgTrans), std::move(act), once);
}

void LuaCallInteraction::SetClickSound(Transform* trans, bool isOpen) {
    if (auto* c = InteractionComp<Controller>(trans)) c->SetPlayTapSoundEnable(isOpen);
}

void LuaCallInteraction::RegScreenCheck(Transform* trans, Callback enter, Callback exit) {
    if (auto* s = InteractionComp<ScreenCheck>(trans)) s->RegEvent(std::move(enter), std::move(exit));
}

void LuaCallInteraction::ActiveForce(Transform* ts) {
    if (auto* r = InteractionComp<RigidBodyBhv>(ts)) r->ActiveForce();
}

void LuaCallInteraction::AddForce(Transform* ts, const engine::Vector2& vec) {
    if (auto* r = InteractionComp<RigidBodyBhv>(ts)) r->AddForce(vec);
}

void LuaCallInteraction::RegCollisionEvent(Transform* ts, const std::string& name, ActionEx evt, bool once) {
    // Has to come before the lookup result is used: InteractionComp returns null for a null
    // transform too, and the AddComponent line would then dereference ts.
    if (!ts) return;
    RigidBodyBhv* r = InteractionComp<RigidBodyBhv>(ts);
    if (!r) r = ts->GetNode()->AddComponent<RigidBodyBhv>();
    r->SetCollectionEvent(name, std::move(evt), once);
}

void LuaCallInteraction::RegCollisionLeaveEvent(Transform* ts, const std::string& name, ActionEx evt, bool once) {
    // Does not create the component. On a node without a RigidBodyBhv the event is dropped, so
    // call RegCollisionEvent first when the node may lack one.
    if (auto* r = InteractionComp<RigidBodyBhv>(ts)) r->SetCollectionLeaveEvent(name, std::move(evt), once);
}

void LuaCallInteraction::RigidClearAllEvents(Transform* ts) {
    if (auto* r = InteractionComp<RigidBodyBhv>(ts)) r->ClearAllEvents();
}

void LuaCallInteraction::SetRollSpeed(Transform* ts, const engine::Vector2& vec, float time) {
    // The two calls are independent, so a node with both components gets both changes. A vec of
    // (3, -2) reaches FlyScrolling as it is and FlyMove as (3, -2, 0).
    InteractionSetSpeed(ts, "FlyScrolling", Value(vec), time);
    InteractionSetSpeed(ts, "FlyMove", Value(engine::Vector3(vec.x, vec.y, 0)), time);
}

void LuaCallInteraction::Register(engine::TypeRegistry& registry) {
    LuaCall::Register(registry);  // the script layer's entries come first
    // Stands before the early return, so it runs again on each call of Register.
    ControllerOptTargets::Install();
    using L = LuaCallInteraction;
    auto t = registry.Static("LuaCall");
    // ClearEvt is the first entry added below and stands for the whole set. If it is ever renamed
    // or removed, this test needs another entry of the set, or repeated calls would add the rest
    // again.
    if (t.Info().FindStaticMethod("ClearEvt")) return;  // already added
    // Node arguments arrive as a plain Value and are resolved inside the lambda, where the entry
    // name and argument position are known. The name is written out by hand in both places, so
    // keep the two equal when adding an entry.
    t.StaticMethod("ClearEvt", [](Value v) { L::ClearEvt(InteractionArg(v, "ClearEvt", 1)); })
        .StaticMethod("SetDragEndScale",
                      [](Value v, float s) { L::SetDragEndScale(InteractionArg(v, "SetDragEndScale", 1), s); })
        .StaticMethod("SetDragEnable", [](Value v, bool e) { L::SetDragEnable(InteractionArg(v, "SetDragEnable", 1), e); })
        .StaticMethod("BreakDrag", [](Value v) { L::BreakDrag(InteractionArg(v, "BreakDrag", 1)); })
        .StaticMethod("SetTriggerArea",
                      [](Value v, Value tg, Callback act, bool once, bool needDrag) {
                          // C++ does not fix which of the two node arguments is resolved first, so
                          // nothing may rely on that order.
                          L::SetTriggerArea(InteractionArg(v, "SetTriggerArea", 1), InteractionArg(tg, "SetTriggerArea", 2),
                                            std::move(act), once, needDrag);
                      },
                      engine::Optional{3})
        .StaticMethod("SetTriggerAreaWithTag",
                      [](Value v, std::string tag, ActionEx act, bool once, bool needDrag) {
                          L::SetTriggerAreaWithTag(InteractionArg(v, "SetTriggerAreaWithTag", 1), tag, std::move(act), once,
                                                   needDrag);
                      },
                      engine::Optional{3})
        .StaticMethod("SetWrongArea",
                      [](Value v, Value tg, Callback act, bool once) {
                          L::SetWrongArea(InteractionArg(v, "SetWrongArea", 1), InteractionArg(tg, "SetWrongArea", 2),
                                          std::move(act), once);
                      },
                      engine::Optional{2})
        .StaticMethod("SetClickSound", [](Value v, bool open) { L::SetClickSound(InteractionArg(v, "SetClickSound", 1), open); })
        .StaticMethod("RegScreenCheck",
                      [](Value v, Callback enter, Callback exit) {
                          L::RegScreenCheck(InteractionArg(v, "RegScreenCheck", 1), std::move(enter), std::move(exit));
                      },
                      engine::Optional{2});
    // A new chain on the same t, so these entries join the same static class.
    t.StaticMethod("ActiveForce", [](Value v) { L::ActiveForce(InteractionArg(v, "ActiveForce", 1)); })
        .StaticMethod("AddForce", [](Value v, engine::Vector2 f) { L::AddForce(InteractionArg(v, "AddForce", 1), f); })
        .StaticMethod("RegCollisionEvent",
                      [](Value v, std::string name, ActionEx evt, bool once) {
                          L::RegCollisionEvent(InteractionArg(v, "RegCollisionEvent", 1), name, std::move(evt), once);
                      },
                      engine::Optional{2})
        .StaticMethod("RegCollisionLeaveEvent",
                      [](Value v, std::string name, ActionEx evt, bool once) {
                          L::RegCollisionLeaveEvent(InteractionArg(v, "RegCollisionLeaveEvent", 1), name, std::move(evt),
                                                    once);
                      },
                      engine::Optional{2})
        .StaticMethod("RigidClearAllEvents", [](Value v) { L::RigidClearAllEvents(InteractionArg(v, "RigidClearAllEvents", 1)); })
        .StaticMethod("SetRollSpeed",
                      [](Value v, engine::Vector2 vec, float time) {
                          L::SetRollSpeed(InteractionArg(v, "SetRollSpeed", 1), vec, time);
                      });
}
