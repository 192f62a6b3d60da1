/*
 * Fills the type registry with the interaction components and the controller type enum, then hands
 * over to LuaCallInteraction for the script entries.
 */
#include "interaction/InteractionTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "interaction/CallBackFun.h"
#include "interaction/Controller.h"
#include "interaction/ControllerItem.h"
#include "interaction/Drag.h"
#include "interaction/DragBhv.h"
#include "interaction/DragCtrlSpeed.h"
#include "interaction/LuaCallInteraction.h"
#include "interaction/MultiTouchManager.h"
#include "interaction/OverlapChecker.h"
#include "interaction/PickableItem_N1R.h"
#include "interaction/Rigid2dMgr.h"
#include "interaction/Rigid2dObj.h"
#include "interaction/RigidBodyBhv.h"
#include "interaction/ScreenCheck.h"
#include "interaction/StateController.h"
#include "interaction/Switch.h"
#include "interaction/UpdateTrigger.h"

void RegisterInteractionTypes(engine::TypeRegistry& r) {
    r.Register<CallBackFun>();
    r.Register<Controller>();
    r.Register<MultiTouchManager>();
    r.Register<DragBhv>();
    r.Register<Drag>();
    r.Register<DragCtrlSpeed>();
    r.Register<OverlapColliderEvent>();
    r.Register<OverlapTargetEvent>();
    r.Register<OverlapChecker>();
    r.Register<UpdateTrigger>();
    r.Register<ScreenCheck>();
    // Each name carries its number explicitly, so reordering this list leaves the values
    // unchanged.
    r.Enum("EControllerType", {{"Visible", 0}, {"Color", 1}, {"Scale", 2}, {"Position", 3}, {"Sprite", 4}});
    r.Register<StateController>();
    r.Register<ControllerItem>();
    r.Register<PickableItem>();
    r.Register<PickableItem_N1R>();
    r.Register<Switch>();
    r.Register<RigidBodyBhv>();
    r.Register<Rigid2dMgr>();
    r.Register<Rigid2dObj>();
    // Also registers the script layer's own LuaCall entries and installs the option targets. It
    // returns early once it finds ClearEvt on LuaCall, which keeps a second call from adding the
    // interaction entries twice.
    LuaCallInteraction::Register(r);
}
