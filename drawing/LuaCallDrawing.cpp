/*
 * Lets scripts steer the drawing components through static functions that take a node. Each
 * function looks for the component it needs on that node and forwards the call; without it,
 * nothing happens, or the result is 0 or null. A panel may carry a ScribbleDrawBhv or a DrawPanel,
 * and some functions serve both while others know only the first. Register wraps the functions for
 * the script side, turning script values into transforms before the call.
 */
#include "drawing/LuaCallDrawing.h"

#include "drawing/DrawModeType.h"
#include "drawing/DrawPanel.h"
#include "drawing/GenImgMgr.h"
#include "drawing/GuideForWrite.h"
#include "drawing/Painter.h"
#include "drawing/ScribbleDrawBhv.h"
#include "script/HtmlColor.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "script/LuaCallNode.h"

using engine::Transform;
using engine::Value;

namespace {

// Folds a null transform and a missing component into one null result, so callers need a single
// test.
template <class T>
T* DrawingComp(Transform* t) {
    return t ? t->GetNode()->GetComponent<T>() : nullptr;
}

// Here op is the function name as scripts see it and arg the position of the value counted from 1,
// so both must follow the registered signature when it changes.
Transform* DrawingArg(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }

}  // namespace

void LuaCallDrawing::ActiveDrawPanel(Transform* panel, Transform* tag, Callback win, ActionEx step, Callback wrong,
                                     Callback preWin, float flyTime) {
    // The callbacks are copied here and moved only in the second branch. Moving them here would
    // leave a DrawPanel on the same node with emptied ones.
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->ActiveDraw(tag, win, step, wrong, preWin, flyTime);
    if (auto* p = DrawingComp<DrawPanel>(panel))
        p->ActiveDraw(tag, std::move(win), std::move(step), std::move(wrong), std::move(preWin), flyTime);
}

// The scribble panel takes the mode as it is, while a DrawPanel only distinguishes lines from the
// rest: each mode other than Line switches its IsDrawLine off.
void LuaCallDrawing::SetDrawPanelMode(Transform* panel, int mode) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->DrawMode = static_cast<DrawModeType>(mode);
    if (auto* p = DrawingComp<DrawPanel>(panel)) p->IsDrawLine = mode == static_cast<int>(DrawModeType::Line);
}

void LuaCallDrawing::DrawActiveNextWay(Transform* panel) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->GotoNextWay();
}

// A null tip is passed through and clears the finger tip; Register produces it from nil.
void LuaCallDrawing::SetDrawFingerTip(Transform* panel, Transform* tip) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->FingerTip = tip;
}

void LuaCallDrawing::SetWinFly(Transform* panel, Transform* tip, float time) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->StartWinFly(tip, time);
}

void LuaCallDrawing::SetDragCallBack(Transform* panel, ActionEx start, ActionEx end) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->SetDragCallBack(std::move(start), std::move(end));
}

void LuaCallDrawing::SetPassPointCallBack(Transform* panel, ActionEx passPoint) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->PassPointCallBack = std::move(passPoint);
}

void LuaCallDrawing::ChangeTexture(Transform* panel, int id) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->ChangeTexture(id);
}

// Without the component the result is 0, which a script cannot tell from an id of 0.
int LuaCallDrawing::GetCurWayPointId(Transform* panel) {
    auto* s = DrawingComp<ScribbleDrawBhv>(panel);
    return s ? s->CurPonitId : 0;
}

int LuaCallDrawing::GetCurWayId(Transform* panel) {
    auto* s = DrawingComp<ScribbleDrawBhv>(panel);
    return s ? s->CurWayId : 0;
}

// The colour travels as text and is not parsed here. There is only one receiver, so all arguments
// can be moved, unlike in ActiveDrawPanel.
void LuaCallDrawing::ActivePainterPanel(Transform* panel, Callback win, ActionEx step, Callback drawing, Callback endDrawing,
                                        Callback wrong, Callback preWin, std::string seColorText) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel))
        s->ActivePainter(std::move(win), std::move(step), std::move(drawing), std::move(endDrawing), std::move(wrong), std::move(preWin),
                         std::move(seColorText));
}

// The painter is told to clear its own render target, the one held in m_rt.
void LuaCallDrawing::ClearPainterCanvas(Transform* trans) {
    if (auto* p = DrawingComp<Painter>(trans)) p->ClearCanvas(p->m_rt.Get());
}

void LuaCallDrawing::ChangeBrushScale(Transform* trans, float scale) {
    if (auto* p = DrawingComp<Painter>(trans)) p->brushScale = scale;
}

