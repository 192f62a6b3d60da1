// LuaCall: UI windows, toasts, the web view and the language; and the script surface of these
// and of the sound operations.
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/LuaCall.h"
#include "script/LuaCallNode.h"
#include "services/FwMultiLang.h"
#include "services/UiMgr.h"
#include "services/WebviewController.h"

using engine::Transform;
using engine::Value;

// The window functions here add no checks and pass their arguments on to UiMgr as they are. An
// empty key and a fixOrder of 0 are what RegisterSoundAndUi supplies when a script leaves these
// arguments out, so UiMgr has to accept both.
engine::Node* LuaCall::OpenUi(const std::string& packName, const std::string& name, const std::string& key,
                              int fixOrder) {
    return UiMgr::OpenUi(packName, name, key, fixOrder);
}

engine::Node* LuaCall::OpenMsgBox(const std::string& packName, const std::string& name, const std::string& key) {
    return UiMgr::OpenMsgBox(packName, name, key);
}

engine::Node* LuaCall::OpenGuide(const std::string& packName, const std::string& name, const std::string& key) {
    return UiMgr::OpenGuide(packName, name, key);
}

void LuaCall::ShowTip(const std::string& content, float time) { UiMgr::ShowTip(content, time); }
void LuaCall::CloseUi(const std::string& name) { UiMgr::CloseUi(name); }
engine::Node* LuaCall::GetUi(const std::string& name) { return UiMgr::GetUi(name); }
void LuaCall::CloseAllUi() { UiMgr::CloseAll(); }

// The node must already carry a WebviewController, since none is added here. With a null
// transform, or a node without the component, nothing is loaded and cb is dropped without being
// called.
void LuaCall::OpenWebView(Transform* trans, const std::string& url, bool islocal, ActionEx cb) {
    auto* web = trans ? trans->GetNode()->GetComponent<WebviewController>() : nullptr;
    if (web) web->LoadUrl(url, islocal, std::move(cb));
}

std::string LuaCall::GetLanguage() { return FwMultiLang::GetCurLang(); }
void LuaCall::SetLanguage(const std::string& lang) { FwMultiLang::SetCurLang(lang); }

namespace {

// op is the script function's name and arg the position of the value among its arguments, counted
// from 1: the camera of PlayEffect is argument 3. Keep both in step when a parameter list changes.
Transform* UiNode(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }
// Only a real string counts. Nil and numbers give an empty string, so a key of 5 does not turn
// into "5".
std::string UiText(const Value& v) { return v.IsString() ? v.AsString() : std::string(); }
// Volumes and channels that scripts leave out: volume 1, any channel.
float UiVolume(const Value& v) { return v.IsNumber() ? static_cast<float>(v.AsNumber()) : 1.f; }
// A script's 2 is passed on as 2, while nil or a string gives -1, the value that stands for any
// channel.
int UiChannel(const Value& v) { return v.IsNumber() ? static_cast<int>(v.AsInt()) : -1; }

}  // namespace

// The lambdas fit script arguments to the static method of the same name. Parameters declared as
// Value accept nil or an unexpected type, and the helpers above turn those into defaults, so the
// C++ methods receive plain types.
void LuaCall::RegisterSoundAndUi(engine::TypeBuilder<engine::Object>& t) {
    // Optional counts parameters from the end of the list: 1 covers just val here, and 4 for
    // PlaySound covers loop, act, val and channel. Adding a parameter at the end means raising the
    // count too, or the first optional one becomes required.
    t.StaticMethod("PlayMusic",
                   [](std::string pack, std::string name, Value val) { PlayMusic(pack, name, UiVolume(val)); },
                   engine::Optional{1})
        .StaticMethod("PlaySound",
                      [](std::string pack, std::string name, bool loop, ActionEx act, Value val, Value channel) {
                          return PlaySound(pack, name, loop, std::move(act), UiVolume(val), UiChannel(channel));
                      },
                      engine::Optional{4})
        .StaticMethod("StopBGM",
                      [] {
                          // An empty name becomes nil because an empty string is true in a Lua
                          // condition; with nil, a script can test the result directly.
                          std::string bg = StopBGM();
                          return bg.empty() ? Value() : Value(bg);
                      })
        .StaticMethod("StopSound", [](std::string pack, std::string name) { StopSound(pack, name); })
        .StaticMethod("IsSoundPlaying", [](std::string pack, std::string name) { return IsSoundPlaying(pack, name); })
        .StaticMethod("StopAllSounds", [] { StopAllSounds(); })
        .StaticMethod("SetBGMVal", [](float scale) { SetBGMVal(scale); })
        .StaticMethod("SetEFFVal", [](float scale) { SetEFFVal(scale); })
        .StaticMethod("PlayEffect",
                      [](std::string name, engine::Vector3 screen, Value camera, int order, Value color) {
                          // Left out, order and color are the two optional arguments; a color that
                          // is not a string reaches PlayEffect as an empty one. The camera is
                          // required in the call and is resolved to a transform first.
                          return PlayEffect(name, screen, UiNode(camera, "PlayEffect", 3), order, UiText(color));
                      },
                      engine::Optional{2})
        .StaticMethod("ClearSE", [] { ClearSE(); })
        .StaticMethod("PlayParticle", [](Value v, bool play) { PlayParticle(UiNode(v, "PlayParticle", 1), play); });
    // The windows take their optional key through UiText. ShowTip takes its content as a Value
    // instead, so numbers can be shown through ToString, and nil becomes an empty text.
    t.StaticMethod("OpenUi",
                   [](std::string pack, std::string name, Value key, Value fixOrder) {
                       // A fixOrder that is nil or not a number becomes 0.
                       return OpenUi(pack, name, UiText(key), fixOrder.IsNumber() ? static_cast<int>(fixOrder.AsInt()) : 0);
                   },
                   engine::Optional{2})
        .StaticMethod("OpenMsgBox",
                      [](std::string pack, std::string name, Value key) { return OpenMsgBox(pack, name, UiText(key)); },
                      engine::Optional{1})
        .StaticMethod("OpenGuide",
                      [](std::string pack, std::string name, Value key) { return OpenGuide(pack, name, UiText(key)); },
                      engine::Optional{1})
        .StaticMethod("ShowTip", [](Value content, float time) { ShowTip(content.IsNil() ? "" : content.ToString(), time); },
                      engine::Optional{1})
        .StaticMethod("CloseUi", [](std::string name) { CloseUi(name); })
        .StaticMethod("GetUi", [](std::string name) { return GetUi(name); })
        .StaticMethod("CloseAllUi", [] { CloseAllUi(); })
        .StaticMethod("OpenWebView",
                      [](Value v, std::string url, bool islocal, ActionEx cb) {
                          // cb is moved, as this lambda owns its copy and has no further use for
                          // it.
                          OpenWebView(UiNode(v, "OpenWebView", 1), url, islocal, std::move(cb));
                      },
                      engine::Optional{2})
        .StaticMethod("GetLanguage", [] { return GetLanguage(); })
        .StaticMethod("SetLanguage", [](std::string lang) { SetLanguage(lang); });
}
