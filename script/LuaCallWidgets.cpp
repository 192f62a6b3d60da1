// LuaCall: timeline players, colours, sorting and camera settings, canvases and UI widgets.
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPolygon.h"
#include "engine/ui/ToggleGroup.h"
#include "script/DoTw.h"
#include "script/HtmlColor.h"
#include "script/LuaCall.h"
#include "script/LuaCallNode.h"

using engine::Color;
using engine::Node;
using engine::TimelinePlayer;
using engine::Transform;
using engine::Value;

namespace {

// Looks up a component on the transform's node. A null transform and a missing component both give
// nullptr, which lets the functions below treat the two cases with a single check.
template <class T>
T* WidgetOf(Transform* t) {
    return t ? t->GetNode()->GetComponent<T>() : nullptr;
}

// The player a script names: the player itself, or a node (or component) carrying one.
TimelinePlayer* WidgetPlayer(const Value& v, const char* op) {
    // The player itself is tried first; only other values are resolved as a node that carries one.
    if (auto* p = v.As<TimelinePlayer>()) return p;
    // Nil ends here quietly and does not reach LuaCallNode::Of. Whether it deserves a message is
    // left to the caller.
    if (v.IsNil()) return nullptr;
    return WidgetOf<TimelinePlayer>(LuaCallNode::Of(v, op, 1));
}

// Logs under the script function's name, for example "LuaCall.TimelinePlay: the timeline player is
// nil". The same message appears for a node that has no player. The result can still be null, so
// callers must test it.
TimelinePlayer* WidgetPlayerOrError(const Value& v, const char* op) {
    TimelinePlayer* p = WidgetPlayer(v, op);
    if (!p) engine::Log::Error(std::string("LuaCall.") + op + ": the timeline player is nil");
    return p;
}

// The colour holder of a node in the order the colour operations use: UI image, sprite
// renderer, label.
Color* WidgetColorOf(Transform* t) {
    if (!t) return nullptr;
    // The first match wins: on a node with both an Image and a Text, the Image's colour is used.
    // The pointer leads into the component, so use it at once and do not store it beyond the
    // component's life.
    if (auto* i = WidgetOf<engine::Image>(t)) return &i->color;
    if (auto* s = WidgetOf<engine::SpriteRenderer>(t)) return &s->color;
    if (auto* l = WidgetOf<engine::Text>(t)) return &l->color;
    return nullptr;
}

// Turns a colour channel into 0 to 255. Clamping comes first, so 1.2 gives 255 and not 306, and
// the result fits two hex digits. Halves round up: 0.5 gives 127.5 and so 128.
int WidgetByte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// A missing player counts as paused, so the script function logs the error and then returns true.
bool LuaCall::TimelineIsPause(TimelinePlayer* director) { return !director || director->IsPaused(); }

// The parsed colour is returned even when the node is null or has nothing to colour. A text that
// fails to parse is logged, and white is then written to the node as well, replacing its former
// colour.
Color LuaCall::HexadecimalColorToAim(Transform* trans, const std::string& colortxt) {
    Color c = Color::White();  // a text that is not a colour gives white
    if (!HtmlColor::TryParse(colortxt, c)) engine::Log::Warning("LuaCall.HexadecimalColorToAim: '" + colortxt + "' is not a colour");
    if (Color* target = WidgetColorOf(trans)) *target = c;
    return c;
}

std::string LuaCall::GetHexadecimalColorString(Transform* trans) {
    const Color* c = WidgetColorOf(trans);
    // A node without a colour gives the same text as a black one, so the result cannot tell them
    // apart.
    if (!c) return "000000";
    // Six hex digits and the terminator take seven bytes. This relies on WidgetByte keeping each
    // channel to two digits.
    char buf[8];
    // Alpha is left out and no "#" is put in front: red 1, green 0.5, blue 0 gives "FF8000".
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", WidgetByte(c->r), WidgetByte(c->g), WidgetByte(c->b));
    return buf;
}

void LuaCall::SetCameraClearFlag(Transform* cam, int flag) {
    auto* c = WidgetOf<engine::Camera>(cam);
    if (!c) return;
    // The number is cast straight to the enum below, and a cast does not check it. Values outside
    // 1 to 4 must be turned away here.
    if (flag < 1 || flag > 4) {
        engine::Log::Error("LuaCall.SetCameraClearFlag: " + std::to_string(flag) + " is not a clear mode (1 to 4)");
        return;
    }
    c->clearFlags = static_cast<engine::CameraClearFlags>(flag);
}

void LuaCall::SetCameraColor(Transform* cam, const std::string& colortxt) {
    auto* c = WidgetOf<engine::Camera>(cam);
    Color color = Color::White();
    // A text that is not a colour leaves the background unchanged and logs nothing, whereas
    // HexadecimalColorToAim falls back to white.
    if (c && HtmlColor::TryParse(colortxt, color)) c->backgroundColor = color;
}

void LuaCall::SetCameraDepth(Transform* cam, float depth) {
    if (auto* c = WidgetOf<engine::Camera>(cam)) c->depth = depth;
}

// Walks from trans itself towards the root and stops at the first node that has both a Canvas and
// a RectTransform. With nested canvases this is the nearest one, not the topmost. found may be
// null; it separates "no canvas" from a canvas whose rectangle is empty.
engine::Rect LuaCall::GetRootUiRect(Transform* trans, bool* found) {
    for (Transform* t = trans; t; t = t->GetParent())
        if (t->GetNode()->GetComponent<engine::Canvas>())
            if (auto* r = dynamic_cast<engine::RectTransform*>(t)) {
                if (found) *found = true;
                return r->GetRect();
            }
    if (found) *found = false;
    return engine::Rect{};
}

void LuaCall::SetOrderLayer(Transform* trans, int layer) {
    if (auto* r = WidgetOf<engine::Renderer>(trans)) r->sortingOrder = layer;
}

// Both nodes need a SpriteRenderer, otherwise nothing changes. The sample's shared material is
// handed on as it is, with no copy made here.
void LuaCall::SetMaterial(Transform* trans, Transform* sample) {
    auto* to = WidgetOf<engine::SpriteRenderer>(trans);
    auto* from = WidgetOf<engine::SpriteRenderer>(sample);
    if (to && from) to->SetSharedMaterial(from->GetSharedMaterial());
}

void LuaCall::SetOrderLayerName(Transform* trans, const std::string& name) {
    if (auto* r = WidgetOf<engine::Renderer>(trans)) r->SetSortingLayerName(name);
}

engine::CanvasGroup* LuaCall::GetCanvasGroup(Transform* obj) { return WidgetOf<engine::CanvasGroup>(obj); }

// Gives 0 when there is no canvas, the same as for a canvas whose order is 0.
int LuaCall::GetCanvasSortId(Transform* obj) {
    auto* c = WidgetOf<engine::Canvas>(obj);
    return c ? c->sortingOrder : 0;
}

void LuaCall::SetCanvasSortId(Transform* obj, int id) {
    if (auto* c = WidgetOf<engine::Canvas>(obj)) c->sortingOrder = id;
}

Transform* LuaCall::GetScrollContent(Transform* rect) {
    auto* s = WidgetOf<engine::ScrollRect>(rect);
    return s ? s->GetContent() : nullptr;
}

// Prepares existing cells for count columns: empties each child, shows the first count of them and
// fits the cell width. It creates no children, so with fewer than count the row stays short.
void LuaCall::InitGridLayout(Transform* ts, int count) {
    if (!ts) return;
    Node* n = ts->GetNode();
    for (int i = 0; i < n->GetChildCount(); ++i) {
        Node* child = n->GetChild(i);
        // Counts down so that the indices still to come stay valid even if a destroyed child
        // leaves the list at once. What is destroyed is the content of the cell, not the cell
        // itself.
        for (int k = child->GetChildCount(); k-- > 0;) engine::Object::Destroy(child->GetChild(k));
        // With five children and a count of 3, children 0 to 2 are shown, and 3 and 4 are hidden.
        child->SetActive(i < count);
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(ts);
    auto* grid = n->GetComponent<engine::GridLayoutGroup>();
    if (!rect || !grid) return;
    // Guards the division below. The loop has already run by now, so a count of 0 still empties
    // and hides all the children before the error is logged.
    if (count <= 0) {
        engine::Log::Error("LuaCall.InitGridLayout: the count must be at least 1, got " + std::to_string(count));
        return;
    }
    // A width of 600 and a count of 4 give cells 150 wide. The cell height keeps its value.
    grid->cellSize.x = rect->GetRect().width / static_cast<float>(count);
}

void LuaCall::SetToggleValue(Transform* trans, bool value) {
    if (auto* t = WidgetOf<engine::Toggle>(trans)) t->SetIsOn(value);
}

bool LuaCall::GetToggleValue(Transform* trans) {
    auto* t = WidgetOf<engine::Toggle>(trans);
    // Scripts get false both for a toggle that is off and for a missing one; only the warning
    // tells them apart.
    if (!t) {
        engine::Log::Warning("toggle is null!!!");
        return false;
    }
    return t->GetIsOn();
}

// Joins the toggle to the group only if it has none yet. A toggle that already belongs to a group
// keeps it, and calling this again with another group has no effect.
void LuaCall::SetToggleGroup(Transform* groupTrans, Transform* togTrans) {
    auto* g = WidgetOf<engine::ToggleGroup>(groupTrans);
    auto* t = WidgetOf<engine::Toggle>(togTrans);
    if (g && t && !t->GetGroup()) t->SetGroup(g);
}

void LuaCall::AddTogListener(Transform* togTrans, ActionEx act, bool once) {
    auto* t = WidgetOf<engine::Toggle>(togTrans);
    if (!t) return;
    // once means "replace", not "fire one time": the listeners present so far are removed, and the
    // new one stays until it is removed. This happens before act is tested, so once with an empty
    // act just clears the list.
    if (once) t->GetOnValueChanged()->RemoveAllListeners();
    if (!act) return;
    // The listener holds its own copy of act, which keeps the script callback alive for as long as
    // the listener is registered. The script receives the toggle's new state.
    t->GetOnValueChanged()->AddListener(engine::Delegate<bool>([act](bool on) { act(Value(on)); }));
}

// Removes every listener added to the toggle's event in code, not just those that came from
// AddTogListener.
void LuaCall::RemoveTogListener(Transform* togTrans) {
    if (auto* t = WidgetOf<engine::Toggle>(togTrans)) t->GetOnValueChanged()->RemoveAllListeners();
}

void LuaCall::SetSliderValue(Transform* trans, float value) {
    auto* s = WidgetOf<engine::Slider>(trans);
    if (!s) {
        engine::Log::Error("slider is Null!!!!!!!");
        return;
    }
    s->SetValue(value);
}

void LuaCall::SetPolygonValue(Transform* trans, int index, float value) {
    if (auto* p = WidgetOf<engine::UIPolygon>(trans)) p->SetValue(index, value);
}

// Scales from OrginalScale to 0.7 in the first half of time and from 0.7 to targetScale in the
// second, then deactivates the node. A time of 0.4 gives two tweens of 0.2. No transparency is
// changed; the node disappears by being deactivated.
void LuaCall::ScaleAndFadeOut(Transform* trans, float time, float OrginalScale, float targetScale, ActionEx callback) {
    if (!trans) return;
    // A weak handle, because the node can be destroyed while a tween is running. The lambdas must
    // ask it again each time and not capture trans.
    engine::Ref<Transform> node(trans);
    DoTw::DoScale(trans, OrginalScale, 0.7f, time * 0.5f, ActionEx([node, time, targetScale, callback](Value) {
                      Transform* t = node.Get();
                      // If the node has gone by the end of the first half, the second half does
                      // not start and callback is never called.
                      if (!t) return;
                      DoTw::DoScale(t, 0.7f, targetScale, time * 0.5f, ActionEx([node, callback](Value) {
                                        // Only the hiding depends on the node here. The callback
                                        // is outside this test and may therefore be handed a null
                                        // transform.
                                        if (Transform* t2 = node.Get()) t2->GetNode()->SetActive(false);
                                        // The callback runs once the node is hidden.
                                        if (callback) callback(Value(node.Get()));
                                    }));
                  }));
}

void LuaCall::RegisterUtilHelpers(engine::TypeRegistry& registry) {
    // The canvas helpers of the shell's utilities live beside the facade they share.
    auto N = [](const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); };
    // Several entries lead to the same static methods as those of RegisterWidgets, so a change to
    // one of these methods shows in both script tables. GetContent is the name used here for
    // GetScrollContent.
    registry.Static("Util")
        .StaticMethod("GetCanvasSortId", [N](Value v) { return GetCanvasSortId(N(v, "GetCanvasSortId", 1)); })
        .StaticMethod("SetCanvasSortId", [N](Value v, int id) { SetCanvasSortId(N(v, "SetCanvasSortId", 1), id); })
        .StaticMethod("GetCanvasGroup", [N](Value v) { return GetCanvasGroup(N(v, "GetCanvasGroup", 1)); })
        .StaticMethod("GetContent", [N](Value v) { return GetScrollContent(N(v, "GetContent", 1)); })
        .StaticMethod("CreateFromTemplate",
                      [](std::string pack, std::string file) { return CreateFromTemplate(pack, file); })
        .StaticMethod("RegOnClick", [N](Value v, ActionEx act) { RegOnClick(N(v, "RegOnClick", 1), std::move(act)); })
        .StaticMethod("SetBtnText",
                      [N](Value v, Value str) {
                          // Anything but a string is ignored, numbers included, and the button
                          // keeps its text. SetText below differs: it converts other values with
                          // ToString.
                          if (str.IsString()) SetBtnText(N(v, "SetBtnText", 1), str.AsString());
                      })
        .StaticMethod("SetText",
                      [N](Value v, Value child, Value txt) {
                          Transform* t = N(v, "SetText", 1);
                          if (!t) return;
                          // child is a path below the node. Nil, an empty string or a value of
                          // another type selects the node itself, while a path that finds nothing
                          // ends the call without a message.
                          Transform* target = child.IsString() && !child.AsString().empty() ? t->Find(child.AsString()) : t;
                          if (!target) return;
                          // Nil, or a text left out, clears the label.
                          if (auto* label = target->GetNode()->GetComponent<engine::Text>())
                              label->SetText(txt.IsNil() ? std::string() : txt.ToString());
                      },
                      engine::Optional{1});
}

// Nodes arrive as Value and are resolved by N, which is given the function's name and the
// argument's position. Both are written out by hand in each entry, so adjust them when copying an
// entry or reordering parameters.
void LuaCall::RegisterWidgets(engine::TypeBuilder<engine::Object>& t) {
    // Captured by copy in the lambdas below, because they outlive this function. A reference to
    // this local would dangle at the first script call.
    auto N = [](const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); };
    t.StaticMethod("TimelineIsPause",
                   [](Value d) {
                       // After logging, the null player is still passed on, and TimelineIsPause
                       // answers true for it.
                       TimelinePlayer* p = WidgetPlayerOrError(d, "TimelineIsPause");
                       return TimelineIsPause(p);
                   })
        .StaticMethod("TimelinePause",
                      [](Value d) {
                          if (auto* p = WidgetPlayerOrError(d, "TimelinePause")) p->Pause();
                      })
        .StaticMethod("TimelinePlay",
                      [](Value d) {
                          if (auto* p = WidgetPlayerOrError(d, "TimelinePlay")) p->Play();
                      })
        .StaticMethod("TimelineStop",
                      [](Value d) {
                          if (auto* p = WidgetPlayerOrError(d, "TimelineStop")) p->Stop();
                      })
        .StaticMethod("TimelineResume",
                      [](Value d) {
                          if (auto* p = WidgetPlayerOrError(d, "TimelineResume")) p->Resume();
                      })
        .StaticMethod("HexadecimalColorToAim",
                      [N](Value v, std::string txt) { return HexadecimalColorToAim(N(v, "HexadecimalColorToAim", 1), txt); })
        .StaticMethod("GetHexadecimalColorString",
                      [N](Value v) { return GetHexadecimalColorString(N(v, "GetHexadecimalColorString", 1)); })
        .StaticMethod("SetCameraClearFlag", [N](Value v, int f) { SetCameraClearFlag(N(v, "SetCameraClearFlag", 1), f); })
        .StaticMethod("SetCameraColor", [N](Value v, std::string c) { SetCameraColor(N(v, "SetCameraColor", 1), c); })
        .StaticMethod("SetCameraDepth", [N](Value v, float d) { SetCameraDepth(N(v, "SetCameraDepth", 1), d); })
        .StaticMethod("GetRootUiRect",
                      [N](Value v) {
                          bool found = false;
                          engine::Rect r = GetRootUiRect(N(v, "GetRootUiRect", 1), &found);
                          // No canvas gives nil instead of an empty rectangle, so scripts can test
                          // for it.
                          return found ? Value(r) : Value();
                      })
        .StaticMethod("SetOrderLayer", [N](Value v, int l) { SetOrderLayer(N(v, "SetOrderLayer", 1), l); })
        .StaticMethod("SetOrderLayerName",
                      [N](Value v, std::string name) { SetOrderLayerName(N(v, "SetOrderLayerName", 1), name); })
        .StaticMethod("GetOrderLayer",
                      [N](Value v) {
                          auto* r = WidgetOf<engine::Renderer>(N(v, "GetOrderLayer", 1));
                          // Nil means that the node has no renderer, which keeps it apart from a
                          // real order of 0. GetCanvasSortId makes no such distinction.
                          return r ? Value(r->sortingOrder) : Value();
                      })
        .StaticMethod("GetOrderLayerName",
                      [N](Value v) {
                          auto* r = WidgetOf<engine::Renderer>(N(v, "GetOrderLayerName", 1));
                          return r ? Value(r->GetSortingLayerName()) : Value();
                      })
        .StaticMethod("SetMaterial",
                      [N](Value v, Value sample) { SetMaterial(N(v, "SetMaterial", 1), N(sample, "SetMaterial", 2)); })
        .StaticMethod("GetCanvasGroup", [N](Value v) { return GetCanvasGroup(N(v, "GetCanvasGroup", 1)); })
        .StaticMethod("GetCanvasSortId", [N](Value v) { return GetCanvasSortId(N(v, "GetCanvasSortId", 1)); })
        .StaticMethod("SetCanvasSortId", [N](Value v, int id) { SetCanvasSortId(N(v, "SetCanvasSortId", 1), id); })
        .StaticMethod("GetScrollContent", [N](Value v) { return GetScrollContent(N(v, "GetScrollContent", 1)); })
        .StaticMethod("InitGridLayout", [N](Value v, int count) { InitGridLayout(N(v, "InitGridLayout", 1), count); })
        .StaticMethod("SetToggleValue", [N](Value v, bool on) { SetToggleValue(N(v, "SetToggleValue", 1), on); })
        .StaticMethod("GetToggleValue", [N](Value v) { return GetToggleValue(N(v, "GetToggleValue", 1)); })
        .StaticMethod("SetToggleGroup",
                      [N](Value g, Value tg) { SetToggleGroup(N(g, "SetToggleGroup", 1), N(tg, "SetToggleGroup", 2)); })
        .StaticMethod("AddTogListener",
                      [N](Value v, ActionEx act, bool once) { AddTogListener(N(v, "AddTogListener", 1), std::move(act), once); },
                      engine::Optional{1})
        .StaticMethod("RemoveTogListener", [N](Value v) { RemoveTogListener(N(v, "RemoveTogListener", 1)); })
        .StaticMethod("SetSliderValue", [N](Value v, float x) { SetSliderValue(N(v, "SetSliderValue", 1), x); })
        .StaticMethod("SetPolygonValue",
                      [N](Value v, int index, float x) { SetPolygonValue(N(v, "SetPolygonValue", 1), index, x); })
        .StaticMethod("ScaleAndFadeOut",
                      [N](Value v, float time, float from, float to, ActionEx cb) {
                          ScaleAndFadeOut(N(v, "ScaleAndFadeOut", 1), time, from, to, std::move(cb));
                      },
                      engine::Optional{1});
}