void LuaCallDrawing::ChangePainterMaskColor(Transform* trans, const std::string& color) {
    auto* p = DrawingComp<Painter>(trans);
    // The mask colour lives in the canvas material, so without one there is nothing to set.
    if (!p || !p->canvasMat) return;
    engine::Color c(0, 0, 0, 0);  // transparent black when the text is not a colour
    // The result is not tested: text that does not parse still sets a colour, instead of leaving
    // the previous one in place.
    HtmlColor::TryParse(color, c);
    p->canvasMat->SetMainColor(c);
}

void LuaCallDrawing::ResetPainter(Transform* trans) {
    if (auto* p = DrawingComp<Painter>(trans)) p->ResetCanvas();
}

void LuaCallDrawing::ShowDrawTip(Transform* panel, bool show) {
    if (auto* s = DrawingComp<ScribbleDrawBhv>(panel)) s->ShowTip(show);
    if (auto* p = DrawingComp<DrawPanel>(panel)) p->ShowTip(show);
}

// Only one component can answer, so unlike the calls that go to both, a DrawPanel takes precedence
// and the scribble panel is asked only when there is none. GetWayPointCount and GetWayPointEnd
// keep the same order, so the three agree about one panel.
Transform* LuaCallDrawing::GetWayPoint(Transform* panel, int wid, int pid) {
    if (auto* p = DrawingComp<DrawPanel>(panel)) return p->GetWayPoint(wid, pid);
    auto* s = DrawingComp<ScribbleDrawBhv>(panel);
    return s ? s->GetWayPoint(wid, pid) : nullptr;
}

int LuaCallDrawing::GetWayPointCount(Transform* panel, int wid) {
    if (auto* p = DrawingComp<DrawPanel>(panel)) return p->GetWayPointCount(wid);
    auto* s = DrawingComp<ScribbleDrawBhv>(panel);
    return s ? s->GetWayPointCount(wid) : 0;
}

Transform* LuaCallDrawing::GetWayPointEnd(Transform* panel, int wid) {
    if (auto* p = DrawingComp<DrawPanel>(panel)) return p->GetWayPointEnd(wid);
    auto* s = DrawingComp<ScribbleDrawBhv>(panel);
    return s ? s->GetWayPointEnd(wid) : nullptr;
}

void LuaCallDrawing::GuideForWrite(Transform* trans, bool start) {
    // The leading colons are needed because inside this class the plain name means the static
    // method, not the component.
    auto* g = DrawingComp<::GuideForWrite>(trans);
    if (!g) return;
    if (start)
        g->StartGuide();
    else
        g->StopGuide();
}

// Passes on the range of guide points; it neither starts nor stops the guide, which is left to
// GuideForWrite.
void LuaCallDrawing::GuideForWriteConfig(Transform* trans, int start, int stop) {
    if (auto* g = DrawingComp<::GuideForWrite>(trans)) g->SetStartStopIndex(start, stop);
}

// The node is switched on before the generator is started, so it can wait inactive in the scene.
// This happens even when it has no GenImgMgr, which is why null is tested here and not left to
// DrawingComp.
void LuaCallDrawing::GenStart(Transform* ts, Callback act) {
    if (!ts) return;
    ts->GetNode()->SetActive(true);
    if (auto* g = DrawingComp<GenImgMgr>(ts)) g->GenStart(std::move(act));
}

