#pragma once
// The static facade through which scripts drive the shell (the global table `LuaCall`).
//
// Conventions of every operation:
// - Node arguments are placement handles. From scripts a node, its placement handle or any
//   component of it is accepted; nil and destroyed nodes read as missing. Anything else writes
//   the error line "LuaCall.<operation>: argument #n: expected a node, got <kind>" and the call
//   goes on with the node missing.
// - An operation whose node lacks the component it drives does nothing and reports nothing,
//   unless a message is listed below.
// - Callbacks are no-argument callbacks or ActionEx (a Lua function serves as both); a missing
//   callback is skipped.
// - Everything runs on the main thread and returns at once; asynchronous results arrive later
//   through the callbacks.
//
// The operations are implemented by group: LuaCallNodes.cpp (scene nodes and hierarchy),
// LuaCallTexts.cpp, LuaCallInput.cpp (buttons and options), LuaCallEvents.cpp (events, timing,
// pools), LuaCallContent.cpp (content, configuration and the environment), LuaCallAnim.cpp
// (frame animation), LuaCallSkel.cpp (skeletal animation), LuaCallAnimSeq.cpp (the facade's
// animation sequencers); LuaCallReflect.cpp and LuaCallAnimReflect.cpp expose them to scripts.
#include <map>
#include <memory>
#include <string>

#include "boot/ActionEx.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"
#include "script/AnimSeqArg.h"
#include "script/OptEvtVal.h"

namespace engine {
class CanvasGroup;
class Node;
class TimelinePlayer;
template <class T>
class TypeBuilder;
class Object;
class TemplateAsset;
class Texture;
class Transform;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine::skeletal {
class SkelState;
}

class TimerTask;

class LuaCall {
public:
    // Static state.
    static inline bool sEnableSendBtnEvent = false;
    // The debug console node, set by the boot.
    static inline engine::Ref<engine::Transform> DebugPanel;
    // The facade's animation sequences, by node (see LuaCallAnimSeq.cpp).
    static inline std::map<AnimSeqKey, AnimSeqArg> AnimSeqMgr;
    static inline std::map<AnimSeqKey, LuaAnimSeqArg> LuaAnimSeqMgr;

    // --- Scene nodes and hierarchy ---------------------------------------------------------
    // A live copy of the object template `file` of bundle `pack` at the world origin, active;
    // nullptr when the bundle has no such template.
    static engine::Transform* CreateFromTemplate(const std::string& pack, const std::string& file);
    // The template itself, not instantiated; nullptr when the asset is not a template.
    static engine::TemplateAsset* GetAsset(const std::string& pack, const std::string& name);
    static engine::Transform* Clone(engine::Transform* obj, engine::Transform* parent);
    static void AddChild(engine::Transform* parentTrs, engine::Transform* childTrs, bool zeroPos);
    static void AddChildWithoutChangePos(engine::Transform* parent, engine::Transform* child);
    static void DestroyNode(const std::string& name);
    static void DestroyNode(engine::Transform* go);
    static void DestroyAllChildren(engine::Transform* trans);
    static engine::Transform* FindTheChild(engine::Transform* goParent, const std::string& childName);
    static engine::Transform* GetChildById(engine::Transform* trans, int id);
    static engine::Transform* GetChild(engine::Transform* trans, const std::string& name);
    static bool CheckExist(engine::Transform* trans);
    static bool CheckObjExist(const engine::Value& obj);
    static void SetActive(engine::Transform* trans, bool active);
    static void SetPosition(engine::Transform* nd, const engine::Vector3& pos);
    static void SetLocalPosition(engine::Transform* nd, const engine::Vector3& pos);
    static void SetAnchorPosition(engine::Transform* nd, const engine::Vector3& pos);
    static void SetFlipX(engine::Transform* trans);
    static void LookAtWithAxle(engine::Transform* trans, engine::Transform* target, const engine::Vector3& axle);
    static engine::Vector3 PosToScreenVec(engine::Transform* transform, engine::Transform* cameraTrans);
    // Viewport point (0..1) of the node through the camera on `cam`; error lines and (0, 0) when
    // the node, `cam` or its camera is missing.
    static engine::Vector2 GetViewPos(engine::Transform* trans, engine::Transform* cam);
    // Puts the node at the viewport point (x, y) keeping its depth, then moves it to depth 0 over
    // `time` seconds and calls `act`. Without a camera on `cam`: the error line "Not find Camera".
    static void ChangeViewPos(engine::Transform* trans, engine::Transform* cam, float x, float y, float time,
                              ActionEx act);
    static std::string GetTag(engine::Transform* trans);
    static void SetTag(engine::Transform* trans, const std::string& tagName);
    static void ActiveComp(engine::Transform* ts, const std::string& cname, bool enable);
    static void ParseInjectNode(engine::Transform* parent, engine::Transform* nd, const std::string& name);
    static void FWParseInjectNode(engine::Transform* parent, engine::Transform* nd, const std::string& name);
    static void SetTargetCamera(engine::Transform* trans, engine::Transform* cam);
    static double GetTime();
    static void SetTimeScale(float scale);
    static float Lerp(float a, float b, float time);

