/*
 * Binds the animation calls of LuaCall to script names on the type builder it is handed. Each
 * binding is a small lambda that takes the script's arguments, turns node arguments into
 * transforms and callback arguments into ActionEx or ActionExWithTar, and forwards them to the
 * LuaCall method. The bindings keep no state. A node argument that can't be read is still
 * forwarded, as nullptr, so the LuaCall methods have to cope with null.
 */
#include "script/LuaCallAnimReflect.h"

#include "engine/core/Transform.h"
#include "engine/skeletal/SkelState.h"
#include "script/LuaCall.h"
#include "script/LuaCallNode.h"

using engine::Transform;
using engine::Value;

namespace {

// The operation name and the position only serve the error line of LuaCallNode::Of. Positions
// count from 1 in the script's argument order, so they must be adjusted when a binding's
// parameters are reordered.
Transform* AnimArgNode(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }

// The result of AsFunction goes on unchecked, so a value that is no function leaves it to
// FromScript what the callback becomes.
ActionEx AnimArgAct(const Value& v) { return ActionEx::FromScript(v.AsFunction()); }
ActionExWithTar AnimArgActTar(const Value& v) { return ActionExWithTar::FromScript(v.AsFunction()); }

}  // namespace

// The lambda's parameter order is the argument order scripts use. The name is written twice in a
// binding, once for the registration and once for the error line, and the two have to stay equal
// for the log to point at the right call.
void RegisterLuaCallAnim(engine::TypeBuilder<engine::Object>& t) {
    // Two forms share the name: (trans, name, act, loop) plays a frame animation clip,
    // (trans, name, loop, act, track) a skeletal animation; the third argument tells them apart.
    t.StaticMethod("PlayAnim",
                   [](Value trans, std::string name, Value a3, Value a4, Value a5) {
                       // Resolved before the form is chosen, so a bad node is logged once
                       // whichever form follows.
                       Transform* n = AnimArgNode(trans, "PlayAnim", 1);
                       // A nil third argument is ambiguous, so the fourth decides. (node, "run",
                       // fn, true) and (node, "run", nil, true) are frame calls, the second
                       // without a callback; (node, "run", true, fn, 0) is skeletal because its
                       // third argument is neither a function nor nil; (node, "run", nil, fn) is
                       // skeletal too, as its fourth is not a bool.
                       bool frameForm = a3.AsFunction() != nullptr || (a3.IsNil() && a4.IsBool());
                       // The type of the third argument selects the C++ overload: an ActionEx
                       // gives the frame version, a bool the skeletal one.
                       if (frameForm) LuaCall::PlayAnim(n, name, AnimArgAct(a3), a4.AsBool());
                       else LuaCall::PlayAnim(n, name, a3.AsBool(), AnimArgAct(a4), static_cast<int>(a5.AsInt()));
                   },
                   engine::Optional{3})
        .StaticMethod("ChangeAnimationSpeed", [](Value trans, float speed) {
            // Reaches the state of each clip on the node's Animation component, not just the one
            // playing.
            LuaCall::ChangeAnimationSpeed(AnimArgNode(trans, "ChangeAnimationSpeed", 1), speed);
        })
        .StaticMethod("PlayAnimationUnscaleTime", [](Value trans) {
            // Does nothing when the node lacks the component that is looked up by name, or when
            // that component's type has no Play method.
            LuaCall::PlayAnimationUnscaleTime(AnimArgNode(trans, "PlayAnimationUnscaleTime", 1));
        })
        .StaticMethod("GetAnimState", [](Value trans) { return LuaCall::GetAnimState(AnimArgNode(trans, "GetAnimState", 1)); })
        .StaticMethod("PlaySkelWithTrack",
                      [](Value trans, std::string name, bool loop, Value act, int track) {
                          LuaCall::PlaySkelWithTrack(AnimArgNode(trans, "PlaySkelWithTrack", 1), name, loop,
                                                     AnimArgAct(act), track);
                      },
                      engine::Optional{3})
        .StaticMethod("GetSkelTime",
                      [](Value trans, std::string name) { return LuaCall::GetSkelTime(AnimArgNode(trans, "GetSkelTime", 1), name); })
        .StaticMethod("GetCurrPlayAnimName",
                      [](Value skel) { return LuaCall::GetCurrPlayAnimName(AnimArgNode(skel, "GetCurrPlayAnimName", 1)); })
        .StaticMethod("SetSkelSpeed", [](Value trans, float v) { LuaCall::SetSkelSpeed(AnimArgNode(trans, "SetSkelSpeed", 1), v); })
        .StaticMethod("SetSkelColor", [](Value trans, float r, float g, float b, float a) {
            LuaCall::SetSkelColor(AnimArgNode(trans, "SetSkelColor", 1), r, g, b, a);
        })
        .StaticMethod("SetSkin",
                      [](Value trans, std::string skin, bool withInit) {
                          LuaCall::SetSkin(AnimArgNode(trans, "SetSkin", 1), skin, withInit);
                      },
                      engine::Optional{1})
        .StaticMethod("ChangeSkelSkin", [](Value trans, std::string skin) {
            LuaCall::ChangeSkelSkin(AnimArgNode(trans, "ChangeSkelSkin", 1), skin);
        })
        .StaticMethod("GetSkinName", [](Value trans) { return LuaCall::GetSkinName(AnimArgNode(trans, "GetSkinName", 1)); })
        .StaticMethod("SetSlotsToSetupPose",
                      [](Value skel) { LuaCall::SetSlotsToSetupPose(AnimArgNode(skel, "SetSlotsToSetupPose", 1)); })
        .StaticMethod("SetSlotShow", [](Value trans, std::string slot, bool show) {
            LuaCall::SetSlotShow(AnimArgNode(trans, "SetSlotShow", 1), slot, show);
        })
        .StaticMethod("SetSlotSkin", [](Value trans, std::string slot, Value texMgr, int id) {
            // The texture source is the third script argument, hence the 3. C++ leaves the
            // evaluation order of call arguments open, so with two bad nodes the order of the two
            // error lines is not fixed.
            LuaCall::SetSlotSkin(AnimArgNode(trans, "SetSlotSkin", 1), slot, AnimArgNode(texMgr, "SetSlotSkin", 3), id);
        })
        .StaticMethod("SetMaskType", [](Value trans, int type) { LuaCall::SetMaskType(AnimArgNode(trans, "SetMaskType", 1), type); })
        .StaticMethod("AddObj2Bone",
                      [](Value skel, Value obj, Value name) {
                          // The name comes in as a Value and is converted by AsString here, unlike
                          // the std::string parameters of the other bindings.
                          LuaCall::AddObj2Bone(AnimArgNode(skel, "AddObj2Bone", 1), AnimArgNode(obj, "AddObj2Bone", 2),
                                               name.AsString());
                      },
                      engine::Optional{1})
        .StaticMethod("PlayAnimAppend",
                      [](Value trans, std::string name, float delay, int loop, Value act, bool isReset) {
                          LuaCall::PlayAnimAppend(AnimArgNode(trans, "PlayAnimAppend", 1), name, delay, loop,
                                                  AnimArgAct(act), isReset);
                      },
                      engine::Optional{2})
        .StaticMethod("ClearAnimSeq", [](Value trans) { LuaCall::ClearAnimSeq(AnimArgNode(trans, "ClearAnimSeq", 1)); })
        .StaticMethod("PlayAnimAppendXX",
                      [](Value trans, std::string name, float delay, int loop, Value act) {
                          // A loop of 0 or less queues one looping entry. A positive count queues
                          // that many single plays: loop 3 with delay 0.5 gives entries with
                          // delays 0.5, 0 and 0, and only the last carries the callback.
                          LuaCall::PlayAnimAppendXX(AnimArgNode(trans, "PlayAnimAppendXX", 1), name, delay, loop,
                                                    AnimArgAct(act));
                      },
                      engine::Optional{1})
        .StaticMethod("PlayAnimOne", [](Value trans) { LuaCall::PlayAnimOne(AnimArgNode(trans, "PlayAnimOne", 1)); },
                      engine::Optional{1})
        .StaticMethod("ClearAnimSeqXX", [](Value trans) { LuaCall::ClearAnimSeqXX(AnimArgNode(trans, "ClearAnimSeqXX", 1)); })
        .StaticMethod("PlayLuaAnimAppend",
                      [](Value trans, std::string name, float delay, int loop, Value act, Value target) {
                          // This callback type takes two arguments, the target and then the node.
                          // The target given here is used only when the append creates the record
                          // or starts an idle sequence; a running chain keeps its own.
                          LuaCall::PlayLuaAnimAppend(AnimArgNode(trans, "PlayLuaAnimAppend", 1), name, delay, loop,
                                                     AnimArgActTar(act), target);
                      },
                      engine::Optional{2})
        .StaticMethod("PlayLuaAnimOne",
                      [](Value trans, Value target) {
                          // A front entry marked as running counts as finished: it is dropped and
                          // the next one is scheduled. A nil node starts nothing and only sweeps
                          // out records that are empty or whose node is gone.
                          LuaCall::PlayLuaAnimOne(AnimArgNode(trans, "PlayLuaAnimOne", 1), target);
                      },
                      engine::Optional{2});
}
