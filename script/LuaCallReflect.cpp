// The script surface of LuaCall: the global table `LuaCall`. Node parameters are taken as any
// value and read through LuaCallNode, so a wrong value is an error line, not a script error.
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/LuaCall.h"
#include "script/LuaCallAnimReflect.h"
#include "script/LuaCallNode.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Texture.h"
#include "services/TimerTask.h"

using engine::Transform;
using engine::Value;
using engine::Vector3;

namespace {

// Short form for the many bindings below. `op` and `arg` tell LuaCallNode which call and which
// argument, counted from 1 as in Lua, the value came from, so both must match the binding they
// stand in.
Transform* N(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }

// Each lambda turns script values into the C++ parameters and forwards to the LuaCall method of
// the same name. Optional{n} marks the last n parameters as ones a script may leave out:
// Optional{1} on Clone covers parent, and Optional{2} on SetTargetCamera covers both of its
// parameters.
void RegisterNodes(engine::TypeBuilder<engine::Object>& t) {
    // Strings are taken by value, so each lambda owns its text for the length of the call and can
    // hand it on by reference.
    t.StaticMethod("CreateFromTemplate",
                   [](std::string pack, std::string file) { return LuaCall::CreateFromTemplate(pack, file); })
        .StaticMethod("GetAsset", [](std::string pack, std::string name) { return LuaCall::GetAsset(pack, name); })
        .StaticMethod("Clone", [](Value obj, Value parent) { return LuaCall::Clone(N(obj, "Clone", 1), N(parent, "Clone", 2)); },
                   engine::Optional{1})
        .StaticMethod("AddChild",
                      [](Value p, Value c, bool zeroPos) {
                          // C++ leaves the order in which these two arguments are read open, so
                          // when both are wrong their error lines may come in either order. The
                          // argument numbers tell them apart.
                          LuaCall::AddChild(N(p, "AddChild", 1), N(c, "AddChild", 2), zeroPos);
                      },
                      engine::Optional{1})
        .StaticMethod("AddChildWithoutChangePos",
                      [](Value p, Value c) {
                          LuaCall::AddChildWithoutChangePos(N(p, "AddChildWithoutChangePos", 1),
                                                            N(c, "AddChildWithoutChangePos", 2));
                      })
        .StaticMethod("DestroyNode",
                      [](Value v) {
                          // This one binding serves both C++ overloads. The string test must come
                          // first, since a name sent through N would be reported as a wrong node
                          // instead of being looked up among the scenes.
                          if (v.IsString())
                              LuaCall::DestroyNode(v.AsString());
                          else
                              LuaCall::DestroyNode(N(v, "DestroyNode", 1));
                      })
        .StaticMethod("DestroyAllChildren", [](Value v) { LuaCall::DestroyAllChildren(N(v, "DestroyAllChildren", 1)); })
        .StaticMethod("FindTheChild",
                      [](Value p, std::string name) { return LuaCall::FindTheChild(N(p, "FindTheChild", 1), name); })
        .StaticMethod("GetChildById", [](Value v, int id) { return LuaCall::GetChildById(N(v, "GetChildById", 1), id); })
        .StaticMethod("GetChild", [](Value v, std::string name) { return LuaCall::GetChild(N(v, "GetChild", 1), name); })
        .StaticMethod("CheckExist", [](Value v) { return LuaCall::CheckExist(N(v, "CheckExist", 1)); })
        .StaticMethod("CheckObjExist", [](Value v) { return LuaCall::CheckObjExist(v); }, engine::Optional{1})
        .StaticMethod("SetActive", [](Value v, bool active) { LuaCall::SetActive(N(v, "SetActive", 1), active); },
                      engine::Optional{1})
        .StaticMethod("SetPosition", [](Value v, Vector3 p) { LuaCall::SetPosition(N(v, "SetPosition", 1), p); })
        .StaticMethod("SetLocalPosition",
                      [](Value v, Vector3 p) { LuaCall::SetLocalPosition(N(v, "SetLocalPosition", 1), p); })
        .StaticMethod("SetAnchorPosition",
                      [](Value v, Vector3 p) { LuaCall::SetAnchorPosition(N(v, "SetAnchorPosition", 1), p); })
        .StaticMethod("PosToScreenVec",
                      [](Value v, Value cam) {
                          // The camera is an ordinary node argument here, read by the same helper
                          // and numbered 2.
                          return LuaCall::PosToScreenVec(N(v, "PosToScreenVec", 1), N(cam, "PosToScreenVec", 2));
                      })
        .StaticMethod("GetViewPos",
                      [](Value v, Value cam) { return LuaCall::GetViewPos(N(v, "GetViewPos", 1), N(cam, "GetViewPos", 2)); })
        .StaticMethod("ChangeViewPos",
                      [](Value v, Value cam, float x, float y, float time, ActionEx act) {
                          // The callback is a by-value parameter of the lambda and is not used
                          // again, so it is moved on instead of copied. The other bindings that
                          // take an ActionEx do the same.
                          LuaCall::ChangeViewPos(N(v, "ChangeViewPos", 1), N(cam, "ChangeViewPos", 2), x, y, time,
                                                 std::move(act));
                      },
                      engine::Optional{1})
        .StaticMethod("SetFlipX", [](Value v) { LuaCall::SetFlipX(N(v, "SetFlipX", 1)); })
        .StaticMethod("LookAtWithAxle",
                      [](Value v, Value target, Vector3 axle) {
                          // axle is typed as Vector3 and is converted by the binding layer, while
                          // the two nodes go through N.
                          LuaCall::LookAtWithAxle(N(v, "LookAtWithAxle", 1), N(target, "LookAtWithAxle", 2), axle);
                      })
        .StaticMethod("GetTag", [](Value v) { return LuaCall::GetTag(N(v, "GetTag", 1)); })
        .StaticMethod("SetTag", [](Value v, std::string tag) { LuaCall::SetTag(N(v, "SetTag", 1), tag); })
        .StaticMethod("ActiveComp",
                      [](Value v, std::string cname, bool enable) {
                          // cname must be the name under which the component type is registered,
                          // because ActiveComp looks it up in the TypeRegistry.
                          LuaCall::ActiveComp(N(v, "ActiveComp", 1), cname, enable);
                      },
                      engine::Optional{1})
        .StaticMethod("ParseInjectNode",
                      [](Value p, Value nd, std::string name) {
                          // p is the node whose script component injects again, and nd is the one
                          // that gets the new name. Swapping them would rename the script's own
                          // node.
                          LuaCall::ParseInjectNode(N(p, "ParseInjectNode", 1), N(nd, "ParseInjectNode", 2), name);
                      })
        .StaticMethod("FWParseInjectNode",
                      [](Value p, Value nd, std::string name) {
                          // Takes the same arguments as ParseInjectNode; the two differ only in
                          // which script component is preferred when the parent has both.
                          LuaCall::FWParseInjectNode(N(p, "FWParseInjectNode", 1), N(nd, "FWParseInjectNode", 2), name);
                      })
        .StaticMethod("SetTargetCamera", [](Value, Value) {}, engine::Optional{2})
        .StaticMethod("GetTime", [] { return LuaCall::GetTime(); })
        .StaticMethod("SetTimeScale", [](float s) { LuaCall::SetTimeScale(s); })
        .StaticMethod("Lerp", [](float a, float b, float time) { return LuaCall::Lerp(a, b, time); });
}

// Text arguments that are not strings (nil included) count as missing.
std::string S(const Value& v) { return v.IsString() ? v.AsString() : std::string(); }

// The setters differ in how they treat values that are not strings. SetText and SetInputText turn
// nil into empty text and convert the rest with ToString, SetBtnText does nothing on nil, and
// SetMeshText sends every non-string through S, so a number clears the text there.
void RegisterTexts(engine::TypeBuilder<engine::Object>& t) {
    t.StaticMethod("SetText",
                   [](Value v, Value child, Value txt) {
                       // The child goes through S, so nil means the node itself: SetText(node,
                       // nil, 5) writes the number to the node's own text. A nil txt clears the
                       // text instead of failing.
                       LuaCall::SetText(N(v, "SetText", 1), S(child), txt.IsNil() ? std::string() : txt.ToString());
                   },
                   engine::Optional{1})
        .StaticMethod("GetText", [](Value v, Value child) { return LuaCall::GetText(N(v, "GetText", 1), S(child)); },
                      engine::Optional{1})
        .StaticMethod("SetBtnText",
                      [](Value v, Value str) {
                          // The nil test stands before N, so a nil text leaves the label untouched
                          // and the node argument is not even read.
                          if (!str.IsNil()) LuaCall::SetBtnText(N(v, "SetBtnText", 1), str.ToString());
                      })
        .StaticMethod("SetMeshText",
                      [](Value v, Value content) { LuaCall::SetMeshText(N(v, "SetMeshText", 1), S(content)); })
        .StaticMethod("SetInputText",
                      [](Value v, Value str) {
                          // Unlike SetBtnText, nil is passed on as empty text, which gives scripts
                          // a way to clear the field.
                          LuaCall::SetInputText(N(v, "SetInputText", 1), str.IsNil() ? std::string() : str.ToString());
                      });
}

// Bindings for clicks, options, shaking and colliders. Callbacks arrive as ActionEx, already
// converted from the script value, so the lambdas only read the node and move the callback on.
void RegisterInput(engine::TypeBuilder<engine::Object>& t) {
    t.StaticMethod("RegOnClick", [](Value v, ActionEx act) { LuaCall::RegOnClick(N(v, "RegOnClick", 1), std::move(act)); })
        .StaticMethod("SetOptEnable", [](Value v, bool e) { LuaCall::SetOptEnable(N(v, "SetOptEnable", 1), e); })
        .StaticMethod("SetOptEvent",
                      [](Value v, std::string opt, ActionEx act, bool once) {
                          // once is the single parameter a script may omit here. The callback sits
                          // before it, so a call that sets once has to give the callback's place
                          // too.
                          LuaCall::SetOptEvent(N(v, "SetOptEvent", 1), opt, std::move(act), once);
                      },
                      engine::Optional{1})
        .StaticMethod("EnableSendBtnEvent", [](bool e) { LuaCall::EnableSendBtnEvent(e); })
        .StaticMethod("SendBtnEvent", [](Value v, std::string opt) { LuaCall::SendBtnEvent(N(v, "SendBtnEvent", 1), opt); })
        .StaticMethod("SetWrongAreaPerform",
                      [](Value v, bool back, ActionEx act) {
                          // The flag comes before the callback, and only the callback may be left
                          // out.
                          LuaCall::SetWrongAreaPerform(N(v, "SetWrongAreaPerform", 1), back, std::move(act));
                      },
                      engine::Optional{1})
        .StaticMethod("ShakeItem", [](Value v, int times) { LuaCall::ShakeItem(N(v, "ShakeItem", 1), times); })
        .StaticMethod("EnableCollider", [](Value v, bool e) { LuaCall::EnableCollider(N(v, "EnableCollider", 1), e); })
        .StaticMethod("IsColliderEnable", [](Value v) { return LuaCall::IsColliderEnable(N(v, "IsColliderEnable", 1)); })
        .StaticMethod("SetColliderEnable",
                      [](Value v, bool e) { LuaCall::SetColliderEnable(N(v, "SetColliderEnable", 1), e); })
        .StaticMethod("EnableRaycastTag", [](Value v, bool e) { LuaCall::EnableRaycastTag(N(v, "EnableRaycastTag", 1), e); });
}

// Handlers, targets and owners are passed on as plain values and not read through N, so an owner
// or target need not be a node and no error line is written here when it is something else. Pool
// arguments are typed as Object pointers instead, since more than nodes are accepted.
void RegisterEvents(engine::TypeBuilder<engine::Object>& t) {
    // The target is the optional last argument, both here and in UnRegEvt, while UnRegAll requires
    // it.
    t.StaticMethod("RegEvt", [](std::string type, Value handler, Value target) { LuaCall::RegEvt(type, handler, target); },
                   engine::Optional{1})
        .StaticMethod("UnRegEvt", [](std::string type, Value target) { LuaCall::UnRegEvt(type, target); },
                      engine::Optional{1})
        .StaticMethod("UnRegEvtByKey", [](std::string type) { LuaCall::UnRegEvtByKey(type); })
        .StaticMethod("SendEvt", [](std::string type, Value data) { LuaCall::SendEvt(type, data); }, engine::Optional{1})
        .StaticMethod("UnRegAll", [](Value target) { LuaCall::UnRegAll(target); })
        .StaticMethod("AddTimer",
                      [](float dt, ActionEx cb, Value owner, Value times) {
                          // Without a count the task repeats until stopped, as the timer's own default.
                          return LuaCall::AddTimer(dt, std::move(cb), owner,
                                                   times.IsNumber() ? static_cast<int>(times.AsInt()) : -1);
                      },
                      engine::Optional{2})
        .StaticMethod("StopTimer", [](TimerTask* task) { LuaCall::StopTimer(task); })
        .StaticMethod("ClearTimer", [](Value owner) { LuaCall::ClearTimer(owner); })
        .StaticMethod("DelayCall", [](float time, ActionEx act) { LuaCall::DelayCall(time, std::move(act)); });
    // Pools take templates and instances as nodes, placement handles, components or template
    // assets; the pool manager reads each form.
    t.StaticMethod("ObjectPoolCreate", [](engine::Object* tpl, int count) { return LuaCall::ObjectPoolCreate(tpl, count); })
        .StaticMethod("ObjectPoolSpawn",
                      [](engine::Object* tpl, engine::Object* parent) { return LuaCall::ObjectPoolSpawn(tpl, parent); },
                      engine::Optional{1})
        .StaticMethod("ObjectPoolUnSpawn", [](engine::Object* obj) { LuaCall::ObjectPoolUnSpawn(obj); })
        .StaticMethod("ObjectPoolUnSpawnChildren", [](engine::Object* p) { LuaCall::ObjectPoolUnSpawnChildren(p); })
        .StaticMethod("ObjectPoolClearAll", [] { LuaCall::ObjectPoolClearAll(); });
}

// Bindings for bundles, configs, textures, stored values and debugging. Apart from GetTex and
// SetSprite they take no node that is used, so nearly all arguments are plain typed values. They
// are written as two chains on the same builder, so all of them land in one table.
void RegisterContent(engine::TypeBuilder<engine::Object>& t) {
    // `trans` of StartUpdateBundle is not used.
    t.StaticMethod("isBundleCached", [](std::string name) { return LuaCall::isBundleCached(name); })
        .StaticMethod("StartUpdateBundle",
                      [](Value, std::string pack, ActionEx success, ActionEx fail) {
                          // The first value has no name because it is dropped, but it must stay in
                          // the list: without it, every script call would have its pack read from
                          // the wrong position.
                          LuaCall::StartUpdateBundle(pack, std::move(success), std::move(fail));
                      },
                      engine::Optional{2})
        .StaticMethod("GetBundlePackLoadProgress", [](std::string pack) { return LuaCall::GetBundlePackLoadProgress(pack); })
        .StaticMethod("LoadRemoteConfig",
                      [](std::string dir, std::string file, ActionEx resp) {
                          // dir and file are forwarded as separate strings, and nothing is joined
                          // or checked here.
                          LuaCall::LoadRemoteConfig(dir, file, std::move(resp));
                      },
                      engine::Optional{1})
        .StaticMethod("LoadLocalConfig",
                      [](std::string dir, std::string file, ActionEx resp) {
                          LuaCall::LoadLocalConfig(dir, file, std::move(resp));
                      },
                      engine::Optional{1})
        .StaticMethod("SaveLocalConfig",
                      [](std::string dir, std::string file, std::string content) {
                          // Saving has no callback parameter, unlike the two loads, so a script
                          // gets no notice through this binding.
                          LuaCall::SaveLocalConfig(dir, file, content);
                      })
        .StaticMethod("FreeScene", [] { LuaCall::FreeScene(); })
        .StaticMethod("GetTex", [](Value mgr, int id) { return LuaCall::GetTex(N(mgr, "GetTex", 1), id); })
        .StaticMethod("SetSprite",
                      [](Value mgr, Value btn, Value name, int id) {
                          // A name that is not a string becomes empty text, so a script can pass
                          // nil there and still give the id that follows.
                          LuaCall::SetSprite(N(mgr, "SetSprite", 1), N(btn, "SetSprite", 2),
                                             name.IsString() ? name.AsString() : std::string(), id);
                      });
    // Continues on the same builder as the chain above; the break between them has no effect on
    // the table.
    t.StaticMethod("GetUpdateUrl", [] { return LuaCall::GetUpdateUrl(); })
        .StaticMethod("StoreSetInt", [](std::string key, int i) { LuaCall::StoreSetInt(key, i); })
        .StaticMethod("StoreGetInt", [](std::string key) { return LuaCall::StoreGetInt(key); })
        .StaticMethod("md5", [](std::string source) { return LuaCall::md5(source); })
        .StaticMethod("md5file", [](std::string file) { return LuaCall::md5file(file); })
        .StaticMethod("DoLuaString", [](std::string code) { LuaCall::DoLuaString(code); })
        .StaticMethod("DebugForLua", [](std::string log, int logType) { LuaCall::DebugForLua(log, logType); },
                      engine::Optional{1})
        .StaticMethod("IsPublishMode", [] { return LuaCall::IsPublishMode(); })
        .StaticMethod("IsEditorMode", [] { return LuaCall::IsEditorMode(); })
        .StaticMethod("ActiveDebugPanel", [](bool enable) { LuaCall::ActiveDebugPanel(enable); })
        .StaticMethod("OpenUrl", [](std::string url) { LuaCall::OpenUrl(url); })
        .StaticMethod("CopyToClipboard", [](std::string content) { LuaCall::CopyToClipboard(content); });
}

}  // namespace