    // --- Texts ------------------------------------------------------------------------------
    // `child` (when not empty) is a path below `trans`; labels and input fields are the holders.
    static void SetText(engine::Transform* trans, const std::string& child, const std::string& txt);
    static std::string GetText(engine::Transform* trans, const std::string& child);
    static void SetBtnText(engine::Transform* btn, const std::string& str);  // the label of child "Font"
    static void SetMeshText(engine::Transform* trans, const std::string& content);
    static void SetInputText(engine::Transform* trans, const std::string& str);  // with the change notice

    // --- Buttons and options ---------------------------------------------------------------
    // The button's only click listener becomes: act, then SendBtnEvent(obj, "PointClick").
    static void RegOnClick(engine::Transform* obj, ActionEx act);
    static void SetOptEnable(engine::Transform* trans, bool enable);
    // On a button and "PointClick": the only click listener becomes: click sound, act(button),
    // with `once` the removal of every listener, then SendBtnEvent(trans, opt).
    static void SetOptEvent(engine::Transform* trans, const std::string& opt, ActionEx act, bool once);
    static void EnableSendBtnEvent(bool enable);
    // While sEnableSendBtnEvent is set, reports the use of the node as the statistics event
    // "OptEvt" with BtnEventRecord(trans, opt) as JSON.
    static void SendBtnEvent(engine::Transform* trans, const std::string& opt);
    // The module of a node: the window root of the UI manager it is in (a node whose grandparent
    // is "UiMgr"), else the name before "_GameScene" of the highest scene root above it, else "".
    static std::string BtnEventModule(engine::Transform* trans);
    static OptEvtVal BtnEventRecord(engine::Transform* trans, const std::string& opt);
    // The wrong-answer wiggle (see LuaCallWiggle); 0.2 s after the call `act`, then with
    // isMoveBack a 0.2 s move (ease out-back) to the local origin.
    static void SetWrongAreaPerform(engine::Transform* trans, bool isMoveBack, ActionEx act);
    // `times` wiggles, one after the other; 0 or less: until the node's tweens are stopped.
    static void ShakeItem(engine::Transform* trans, int times);
    // The node's 2D collider and 3D box collider; a missing node writes "trans is null！！".
    static void EnableCollider(engine::Transform* trans, bool enable);
    static bool IsColliderEnable(engine::Transform* trans);
    static void SetColliderEnable(engine::Transform* trans, bool enable);  // any 3D and 2D collider
    static void EnableRaycastTag(engine::Transform* trans, bool enable);   // the UI image's hits

