// Short descriptions of the types authors meet first, for docs/reference.md. Members whose
// names say what they do are left out. Types declared later can describe themselves in their
// Reflect function (TypeBuilder::Doc, Params, Values).
#include "app/sprout/App.h"
#include "engine/core/Log.h"
#include "engine/reflect/MemberDocs.h"
#include "engine/reflect/TypeRegistry.h"

namespace sprout {
namespace {

using engine::DocumentType;
using engine::TypeRegistry;

// Describes the members of LuaCall and returns the names that DocumentType could not match, which
// DocumentTypes logs. Each entry holds the member's name, a description and the parameter names in
// call order. The names are plain strings, so the compiler does not notice when a member is
// renamed elsewhere; the returned list does. An entry with an empty description still supplies
// parameter names, as for AddChildWithoutChangePos, so it is not idle. One without a parameter
// list, such as GetTime, describes a function that takes nothing.
std::vector<std::string> DocumentScriptFacade(TypeRegistry& r) {
    // Some neighbouring functions follow different conventions, which the texts have to keep
    // apart. AddTimer counts real time and DelayCall game time, so after SetTimeScale(0) the first
    // still fires and the second waits. For AddTimer a `times` of 0 means once, whereas ShakeItem
    // takes 0 as endless. PlayAnim accepts two argument orders, hence the names fnOrLoop and
    // loopOrFn: `PlayAnim(node, "open", fn, false)` is the frame form and `PlayAnim(node, "idle",
    // true, fn, 0)` the skeletal one.
    return DocumentType(r, "LuaCall",
        "The facade level scripts drive the shell through (`docs/script-api.md`). Every node parameter takes a "
        "node, its placement handle or any of its components; a missing node makes the call do nothing.", {
        {"CreateFromTemplate", "A live copy of the template `name` of bundle `bundle`, at the origin, or nil.", {"bundle", "name"}},
        {"GetAsset", "The template asset itself (no copy).", {"bundle", "name"}},
        {"Clone", "A copy of the node at the origin, under `parent` when given.", {"node", "parent"}},
        {"AddChild", "Re-parents keeping the world placement; `zeroPos` resets the local placement.", {"parent", "child", "zeroPos"}},
        {"AddChildWithoutChangePos", "", {"parent", "child"}},
        {"DestroyNode", "A string destroys the first active node of that name. Takes effect at the end of the frame.", {"nameOrNode"}},
        {"DestroyAllChildren", "", {"node"}},
        {"FindTheChild", "`name` as a path first, then a depth-first search.", {"node", "name"}},
        {"GetChild", "", {"node", "path"}},
        {"GetChildById", "The child at 0-based index `i`, or nil.", {"node", "i"}},
        {"CheckExist", "The node is there and not destroyed.", {"node"}},
        {"CheckObjExist", "`x` is not nil. A node destroyed in an earlier frame reads as nil; in the frame of its "
                          "DestroyNode it still exists.", {"x"}},
        {"SetActive", "", {"node", "active"}},
        {"SetPosition", "World position.", {"node", "position"}},
        {"SetLocalPosition", "", {"node", "position"}},
        {"SetAnchorPosition", "Anchored position of a UI rectangle.", {"node", "position"}},
        {"SetFlipX", "Mirrors the node horizontally.", {"node"}},
        {"LookAtWithAxle", "", {"node", "target", "axle"}},
        {"PosToScreenVec", "Screen pixels (and depth) of the node seen by the camera on `camNode`.", {"node", "camNode"}},
        {"GetViewPos", "Viewport position (0..1) of the node.", {"node", "camNode"}},
        {"ChangeViewPos", "Puts the node at viewport point (x, y), then moves it to depth 0 over `time` s.",
         {"node", "camNode", "x", "y", "time", "act"}},
        {"GetTag", "", {"node"}},
        {"SetTag", "", {"node", "tag"}},
        {"ActiveComp", "Enables or disables the node's component of that class.", {"node", "className", "enable"}},
        {"ParseInjectNode", "Renames `child` and injects it into the script table of the LuaScript on `parent`.", {"parent", "child", "name"}},
        {"FWParseInjectNode", "As ParseInjectNode, for the FwLuaRun on `parent`.", {"parent", "child", "name"}},
        {"SetTargetCamera", "Accepted; no effect.", {"node", "camNode"}},
        {"GetTime", "Game time in seconds."},
        {"SetTimeScale", "0 freezes game time.", {"scale"}},
        {"Lerp", "`t` is clamped to 0..1.", {"a", "b", "t"}},
        {"SetText", "Sets the label (and input field) of the node, or of its child at `childPath` (\"\" for the node).",
         {"node", "childPath", "text"}},
        {"GetText", "The label, else the input field, else \"\".", {"node", "childPath"}},
        {"SetBtnText", "Sets the label of the button's child \"Font\".", {"button", "text"}},
        {"SetMeshText", "No effect yet.", {"node", "text"}},
        {"SetInputText", "Sets an input field and announces the change.", {"node", "text"}},
        {"RegOnClick", "The button's only click listener becomes `act`.", {"button", "act"}},
        {"SetOptEnable", "", {"node", "enable"}},
        {"SetOptEvent", "Click sound, then `act(button)`; with `once` the listener is removed after the first click.",
         {"node", "option", "act", "once"}},
        {"EnableSendBtnEvent", "Reports button uses as the statistics event \"OptEvt\".", {"on"}},
        {"SendBtnEvent", "", {"node", "option"}},
        {"SetWrongAreaPerform", "Wrong-answer wiggle, then `act`; with `moveBack` the node glides home.", {"node", "moveBack", "act"}},
        {"ShakeItem", "The wiggle `times` times (0 or less: until the node's tweens are killed).", {"node", "times"}},
        {"EnableCollider", "", {"node", "enable"}},
        {"IsColliderEnable", "", {"node"}},
        {"SetColliderEnable", "", {"node", "enable"}},
        {"EnableRaycastTag", "Whether the node's UI image catches pointer hits.", {"node", "on"}},
        {"RegEvt", "`handler(target, evt)` on every SendEvt(name); `evt.data` is the payload.", {"name", "handler", "target"}},
        {"UnRegEvt", "", {"name", "target"}},
        {"UnRegEvtByKey", "", {"name"}},
        {"SendEvt", "", {"name", "data"}},
        {"UnRegAll", "Removes every registration of `target`.", {"target"}},
        {"AddTimer", "Calls `fn` every `seconds` of real time, `times` times (0 once; missing: until stopped).",
         {"seconds", "fn", "owner", "times"}},
        {"StopTimer", "", {"task"}},
        {"ClearTimer", "Stops every timer of `owner`.", {"owner"}},
        {"DelayCall", "Calls `fn` once after `seconds` of game time.", {"seconds", "fn"}},
        {"ObjectPoolCreate", "Fills a pool with `n` copies of the template.", {"template", "n"}},
        {"ObjectPoolSpawn", "", {"template", "parent"}},
        {"ObjectPoolUnSpawn", "", {"node"}},
        {"ObjectPoolUnSpawnChildren", "", {"parent"}},
        {"isBundleCached", "", {"bundle"}},
        {"StartUpdateBundle", "Brings the bundle set up to date from the content network; later `success(\"\")` or `fail(\"\")`.",
         {"self", "set", "success", "fail"}},
        {"GetBundlePackLoadProgress", "0..1 while the set downloads.", {"set"}},
        {"LoadRemoteConfig", "Configuration text from the content network, later: `resp(text)` or `resp(nil)`.", {"dir", "file", "resp"}},
        {"LoadLocalConfig", "Configuration text from the hotfix folder, at once.", {"dir", "file", "resp"}},
        {"SaveLocalConfig", "", {"dir", "file", "text"}},
        {"FreeScene", "Releases the bundles marked with ResMgr.UnloadBundle, then collects Lua garbage."},
        {"GetTex", "Texture `id` (0-based) of the SceneResMgr on `mgr`.", {"mgr", "id"}},
        {"SetSprite", "Sprite `id` of the SceneResMgr on `mgr` onto the node (or its child); -1 hides it.", {"mgr", "node", "childPath", "id"}},
        {"GetUpdateUrl", "The content network root in use."},
        {"StoreSetInt", "The scripts' own integers in the key-value store.", {"key", "value"}},
        {"StoreGetInt", "0 when missing.", {"key"}},
        {"md5", "32 lower-case hex digits.", {"text"}},
        {"md5file", "", {"path"}},
        {"DoLuaString", "Runs source text in the current script environment.", {"code"}},
        {"DebugForLua", "`type` 2: a warning line; else an information line.", {"text", "type"}},
        {"ActiveDebugPanel", "", {"on"}},
        {"OpenUrl", "Only http, https and mailto addresses.", {"url"}},
        {"CopyToClipboard", "", {"text"}},
        {"PlayAnim", "Frame form (`node, name, fn, loop`): plays a clip of the node's Animation, `fn(node)` after its length. "
                     "Skeletal form (`node, name, loop, fn, track`): empties `track` and sets `name`; `fn(node)` after its duration.",
         {"node", "name", "fnOrLoop", "loopOrFn", "track"}},
        {"ChangeAnimationSpeed", "Speed of every clip of the node's Animation.", {"node", "speed"}},
        {"PlayAnimationUnscaleTime", "MakeAniUnscaleTime.Play() on the node.", {"node"}},
        {"GetAnimState", "The skeleton's animation state (world variant first), or nil.", {"node"}},
        {"PlaySkelWithTrack", "The skeletal PlayAnim.", {"node", "name", "loop", "fn", "track"}},
        {"GetSkelTime", "Duration of the skeleton's animation `name`; 0 when missing.", {"node", "name"}},
        {"GetCurrPlayAnimName", "The world skeleton's track 0 animation; \"\" without one.", {"node"}},
        {"SetSkelSpeed", "Time scale of the skeleton.", {"node", "speed"}},
        {"SetSkelColor", "Colour of the UI skeleton, channels 0 to 255.", {"node", "r", "g", "b", "a"}},
        {"SetSkin", "The UI skeleton (and with `withInit` the world one) re-initialises with the skin; else the live skeleton switches.",
         {"node", "skin", "withInit"}},
        {"ChangeSkelSkin", "The world skeleton switches skin.", {"node", "skin"}},
        {"GetSkinName", "The skeleton's current skin, or nil.", {"node"}},
        {"SetSlotsToSetupPose", "Setup pose and re-initialise (UI, then world variant).", {"node"}},
        {"SetSlotShow", "Alpha 1 or 0 of one slot of the world skeleton.", {"node", "slot", "show"}},
        {"SetSlotSkin", "Texture `id` of the SceneResMgr on `mgr` onto a mesh slot through the node's SkelSlotSkin.",
         {"node", "slot", "mgr", "id"}},
        {"SetMaskType", "0 none, 1 inside, 2 outside the masks: the sprite renderer, else the world skeleton.", {"node", "type"}},
        {"AddObj2Bone", "Accepted; no effect.", {"skel", "obj", "name"}},
        {"PlayAnimAppend", "Queues on track 0 of the skeleton; `fn(node)` on every completion (see docs/script-api.md).",
         {"node", "name", "delay", "loop", "fn", "isReset"}},
        {"ClearAnimSeq", "Empties track 0 of the skeleton at once.", {"node"}},
        {"PlayAnimAppendXX", "Appends to the facade's own sequence of the node and starts it when idle.",
         {"node", "name", "delay", "loop", "fn"}},
        {"PlayAnimOne", "Advances the node's sequence; without a node, removes finished records.", {"node"}},
        {"ClearAnimSeqXX", "Empties the node's sequences.", {"node"}},
        {"PlayLuaAnimAppend", "Like PlayAnimAppendXX with `fn(target, node)`.", {"node", "name", "delay", "loop", "fn", "target"}},
        {"PlayLuaAnimOne", "", {"node", "target"}},
    });
}

// Does for DoTw what DocumentScriptFacade does for LuaCall, with the same kind of result.
// Parameter order varies between functions that look alike: DoPath takes `ease` before `act`,
// while DoLocalPath takes `closed`, `act` and then `ease`. Scripts pass these by position, so each
// list has to follow its own function and not be copied from a neighbour.
std::vector<std::string> DocumentTweens(TypeRegistry& r) {
    // The text is Markdown: `[Ease](#ease)` points at the heading of the type Ease, so renaming
    // that type breaks the link. `LoopCall(0.5, act, 4)` means four calls half a second of game
    // time apart, and -1 in place of the 4 never ends. DoKillAll completes the tweens and so runs
    // their callbacks; DoKill does that only when `complete` is true and otherwise leaves the node
    // as it stands.
    return DocumentType(r, "DoTw",
        "Tweens for scripts (`docs/decisions-tween.md`). Durations are seconds of game time; `act` runs at the end. "
        "Ease numbers are those of the enumeration [Ease](#ease) (`Ease.OutBack`).", {
        {"DelayCall", "Calls `act` after `time` seconds.", {"time", "act"}},
        {"LoopCall", "Calls `act` every `time` seconds, `loops` times (-1: forever).", {"time", "act", "loops"}},
        {"DoWithFloat", "Counts from `start` to `endValue`, calling `cb(value)` each frame and `endCb` at the end.",
         {"start", "endValue", "time", "cb", "endCb"}},
        {"PauseTween", "Pauses, or kills with `isKill`.", {"tween", "isKill"}},
        {"PlayTween", "", {"tween"}},
        {"DoKillAll", "Kills every tween of the node, completing each first (their callbacks run); an endless ShakeItem stops.", {"node"}},
        {"DoKill", "Kills every tween of the node, completing them first with `complete`, else where they are.", {"node", "complete"}},
        {"DoMove", "World position.", {"node", "target", "time", "act"}},
        {"DoLocalMove", "", {"node", "target", "time", "act"}},
        {"DoRectMove", "Anchored position of a UI rectangle.", {"node", "target", "time", "act"}},
        {"DoMoveBy", "", {"node", "offset", "time", "act"}},
        {"DoMoveClone", "Moves to where `target` is.", {"node", "target", "time", "act"}},
        {"TweenForward", "", {"node", "forward", "distance", "time", "act", "param"}},
        {"DoMoveAttach", "Moves onto `target`; with `attach` becomes its child.", {"node", "target", "time", "attach", "act", "ease"}},
        {"DoJumpAttach", "", {"node", "target", "height", "time", "attach", "act"}},
        {"DoJumpAttach2", "", {"node", "target", "height", "time", "attach", "act"}},
        {"DoPath", "", {"node", "points", "time", "ease", "act"}},
        {"DoLocalPath", "", {"node", "points", "time", "closed", "act", "ease"}},
        {"DoScale", "Uniform scale from `start` to `end`.", {"node", "start", "end", "time", "act"}},
        {"DoScaleVec", "", {"node", "scale", "time", "act"}},
        {"DoScaleX", "", {"node", "endValue", "time", "act"}},
        {"DoScaleY", "", {"node", "endValue", "time", "act"}},
        {"DoBreath", "Grows to `scale` and back, `loop` times (-1: forever).", {"node", "loop", "scale"}},
        {"DoShake", "", {"node", "time", "strength"}},
        {"DoRotateZ", "Rocks around z by `range` degrees.", {"node", "range", "time"}},
        {"RotateTo", "", {"node", "target", "time", "face"}},
        {"RotateToVec", "Local Euler angles in degrees.", {"node", "angles", "time"}},
        {"RotateCircle", "", {"node", "angles", "time"}},
        {"DoLookAt", "", {"node", "target", "time", "axis", "up"}},
        {"DoFade", "Alpha of the node's graphic, sprite or canvas group.", {"node", "start", "end", "time", "act"}},
        {"DoFadeWithChildren", "", {"node", "start", "end", "time", "act", "param"}},
        {"DoColor", "", {"node", "color", "time", "alpha", "act"}},
        {"FadeColorFromTo", "Colours as \"#RRGGBB\".", {"node", "from", "to", "time", "act"}},
        {"DoFillAmount", "", {"node", "start", "end", "time"}},
        {"DoSliderValue", "", {"node", "start", "end", "time"}},
        {"DoProressX", "", {"node", "value", "time"}},
        {"DoProressY", "", {"node", "value", "time"}},
        {"DoNewFinger", "A pointing finger that travels from `from` to `to`.", {"finger", "from", "to", "camera", "offset", "loop", "sound", "act"}},
        {"DoFinger", "", {"finger", "from", "to", "camera", "offset"}},
        {"DrawLine", "", {"parent", "line", "from", "to", "time", "act"}},
        {"WorldToUiCanvasPosition", "", {"canvas", "camera", "world"}},
        {"World2UI", "", {"world"}},
    });
}

// Describes the component classes and some types that scripts meet beside them, such as Tween. It
// makes one DocumentType call per type, so it gathers the unmatched names of them all into one
// list. That gives it the same signature as the two functions above, which the loop in
// DocumentTypes relies on.
std::vector<std::string> DocumentComponents(TypeRegistry& r) {
    std::vector<std::string> missing;
    // Receives the result of a DocumentType call that has already run. A call made without this
    // wrapper would still describe its type, but its unmatched names would not reach the log.
    auto add = [&](std::vector<std::string> m) { missing.insert(missing.end(), m.begin(), m.end()); };
    // With the `_FGO` rule a child named `Title_FGO` appears in the script's table as `Title`. The
    // lifecycle names are case-sensitive Lua names and not uniform: `onEnabled` has a capital,
    // `ondestroy` has none. AddTask and LuaCall.AddTimer both take 0 as once, but endless is a
    // negative number here and a missing argument there. `AddTask(act, 2, 3, p)` calls `act(p)`
    // three times, 2 s of real time apart.
    add(DocumentType(r, "FwLuaRun",
        "Runs `luaScripts` in a private table of its node; child nodes named `*_FGO` are bound into the table "
        "without the suffix. Lifecycle functions: awake, onEnabled, start, update, onMessage, onDisabled, ondestroy; "
        "onReload for live reload (`docs/content-format.md`).", {
        {"luaScripts", "Scripts run in order; missing entries are skipped."},
        {"LuaUpdateTime", "Least seconds of game time between two calls of update()."},
        {"AddTask", "Calls `act(param)` every `interval` seconds of real time, `times` times (0 once, negative forever).",
         {"act", "interval", "times", "param", "ignorePause"}},
        {"DelayCall", "", {"seconds", "act", "ignorePause"}},
        {"RemoveTask", "", {"task"}},
        {"SetPause", "Tasks stand still (except those added with ignorePause).", {"pause"}},
        {"OnMessage", "Calls the script's onMessage(obj).", {"obj"}},
        {"SetInputListener", "Calls `act(position)` each frame the primary pointer is down.", {"act"}},
    }));
    // Without a member list, the three property names stand in the prose alone and are not matched
    // against the type. After a rename or a change of the run order, this sentence has to be
    // corrected by hand.
    add(DocumentType(r, "LuaScript", "Script component of UI windows: `relationScripts`, `cfgScript`, `runScript`, run in this order."));
    add(DocumentType(r, "LuaGlobal", "Runs its scripts in the global table at its first frame."));
    // The part before the dot belongs to the name that is looked up; LuaBehaviour alone would be
    // another name.
    add(DocumentType(r, "Velodar.LuaBehaviour", "A simple script component with named injections."));
    // The optional fourth field names the enumeration a member takes its values from. These are
    // properties, so the empty braces before it merely hold the place of the parameter list. The
    // two overflow members name no enumeration and spell out their numbers instead.
    add(DocumentType(r, "Text", "A UI label.", {
        {"fontSize", "Pixels at the reference resolution."},
        {"alignment", "", {}, "TextAnchor"},
        {"fontStyle", "", {}, "FontStyle"},
        {"horizontalOverflow", "0 wraps, 1 overflows."},
        {"verticalOverflow", "0 truncates, 1 overflows."},
    }));
    // `fillAmount` has a meaning for a filled image alone, where 0.25 shows a quarter of the
    // picture.
    add(DocumentType(r, "Image", "A UI picture, or a plain coloured rectangle without a sprite.", {
        {"type", "", {}, "ImageType"},
        {"fillMethod", "", {}, "FillMethod"},
        {"fillAmount", "0..1 of a filled image."},
    }));
    // The two ways to listen are not equal: RegOnClick makes its function the only click listener,
    // so it displaces what onClick:AddListener added before it.
    add(DocumentType(r, "Button", "A clickable UI element; scripts listen with LuaCall.RegOnClick or onClick:AddListener."));
    // The outer braces are the member list and the inner ones its single entry; Camera and
    // Animation below are written the same way.
    add(DocumentType(r, "Canvas", "The root of a UI tree.", {{"renderMode", "", {}, "RenderMode"}}));
    add(DocumentType(r, "CanvasScaler", "Scales a canvas to the screen.", {
        {"uiScaleMode", "", {}, "ScaleMode"},
        {"screenMatchMode", "", {}, "ScreenMatchMode"},
        {"matchWidthOrHeight", "0 follows the width, 1 the height."},
    }));
    // A Button depends on this component: on a canvas without it, the pointer does not reach the
    // button.
    add(DocumentType(r, "GraphicRaycaster", "Lets the pointer hit the graphics of its canvas (needed for buttons)."));
    add(DocumentType(r, "SpriteRenderer", "Draws a sprite in the world, seen by a camera; a missing sprite draws a checkerboard.", {
        {"drawMode", "", {}, "SpriteDrawMode"},
        {"maskInteraction", "", {}, "SpriteMaskInteraction"},
    }));
    // Without a camera, world content such as a SpriteRenderer or SkeletonSprite stays invisible
    // while overlay canvases still appear. A scene that shows nothing but its UI therefore points
    // to a missing camera.
    add(DocumentType(r, "Camera", "Draws the world; without one only overlay canvases show.", {{"clearFlags", "", {}, "CameraClearFlags"}}));
    add(DocumentType(r, "AudioSource", "Plays `clip` (a .wav, .ogg or .mp3 asset)."));
    // The quoted child names are a contract with the boot scene: renaming either node there, or
    // leaving out its camera, breaks what this component needs.
    add(DocumentType(r, "RunEnv", "The run environment of the boot scene; needs the children \"MainCamera\" and \"BgCam\" with cameras."));
    add(DocumentType(r, "StartGame", "The boot component: language, frame rate, platform configuration and service endpoints."));
    add(DocumentType(r, "Animation", "Plays animation clips (`*.anim.json`).", {{"wrapMode", "", {}, "WrapMode"}}));
    // Unlike the LuaCall entries, those for methods of one node leave the node itself out:
    // `node:SetActive(false)` lists just `active`. Find, Instantiate, New and DontDestroyOnLoad
    // are not tied to a receiver, so they list everything they take, including the node to copy or
    // keep. Find here searches the loaded scenes for a name and passes over inactive nodes,
    // whereas Find of Transform follows a path down from one node.
    add(DocumentType(r, "Node", "A scene node: a name, an active flag, a tag, a layer, components and children.", {
        {"tag", "Text compared by CompareTag; \"MainCamera\" marks the main camera's node."},
        {"layer", "0 to 31; cameras draw the layers of their cullingMask."},
        {"AddComponent", "Adds a component of the registered class `className`.", {"className"}},
        {"GetComponent", "The node's first component of that class (or a subclass), or nil.", {"className"}},
        {"SendMessage", "Calls `method(arg)` on every component that has it; returns how many did.", {"method", "arg"}},
        {"BroadcastMessage", "SendMessage on the node and all its children.", {"method", "arg"}},
        {"CompareTag", "", {"tag"}},
        {"SetActive", "Inactive nodes and their children neither tick nor draw.", {"active"}},
        {"Find", "The first active node of that name in the loaded scenes.", {"name"}},
        {"Instantiate", "A copy of the node (and its children) under `parent`.", {"original", "parent"}},
        {"New", "A new empty node under `parent` (or at the root).", {"name", "parent"}},
        {"DontDestroyOnLoad", "The node's root survives scene loads.", {"node"}},
    }));
    // World and local members come in pairs. Under an unrotated, unscaled parent at x = 10, a
    // child with localPosition x = 2 has position x = 12. SetParent keeps the world value by
    // default, so moving that child to the root leaves position x at 12 and turns localPosition x
    // into 12. Translate and Rotate default to local axes, so the same offset moves a turned node
    // in another world direction.
    add(DocumentType(r, "Transform", "A node's placement handle: position, rotation, scale, parent and children.", {
        {"position", "World position."},
        {"localPosition", "Position relative to the parent."},
        {"eulerAngles", "World rotation as angles in degrees."},
        {"localEulerAngles", "Rotation relative to the parent, in degrees."},
        {"lossyScale", "The scale in the world, parents included."},
        {"Find", "The child at a path of names (\"a/b\").", {"path"}},
        {"GetChild", "The child at 0-based `index`.", {"index"}},
        {"SetParent", "With `worldPositionStays` (default true) the node keeps its world placement.", {"parent", "worldPositionStays"}},
        {"Translate", "Moves by `offset`, in local axes unless `world`.", {"offset", "world"}},
        {"Rotate", "Rotates by Euler angles in degrees, in local axes unless `world`.", {"angles", "world"}},
        {"LookAt", "Turns the forward axis to a world point.", {"target"}},
        {"TransformPoint", "Local point to world.", {"point"}},
        {"InverseTransformPoint", "World point to local.", {"point"}},
        {"TransformDirection", "", {"direction"}},
        {"InverseTransformDirection", "", {"direction"}},
        {"IsChildOf", "", {"parent"}},
        {"SetSiblingIndex", "", {"index"}},
    }));
    // `pixelsPerUnit` divides: at 100, a skeleton 250 units tall stands 2.5 world units high.
    add(DocumentType(r, "SkeletonSprite", "A skeleton (`*.skel.json`) in the world, sorted among sprites; `pixelsPerUnit` skeleton units per world unit.", {
        {"maskInteraction", "", {}, "SpriteMaskInteraction"},
    }));
    // The factor runs the other way from that of SkeletonSprite: `scale` multiplies, so at 0.5 a
    // skeleton 250 units tall covers 125 canvas units.
    add(DocumentType(r, "SkeletonImage", "A skeleton (`*.skel.json`) on a UI canvas, `scale` canvas units per skeleton unit."));
    // This is the object that LuaCall.GetAnimState gives to scripts; its tracks are the ones that
    // the `track` parameter of PlayAnim selects.
    add(DocumentType(r, "SkelState", "A skeleton's animation state: tracks of entries, cross-fades, queued entries (docs/content-format.md, Skeletons)."));
    add(DocumentType(r, "SkelSlotSkin", "Puts a texture onto a mesh slot of the skeleton on its node (`Change(slot, texture)`)."));
    add(DocumentType(r, "SkelChangeSkin", "Three seconds after it starts, puts `texture` onto slot `slot` of its skeleton."));
    add(DocumentType(r, "SkelAlphaChanger", "Fades its skeleton in when enabled; `ChangeAlpha(from, to, seconds)`."));
    add(DocumentType(r, "RandomShowSkelNode", "Every 2 s closes and opens (animations `aniNameClose`, `aniNameOpen`), showing slot `nodeName` at random."));
    // Materials without an "_Alpha" property take no part in the fade, so a model may fade in part
    // only.
    add(DocumentType(r, "FadeModel", "Fades the materials of a 3D model that have \"_Alpha\"; switches rendering modes."));
    // With `SetLoops(2, 1)` a tween goes there and back once and ends where it began; with
    // loopType 0 it runs twice from the start. OnStepComplete is called per round, so three loops
    // call it three times. A tween from 0 to 10 that is killed halfway stays at 5 under linear
    // ease, and lands on 10 when `complete` is true.
    add(DocumentType(r, "Tween", "A running tween, as DoTw functions return it; calls chain (`t:SetEase(Ease.OutBack):SetLoops(2)`).", {
        {"SetEase", "An ease number of the enumeration Ease.", {"ease"}},
        {"SetLoops", "`loops` rounds (-1: for ever); `loopType` 0 restarts, 1 goes back and forth.", {"loops", "loopType"}},
        {"SetDelay", "", {"seconds"}},
        {"SetUpdate", "With true the tween runs on real time (time scale 0 does not stop it).", {"unscaled"}},
        {"OnComplete", "", {"fn"}},
        {"OnStepComplete", "Called at the end of each loop.", {"fn"}},
        {"OnUpdate", "Called every frame while it runs.", {"fn"}},
        {"Kill", "With `complete` it first jumps to its end.", {"complete"}},
    }));
    // Empty when each wrapped call found all the members it describes.
    return missing;
}

}  // namespace

// Attaches descriptions to types that are already in the registry, so it has to run after those
// types are registered. The three large tables come first, then the service types, then the events
// that scripts send or receive. A name that matches nothing is not an error: it is collected,
// logged at the end and otherwise passed over.
void DocumentTypes() {
    auto& r = TypeRegistry::Get();
    std::vector<std::string> missing;
    // The braces form a list of function pointers, which compiles because the three functions
    // share one signature. Another table joins by having the same signature and being named here.
    for (auto part : {DocumentScriptFacade, DocumentTweens, DocumentComponents}) {
        auto m = part(r);
        missing.insert(missing.end(), m.begin(), m.end());
    }
    // The functions report failure in different ways, and scripts need a different check for each:
    // GetQRCode returns nil, GenerateQRCode an empty result, and md5file raises an error that a
    // script has to catch with pcall.
    DocumentType(r, "Util", "Device facts, digests, QR codes and node helpers.", {
        {"GetQRCode", "A new w x h texture with the QR code of `text`, or nil when the size is outside 1..4096 or too small.", {"text", "w", "h"}},
        {"GenerateQRCode", "The code's pixel colours, rows from the bottom (empty on failure).", {"text", "w", "h"}},
        {"md5file", "32 lower-case hex digits; raises \"md5file() fail,error:\" + cause when the file cannot be read.", {"path"}},
        {"GetPlatformStr", "\"Android\", \"IOS\" or \"PC\"."},
    });
    // Game time is the clock of LuaCall.DelayCall and of tweens by default; real time is that of
    // AddTimer and AddTask, which a timeScale of 0 does not stop.
    DocumentType(r, "Time", "Game and real time. `timeScale` 0 freezes game time.");
    DocumentType(r, "Input", "Pointer, touch and keys; key names as in KeyCode.");
    DocumentType(r, "Screen", "The screen (the window, or the headless target).");
    DocumentType(r, "Application", "The running program.");
    // Supplies the heading that the `#ease` link in the text of DoTw leads to, so the two have to
    // keep the same name.
    DocumentType(r, "Ease", "Tween eases by number, as DoTw and Tween:SetEase take them.");
    // Event takes the name, the payload and the description; a dash stands for no payload, and
    // otherwise the second argument says what a handler finds in `evt.data`. Registering a handler
    // for EvtBack has a side effect to keep in mind: Escape then no longer ends the program, so
    // the script takes over the duty of offering a way out.
    r.Event("EvtBack", "—",
            "Escape (the back key) was pressed. With no handler registered the program stops. Like every event name it "
            "needs its entry in the global table EventMsg (`EventMsg.EvtBack = \"EvtBack\"`).");
    // The key travels as the payload: a clip event that calls `OnAnimEvt("step")` reaches handlers
    // with `evt.data` equal to "step".
    r.Event("EvtAnimEvt", "the key string", "An animation clip event called OnAnimEvt(key) on a script component's node.");
    // This one and the next run in the opposite direction from the two above: scripts send them
    // and the Timer service reacts. Tasks added with FwLuaRun's AddTask have a switch of their
    // own, SetPause.
    r.Event("EvtOnPause", "—", "Send it to pause the shared timers (LuaCall.AddTimer); they are received by the Timer service.");
    r.Event("EvtOnResume", "—", "Send it to resume the shared timers.");
    // Logged at debug level, so a stale entry costs a description and not the run. After renaming
    // or removing a described member, run with `--log-level debug` and look for these lines to
    // find the entries left behind.
    for (auto& m : missing) engine::Log::Debug("reference: no such member to describe: " + m);
}

}  // namespace sprout
