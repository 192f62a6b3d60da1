#pragma once
// The stroke tracing panel. A figure is laid out as ways (strokes) of way points under the child
// "Ways"; the child touches near the first point of the current way, then passes near each
// following point in order, and every reached point shows a draw image (a dot per point, or one
// bar stretched from the first point). Lifting before a way is finished wipes it and starts it
// again (FailCallBack). After the last way an optional node flies along the figure and
// WinCallBack runs.
//
// Touch platforms read every touch; elsewhere the left mouse button. Distances are in screen
// pixels: a stroke starts strictly within CheckRangeInit of the first point, and reaches the
// next point strictly within CheckRange.
#include <string>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class DrawPanel : public engine::Component {
    SPROUT_OBJECT(DrawPanel, engine::Component)
public:
    using Callback = engine::Delegate<>;

    engine::Ref<engine::Component> TargetCamera;
    float CheckRangeInit = 200;
    float CheckRange = 60;
    bool IsUiCanvas = false;
    engine::Ref<engine::Transform> Tip;
    bool IsDrawLine = false;
    engine::Ref<engine::Transform> WinFly;
    Callback WinCallBack;
    Callback FailCallBack;
    ActionEx StepCallBack;
    Callback PreWinCallBack;
    engine::Ref<engine::Transform> DrawImg;
    engine::Ref<engine::Transform> Ways;
    int WaysCount = 0;
    engine::Ref<engine::Transform> CurWay;
    int CurWayId = 0;
    int CurPonitId = 0;
    int MouseDownFingerId = -1;
    float FlyTime = 0.2f;
    bool DrawActived = false;
    bool Inited = false;

    void Init();
    engine::Camera* GetCamera();
    void SetDrawLineMode(bool useLine) { IsDrawLine = useLine; }
    void ActiveDraw(engine::Transform* winFly, Callback win, ActionEx step, Callback fail, Callback preWin, float flyTime);
    void ActiveWay(int wid);
    void StartWinFly();
    void ShowTip(bool show);
    engine::Transform* GetWayPoint(int wid, int pid);
    int GetWayPointCount(int wid);
    engine::Transform* GetWayPointEnd(int wid);
    void CreateDrawImage(engine::Transform* parent);
    void ClearDrawImage(engine::Transform* parent);
    void ClearPathAllDrawImage(engine::Transform* parent);
    bool CheckPointRange(engine::Transform* trans, const engine::Vector3& pos, float range, engine::Vector3& opos);

    static void Reflect(engine::TypeBuilder<DrawPanel>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void FollowTouches();
    void FollowMouse();
    // The current way's point count (0 without a current way).
    int CurWayPointCount() const;
    void AbandonWay();
    void FinishWay();
    bool warnedEmpty_ = false;
};
