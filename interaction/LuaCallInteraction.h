#pragma once
// The facade entries of the interaction mechanics on LuaCall (drag-and-drop, screen checks,
// physics helpers). They are added to the script layer's static class `LuaCall` by Register;
// C++ callers use the functions below. Node arguments are placement handles; an operation
// whose node lacks the component it drives does nothing.
#include <string>

#include "boot/ActionEx.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
class TypeRegistry;
}  // namespace engine

class LuaCallInteraction {
public:
    using Callback = engine::Delegate<>;

    // --- Input and drag-and-drop ---------------------------------------------------------------
    static void ClearEvt(engine::Transform* trans);  // Controller.OnUnspawn
    static void SetDragEndScale(engine::Transform* trans, float scale);
    static void SetDragEnable(engine::Transform* trans, bool enable);  // Controller, else DragBhv
    static void BreakDrag(engine::Transform* trans);
    // Controller.SetTriggerArea, else DragBhv.SetTriggerArea with tgTrans as a UI rectangle.
    static void SetTriggerArea(engine::Transform* trans, engine::Transform* tgTrans, Callback act, bool once,
                               bool needDrag);
    static void SetTriggerAreaWithTag(engine::Transform* trans, const std::string& tagName, ActionEx act, bool once,
                                      bool needDrag);
    static void SetWrongArea(engine::Transform* trans, engine::Transform* tgTrans, Callback act, bool once);
    static void SetClickSound(engine::Transform* trans, bool isOpen);
    static void RegScreenCheck(engine::Transform* trans, Callback enter, Callback exit);

    // --- Physics and mini-game mechanics -----------------------------------------------------
    static void ActiveForce(engine::Transform* ts);
    static void AddForce(engine::Transform* ts, const engine::Vector2& vec);
    // Adds a RigidBodyBhv when the node has none.
    static void RegCollisionEvent(engine::Transform* ts, const std::string& name, ActionEx evt, bool once);
    static void RegCollisionLeaveEvent(engine::Transform* ts, const std::string& name, ActionEx evt, bool once);
    static void RigidClearAllEvents(engine::Transform* ts);
    // Tweens the speed of the node's scrolling background ("FlyScrolling", SetSpeed(2-vector,
    // time)) and of its flying mover ("FlyMove", SetSpeed(3-vector with z = 0, time)), each
    // when present; both are found by class name.
    static void SetRollSpeed(engine::Transform* ts, const engine::Vector2& vec, float time);

    static void Register(engine::TypeRegistry& registry);
};