    // --- Events and timing -----------------------------------------------------------------
    static void RegEvt(const std::string& eventType, const engine::Value& handler, const engine::Value& callTarget);
    static void UnRegEvt(const std::string& eventType, const engine::Value& callTarget);
    static void UnRegEvtByKey(const std::string& eventType);
    static void SendEvt(const std::string& eventType, const engine::Value& data);
    static void UnRegAll(const engine::Value& callTarget);
    static std::shared_ptr<TimerTask> AddTimer(float deltaTime, ActionEx callback, const engine::Value& thisObject,
                                               int times);
    static void StopTimer(const TimerTask* timerTask);
    static void ClearTimer(const engine::Value& thisObject);
    static void DelayCall(float time, ActionEx act);

    // --- Object pools ----------------------------------------------------------------------
    static int ObjectPoolCreate(engine::Object* templateObject, int count);
    static engine::Node* ObjectPoolSpawn(engine::Object* templateObject, engine::Object* parent);
    static void ObjectPoolUnSpawn(engine::Object* obj);
    static void ObjectPoolUnSpawnChildren(engine::Object* parent);
    static void ObjectPoolClearAll();

    // --- Content, configuration and the environment ---------------------------------------
    static bool isBundleCached(const std::string& bundleName);
    // Brings the bundle set up to date; then success("") or fail("").
    static void StartUpdateBundle(const std::string& pack, ActionEx success, ActionEx fail);
    // 0..1; also the information line "[GetBundlePackLoadProgress] <value>".
    static float GetBundlePackLoadProgress(const std::string& pack);
    // resp(text), or resp(nil) when the file could not be fetched.
    static void LoadRemoteConfig(const std::string& dir, const std::string& file, ActionEx resp);
    // resp(text) at once; nil when the name is refused or reading failed.
    static void LoadLocalConfig(const std::string& dir, const std::string& file, ActionEx resp);
    static void SaveLocalConfig(const std::string& dir, const std::string& file, const std::string& content);
    // Releases the bundles marked for release, then collects the script garbage.
    static void FreeScene();
    // Texture `id` of the SceneResMgr on `mgr`: "SetSprFromMgr Has No SceneResMgr Component" or
    // "SetSprFromMgr sprList out of range" and nullptr when that fails.
    static engine::Texture* GetTex(engine::Transform* mgr, int id);
    // Sprite `id` of the SceneResMgr on `mgr` onto `btn` (or its child at path `name`); a
    // negative id deactivates that node. Error lines as GetTex, and "SetSprFromMgr No Find Child"
    // + name.
    static void SetSprite(engine::Transform* mgr, engine::Transform* btn, const std::string& name, int id);
    static std::string GetUpdateUrl();
    static void StoreSetInt(const std::string& key, int i);
    static int StoreGetInt(const std::string& key);
    static std::string md5(const std::string& source);
    // Throws std::runtime_error("md5file() fail,error:" + cause); scripts see it as a Lua error.
    static std::string md5file(const std::string& file);
    static void DoLuaString(const std::string& code);
    static void DebugForLua(const std::string& log, int logType);
    static bool IsPublishMode() { return true; }
    static bool IsEditorMode() { return false; }
    static void ActiveDebugPanel(bool enable);
    // Only web and mail addresses are handed to the system (the platform refuses others).
    static void OpenUrl(const std::string& url);
    static void CopyToClipboard(const std::string& content);

    // --- Frame animation (LuaCallAnim.cpp) -------------------------------------------------
    // Plays clip `name` of the node's animation; `act(trans)` after the clip's length (after its
    // first cycle when looping), or after 0.1 s when there is no such clip.
    static void PlayAnim(engine::Transform* trans, const std::string& name, ActionEx act, bool loop);
    static void ChangeAnimationSpeed(engine::Transform* trans, float speed);
    // MakeAniUnscaleTime.Play() on the node.
    static void PlayAnimationUnscaleTime(engine::Transform* trans);

