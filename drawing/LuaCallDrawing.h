#pragma once
// The drawing layer's entries of the script facade LuaCall: tracing panels, writing guides and
// generated image bursts. A panel operation drives the node's DrawPanel (and the scribble tracer
// of the same node where the painting layer adds one); a missing node or component does nothing.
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
    static void GuideForWrite(engine::Transform* trans, bool start);
    static void GuideForWriteConfig(engine::Transform* trans, int start, int stop);
    static void GenStart(engine::Transform* ts, Callback act);

    static void Register(engine::TypeRegistry& registry);
};
