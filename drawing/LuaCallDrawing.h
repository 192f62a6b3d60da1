#pragma once
// The drawing layer's entries of the script facade LuaCall: tracing panels, writing guides and
// generated image bursts, scribble tracers and painters. A panel operation drives the node's
// DrawPanel and its ScribbleDrawBhv, each when present; a painter operation the node's Painter; a
// missing node or component does nothing.
#include <string>

#include "boot/ActionEx.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Transform;
}

class LuaCallDrawing {
public:
    using Callback = engine::Delegate<>;

    static void ActiveDrawPanel(engine::Transform* panel, engine::Transform* tag, Callback win, ActionEx step,
                                Callback wrong, Callback preWin, float flyTime);
    static void SetDrawPanelMode(engine::Transform* panel, int mode);
    static void ShowDrawTip(engine::Transform* panel, bool show);
    static engine::Transform* GetWayPoint(engine::Transform* panel, int wid, int pid);
    static int GetWayPointCount(engine::Transform* panel, int wid);
    static engine::Transform* GetWayPointEnd(engine::Transform* panel, int wid);
    static void DrawActiveNextWay(engine::Transform* panel);
    static void SetDrawFingerTip(engine::Transform* panel, engine::Transform* tip);
    static void SetWinFly(engine::Transform* panel, engine::Transform* tip, float time);
    static void SetDragCallBack(engine::Transform* panel, ActionEx start, ActionEx end);
    static void SetPassPointCallBack(engine::Transform* panel, ActionEx passPoint);
    static void ChangeTexture(engine::Transform* panel, int id);
    static int GetCurWayPointId(engine::Transform* panel);
    static int GetCurWayId(engine::Transform* panel);
    static void ActivePainterPanel(engine::Transform* panel, Callback win, ActionEx step, Callback drawing, Callback endDrawing,
                                   Callback wrong, Callback preWin, std::string seColorText);
    static void ClearPainterCanvas(engine::Transform* trans);
    static void ChangeBrushScale(engine::Transform* trans, float scale);
    static void ChangePainterMaskColor(engine::Transform* trans, const std::string& color);
    static void ResetPainter(engine::Transform* trans);
    static void GuideForWrite(engine::Transform* trans, bool start);
    static void GuideForWriteConfig(engine::Transform* trans, int start, int stop);
    static void GenStart(engine::Transform* ts, Callback act);

    static void Register(engine::TypeRegistry& registry);
};