    // --- Skeletal animation (LuaCallSkel.cpp) ----------------------------------------------
    // The world variant's state, else the UI variant's, else nullptr.
    static engine::skeletal::SkelState* GetAnimState(engine::Transform* trans);
    // Empties `track` (no mix) and sets `name` on it; act(trans) after the animation's duration.
    // On a node that also has a frame animation, the frame form runs too (act is called once).
    static void PlayAnim(engine::Transform* trans, const std::string& name, bool loop, ActionEx act, int track);
    static void PlaySkelWithTrack(engine::Transform* trans, const std::string& name, bool loop, ActionEx act,
                                  int track);
    static float GetSkelTime(engine::Transform* trans, const std::string& name);
    // "" without a world variant; nil without a node.
    static engine::Value GetCurrPlayAnimName(engine::Transform* skel);
    static void SetSkelSpeed(engine::Transform* trans, float val);
    static void SetSkelColor(engine::Transform* trans, float r, float g, float b, float a);
    static void SetSkin(engine::Transform* trans, const std::string& skin, bool withInit);
    static void ChangeSkelSkin(engine::Transform* trans, const std::string& skinName);
    static engine::Value GetSkinName(engine::Transform* trans);
    static void SetSlotsToSetupPose(engine::Transform* skel);
    static void SetSlotShow(engine::Transform* trans, const std::string& slotName, bool isShow);
    // Texture `id` of the SceneResMgr on `texMgr` onto the slot through the node's SkelSlotSkin.
    static void SetSlotSkin(engine::Transform* trans, const std::string& slotName, engine::Transform* texMgr, int id);
    // 0 none, 1 visible inside the mask, 2 visible outside: the sprite renderer, else the world
    // variant.
    static void SetMaskType(engine::Transform* trans, int type);
    static void AddObj2Bone(engine::Transform* skel, engine::Transform* obj, const std::string& name) {}
    // Track 0 of the node's skeletal state; see LuaCallSkel.cpp.
    static void PlayAnimAppend(engine::Transform* trans, const std::string& name, float delay, int loop, ActionEx act,
                               bool isReset);
    static void ClearAnimSeq(engine::Transform* trans);

    // --- The facade's sequencers (LuaCallAnimSeq.cpp) --------------------------------------
    static void PlayAnimAppendXX(engine::Transform* trans, const std::string& name, float delay, int loop,
                                 ActionEx act);
    static void PlayAnimOne(engine::Transform* trans);
    static void ClearAnimSeqXX(engine::Transform* trans);
    static void PlayLuaAnimAppend(engine::Transform* trans, const std::string& name, float delay, int loop,
                                  ActionExWithTar act, engine::Value target);
    static void PlayLuaAnimOne(engine::Transform* trans, engine::Value target);
    // --- Sound and effects (LuaCallSound.cpp) -----------------------------------------------
    static void PlayMusic(const std::string& pack, const std::string& name, float val);
    // The clip length in seconds; 0 when nothing was played.
    static float PlaySound(const std::string& pack, const std::string& name, bool loop, ActionEx act, float val,
                           int channel);
    // Stops the music; the name of the last music started by name ("" for none).
    static std::string StopBGM();
    // One trailing "/" of `pack` is dropped, as when the sound was played.
    static void StopSound(const std::string& pack, const std::string& name);
    // One trailing "/" of `pack` is dropped, so it answers for the clip that PlaySound started.
    static bool IsSoundPlaying(const std::string& pack, const std::string& name);
    static void StopAllSounds();
    static void SetBGMVal(float scale);
    static void SetEFFVal(float scale);
    static engine::Node* PlayEffect(const std::string& SEName, const engine::Vector3& ScreenVector,
                                    engine::Transform* camera, int order, const std::string& colorText);
    static void ClearSE();
    static void PlayParticle(engine::Transform* trans, bool play);
    // The click sound of buttons: "ui_click" of "Hall/Sound/Com", once, volume 1, any channel.
    static void PlayClickSound();