// Adds the functions to the static type that scripts know as LuaCall. Nodes arrive as plain script
// values, so that each wrapper can convert them with its own name and argument position.
void LuaCallDrawing::Register(engine::TypeRegistry& registry) {
    using L = LuaCallDrawing;
    auto t = registry.Static("LuaCall");
    // ActiveDrawPanel stands for the whole set: if it is present, a repeated call adds nothing.
    // Renaming it below means renaming it here as well.
    if (t.Info().FindStaticMethod("ActiveDrawPanel")) return;  // already added
    t.StaticMethod("ActiveDrawPanel",
                   [](Value panel, Value tag, Callback win, ActionEx step, Callback wrong, Callback preWin, float flyTime) {
                       // The panel is always converted, but a nil tag becomes null without going
                       // through DrawingArg, so a script may leave the tag out by passing nil.
                       // Five of the seven parameters are optional, which leaves panel and tag.
                       L::ActiveDrawPanel(DrawingArg(panel, "ActiveDrawPanel", 1),
                                          tag.IsNil() ? nullptr : DrawingArg(tag, "ActiveDrawPanel", 2), std::move(win),
                                          std::move(step), std::move(wrong), std::move(preWin), flyTime);
                   },
                   engine::Optional{5})
        .StaticMethod("SetDrawPanelMode", [](Value p, int mode) { L::SetDrawPanelMode(DrawingArg(p, "SetDrawPanelMode", 1), mode); })
        .StaticMethod("ShowDrawTip", [](Value p, bool show) { L::ShowDrawTip(DrawingArg(p, "ShowDrawTip", 1), show); })
        .StaticMethod("GetWayPoint", [](Value p, int wid, int pid) { return L::GetWayPoint(DrawingArg(p, "GetWayPoint", 1), wid, pid); })
        .StaticMethod("GetWayPointCount", [](Value p, int wid) { return L::GetWayPointCount(DrawingArg(p, "GetWayPointCount", 1), wid); })
        .StaticMethod("GetWayPointEnd", [](Value p, int wid) { return L::GetWayPointEnd(DrawingArg(p, "GetWayPointEnd", 1), wid); })
        .StaticMethod("DrawActiveNextWay", [](Value p) { L::DrawActiveNextWay(DrawingArg(p, "DrawActiveNextWay", 1)); })
        .StaticMethod("SetDrawFingerTip", [](Value p, Value tip) {
            // As with the tag above, nil is accepted for the tip and arrives as null.
            L::SetDrawFingerTip(DrawingArg(p, "SetDrawFingerTip", 1), tip.IsNil() ? nullptr : DrawingArg(tip, "SetDrawFingerTip", 2));
        })
        .StaticMethod("SetWinFly", [](Value p, Value tip, float time) {
            L::SetWinFly(DrawingArg(p, "SetWinFly", 1), tip.IsNil() ? nullptr : DrawingArg(tip, "SetWinFly", 2), time);
        })
        .StaticMethod("SetDragCallBack", [](Value p, ActionEx start, ActionEx end) {
            // Both callbacks are optional, so a call with just the panel passes empty ones on.
            L::SetDragCallBack(DrawingArg(p, "SetDragCallBack", 1), std::move(start), std::move(end));
        }, engine::Optional{2})
        .StaticMethod("SetPassPointCallBack", [](Value p, ActionEx pass) {
            L::SetPassPointCallBack(DrawingArg(p, "SetPassPointCallBack", 1), std::move(pass));
        }, engine::Optional{1})
        .StaticMethod("ChangeTexture", [](Value p, int id) { L::ChangeTexture(DrawingArg(p, "ChangeTexture", 1), id); })
        .StaticMethod("GetCurWayPointId", [](Value p) { return L::GetCurWayPointId(DrawingArg(p, "GetCurWayPointId", 1)); })
        .StaticMethod("GetCurWayId", [](Value p) { return L::GetCurWayId(DrawingArg(p, "GetCurWayId", 1)); })
        .StaticMethod("ActivePainterPanel",
                      [](Value p, Callback win, ActionEx step, Callback drawing, Callback endDrawing, Callback wrong, Callback preWin,
                         std::string se) {
                          // Seven of the eight parameters are optional, so the panel alone is
                          // enough to start painting.
                          L::ActivePainterPanel(DrawingArg(p, "ActivePainterPanel", 1), std::move(win), std::move(step), std::move(drawing),
                                                std::move(endDrawing), std::move(wrong), std::move(preWin), std::move(se));
                      },
                      engine::Optional{7})
        .StaticMethod("ClearPainterCanvas", [](Value t) { L::ClearPainterCanvas(DrawingArg(t, "ClearPainterCanvas", 1)); })
        .StaticMethod("ChangeBrushScale", [](Value t, float s) { L::ChangeBrushScale(DrawingArg(t, "ChangeBrushScale", 1), s); })
        .StaticMethod("ChangePainterMaskColor", [](Value t, std::string c) { L::ChangePainterMaskColor(DrawingArg(t, "ChangePainterMaskColor", 1), c); })
        .StaticMethod("ResetPainter", [](Value t) { L::ResetPainter(DrawingArg(t, "ResetPainter", 1)); })
        .StaticMethod("GuideForWrite", [](Value t, bool start) { L::GuideForWrite(DrawingArg(t, "GuideForWrite", 1), start); })
        .StaticMethod("GuideForWriteConfig",
                      [](Value t, int start, int stop) { L::GuideForWriteConfig(DrawingArg(t, "GuideForWriteConfig", 1), start, stop); })
        .StaticMethod("GenStart", [](Value t, Callback act) { L::GenStart(DrawingArg(t, "GenStart", 1), std::move(act)); },
                      engine::Optional{1});
}