// Builds the whole `LuaCall` table. The two properties go in first, then each helper adds its
// group to the same builder `t`. RegisterUtilHelpers is given the registry itself and not `t`, so
// it does not depend on this builder.
void LuaCall::Register(engine::TypeRegistry& registry) {
    // Makes a second call harmless: once the name is known, nothing is added again. It also means
    // that a binding missing from the first call cannot be added by calling Register later.
    if (registry.Find("LuaCall")) return;
    auto t = registry.Static("LuaCall");
    // Both properties read and write the C++ statics directly, so a change from either side is
    // seen by the other at once. DebugPanel is held as a Ref, so a panel that has been destroyed
    // reads as null to scripts and does not dangle.
    t.StaticProperty("sEnableSendBtnEvent", [] { return sEnableSendBtnEvent; }, [](bool v) { sEnableSendBtnEvent = v; })
        .StaticProperty("DebugPanel", [] { return DebugPanel.Get(); },
                        [](Value v) { DebugPanel = engine::Ref<Transform>(N(v, "DebugPanel", 1)); });
    // The helpers share `t` by reference. A group that is not called here is simply absent from
    // the script table, so a new group needs its own line.
    RegisterNodes(t);
    RegisterTexts(t);
    RegisterInput(t);
    RegisterEvents(t);
    RegisterContent(t);
    RegisterLuaCallAnim(t);
    RegisterSoundAndUi(t);
    RegisterWidgets(t);
    RegisterUtilHelpers(registry);
}

// Puts the facade's shared statics back to empty so that one test does not see another's state.
// The registered table stays in place, and Register skips its work if it is called again.
void LuaCall::ResetForTests() {
    sEnableSendBtnEvent = false;
    DebugPanel.Reset();
    AnimSeqMgr.clear();
    LuaAnimSeqMgr.clear();
}
