#include "drawing/LuaCallDrawing.h"

#include "drawing/DrawModeType.h"
#include "drawing/DrawPanel.h"
#include "drawing/GenImgMgr.h"
#include "drawing/GuideForWrite.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "script/LuaCallNode.h"

using engine::Transform;
using engine::Value;

namespace {

template <class T>
T* DrawingComp(Transform* t) {
    return t ? t->GetNode()->GetComponent<T>() : nullptr;
}

Transform* DrawingArg(const Value& v, const char* op, int arg) { return LuaCallNode::Of(v, op, arg); }

}  // namespace

void LuaCallDrawing::ActiveDrawPanel(Transform* panel, Transform* tag, Callback win, ActionEx step, Callback wrong,
                                     Callback preWin, float flyTime) {
    if (auto* p = DrawingComp<DrawPanel>(panel))
        p->ActiveDraw(tag, std::move(win), std::move(step), std::move(wrong), std::move(preWin), flyTime);
}

void LuaCallDrawing::SetDrawPanelMode(Transform* panel, int mode) {
    if (auto* p = DrawingComp<DrawPanel>(panel)) p->IsDrawLine = mode == static_cast<int>(DrawModeType::Line);
}

void LuaCallDrawing::ShowDrawTip(Transform* panel, bool show) {
    if (auto* p = DrawingComp<DrawPanel>(panel)) p->ShowTip(show);
}

Transform* LuaCallDrawing::GetWayPoint(Transform* panel, int wid, int pid) {
    auto* p = DrawingComp<DrawPanel>(panel);
    return p ? p->GetWayPoint(wid, pid) : nullptr;
}

int LuaCallDrawing::GetWayPointCount(Transform* panel, int wid) {
    auto* p = DrawingComp<DrawPanel>(panel);
    return p ? p->GetWayPointCount(wid) : 0;
}

Transform* LuaCallDrawing::GetWayPointEnd(Transform* panel, int wid) {
    auto* p = DrawingComp<DrawPanel>(panel);
    return p ? p->GetWayPointEnd(wid) : nullptr;
}

void LuaCallDrawing::GuideForWrite(Transform* trans, bool start) {
    auto* g = DrawingComp<::GuideForWrite>(trans);
    if (!g) return;
    if (start)
        g->StartGuide();
    else
        g->StopGuide();
}

void LuaCallDrawing::GuideForWriteConfig(Transform* trans, int start, int stop) {
    if (auto* g = DrawingComp<::GuideForWrite>(trans)) g->SetStartStopIndex(start, stop);
}

void LuaCallDrawing::GenStart(Transform* ts, Callback act) {
    if (!ts) return;
    ts->GetNode()->SetActive(true);
    if (auto* g = DrawingComp<GenImgMgr>(ts)) g->GenStart(std::move(act));
}

void LuaCallDrawing::Register(engine::TypeRegistry& registry) {
    using L = LuaCallDrawing;
    auto t = registry.Static("LuaCall");
    if (t.Info().FindStaticMethod("ActiveDrawPanel")) return;  // already added
    t.StaticMethod("ActiveDrawPanel",
                   [](Value panel, Value tag, Callback win, ActionEx step, Callback wrong, Callback preWin, float flyTime) {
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
        .StaticMethod("GuideForWrite", [](Value t, bool start) { L::GuideForWrite(DrawingArg(t, "GuideForWrite", 1), start); })
        .StaticMethod("GuideForWriteConfig",
                      [](Value t, int start, int stop) { L::GuideForWriteConfig(DrawingArg(t, "GuideForWriteConfig", 1), start, stop); })
        .StaticMethod("GenStart", [](Value t, Callback act) { L::GenStart(DrawingArg(t, "GenStart", 1), std::move(act)); },
                      engine::Optional{1});
}