    // --- UI windows, toasts, the web view and the language (LuaCallUi.cpp) -----------------
    static engine::Node* OpenUi(const std::string& packName, const std::string& name, const std::string& key,
                                int fixOrder);
    static engine::Node* OpenMsgBox(const std::string& packName, const std::string& name, const std::string& key);
    static engine::Node* OpenGuide(const std::string& packName, const std::string& name, const std::string& key);
    static void ShowTip(const std::string& content, float time);
    static void CloseUi(const std::string& name);
    static engine::Node* GetUi(const std::string& name);
    static void CloseAllUi();
    static void OpenWebView(engine::Transform* trans, const std::string& url, bool islocal, ActionEx cb);
    // The stored language ("CN", "EN"; "" when none).
    static std::string GetLanguage();
    // Switches the language at run time: open texts, pictures and language nodes follow.
    static void SetLanguage(const std::string& lang);
    // --- Timeline players, colours, sorting, cameras and widgets (LuaCallWidgets.cpp) -----
    // From scripts the player may also be given as its node; a missing one writes
    // "LuaCall.<operation>: the timeline player is nil" (TimelineIsPause then answers true).
    static bool TimelineIsPause(engine::TimelinePlayer* director);
    // Colours the node's UI image, else sprite renderer, else label; returns the colour (white
    // and a warning when the text is not a colour).
    static engine::Color HexadecimalColorToAim(engine::Transform* trans, const std::string& colortxt);
    // "RRGGBB" of the same holder; "000000" without one.
    static std::string GetHexadecimalColorString(engine::Transform* trans);
    static void SetCameraClearFlag(engine::Transform* cam, int flag);  // 1 sky, 2 colour, 3 depth, 4 nothing
    static void SetCameraColor(engine::Transform* cam, const std::string& colortxt);
    static void SetCameraDepth(engine::Transform* cam, float depth);
    // The rectangle of the first node upwards that has a canvas.
    static engine::Rect GetRootUiRect(engine::Transform* trans, bool* found);
    static void SetOrderLayer(engine::Transform* trans, int layer);
    static void SetOrderLayerName(engine::Transform* trans, const std::string& name);
    // The sprite renderer of `trans` takes the material of `sample`'s (both must have one).
    static void SetMaterial(engine::Transform* trans, engine::Transform* sample);
    static engine::CanvasGroup* GetCanvasGroup(engine::Transform* obj);
    static int GetCanvasSortId(engine::Transform* obj);
    static void SetCanvasSortId(engine::Transform* obj, int id);
    static engine::Transform* GetScrollContent(engine::Transform* rect);
    // Shows the first `count` children and hides the rest (their own children are destroyed),
    // then cell width = rectangle width / count on a grid layout (count < 1: an error line).
    static void InitGridLayout(engine::Transform* ts, int count);
    static void SetToggleValue(engine::Transform* trans, bool value);
    static bool GetToggleValue(engine::Transform* trans);  // "toggle is null!!!" and false
    static void SetToggleGroup(engine::Transform* groupTrans, engine::Transform* togTrans);
    static void AddTogListener(engine::Transform* togTrans, ActionEx act, bool once);
    static void RemoveTogListener(engine::Transform* togTrans);
    static void SetSliderValue(engine::Transform* trans, float value);  // "slider is Null!!!!!!!"
    // Entry `index` of the vertex distances of the node's UIPolygon (checked: an error line).
    static void SetPolygonValue(engine::Transform* trans, int index, float value);
    // Scale factor OrginalScale -> 0.7 over time/2, then 0.7 -> targetScale over time/2, then
    // the node is deactivated and callback(node) runs.
    static void ScaleAndFadeOut(engine::Transform* trans, float time, float OrginalScale, float targetScale,
                                ActionEx callback);

    // Registers the global `LuaCall` for scripts.
    static void Register(engine::TypeRegistry& registry);

    // Tests only: the static state as at process start.
    static void ResetForTests();

private:
    static void RegisterSoundAndUi(engine::TypeBuilder<engine::Object>& t);
    static void RegisterWidgets(engine::TypeBuilder<engine::Object>& t);
    static void RegisterUtilHelpers(engine::TypeRegistry& registry);
    static void ReInject(engine::Transform* parent, engine::Transform* nd, const std::string& name, bool fwFirst);
};
