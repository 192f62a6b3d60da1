#pragma once
// The painting variant of the stroke tracing panel: the same ways of way points, but every
// point the finger reaches is painted on a Painter at the point's own screen position (so the
// stroke runs exactly along the figure), or clears the objects lying on it. A cover mode lets
// the child rub freely over a picture while cover points under the finger go away; a free mode
// just paints under the pointer. After the figure a runner can paint it once more along its
// whole path.
#include <string>
#include <vector>

#include "boot/ActionEx.h"
#include "drawing/DrawModeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Texture;
class Transform;
class RenderTexture;
}  // namespace engine
class Painter;

class ScribbleDrawBhv : public engine::Component {
    SPROUT_OBJECT(ScribbleDrawBhv, engine::Component)
public:
    using Callback = engine::Delegate<>;

    engine::Ref<Painter> painter;
    engine::Ref<engine::Component> _targetCamera;
    std::vector<engine::Ref<engine::Texture>> _texture;
    float CheckRange = 300;
    float CheckRangeMulti = 2;
    bool _mouseIsDown = false;
    bool DrawActived = false;
    DrawModeType DrawMode = DrawModeType::Scribble;
    bool FreeScribble = false;
    bool notAutoActiveNext = false;
    engine::Ref<engine::Transform> StartTip, EndTip, RunnerEft, FingerTip, WayPointNode;
    Callback WinCallBack, FailCallBack, PreWinCallBack;
    ActionEx PassPointCallBack;
    ActionEx StepCallBack;
    Callback DrawingCallBack, endDrawingCallBack;
    std::string SEColorText;
    float FlyTime = 0.2f;
    engine::Ref<engine::Transform> Ways;
    int WaysCount = 0;
    engine::Ref<engine::Transform> CurWay;
    int CurWayId = 0;
    int CurPonitId = 0;
    int MouseDownFingerId = -1;
    engine::Ref<engine::Transform> CoverWays;
    int CoverWaysCount = 0;
    engine::Ref<engine::Transform> CurCoverWay;
    int CurCoverWayId = 0;
    int CurCoverPointId = 0;
    std::vector<engine::Ref<engine::Transform>> coverPoints;
    engine::Ref<engine::Transform> CurWayPoint;
    ActionEx StartDragCallBack, EndDragCallBack;
    int FixedPointNum = 1;
    bool IsPhoneDevice = false;
    int currFrame = 0;

    engine::Camera* GetCamera();
    void ActiveDraw(engine::Transform* winFly, Callback win, ActionEx step, Callback fail, Callback preWin, float flyTime);
    void ActivePainter(Callback win, ActionEx step, Callback drawingfunc, Callback endDrawingfunc, Callback fail, Callback preWin,
                       std::string seColorText);
    void ActiveWay(int wid);
    void ActiveNextWay();
    void GotoNextWay() { ActiveWay(CurWayId + 1); }
    void ActiveCoverWay(int wayIndex);
    void ActiveNextCoverWay();
    void GotoNextCoverWay() { ActiveCoverWay(CurCoverWayId + 1); }
    void StartScribble(const engine::Vector3& pos, engine::Transform* wayPoint);
    void SetDrawBegin();
    void EndScribble();
    void EndCoverScribble();
    bool CheckPointRange(engine::Transform* trans, const engine::Vector3& pos, float multi, engine::Vector3& opos);
    engine::Transform* CheckGroupRange(const std::vector<engine::Ref<engine::Transform>>& list, const engine::Vector3& pos, float multi);
    void ShowTip(bool show);
    void StartWinFly(engine::Transform* fly, float flyTime);
    void SetDragCallBack(ActionEx begin, ActionEx end) {
        StartDragCallBack = std::move(begin);
        EndDragCallBack = std::move(end);
    }
    void SetPassPointCB(ActionEx passPoint) { PassPointCallBack = std::move(passPoint); }
    void SetDrawMode(DrawModeType mode) { DrawMode = mode; }
    void SetBrushScale(float scale);
    void SetPaintColor(const engine::Vector3& color, float alpha);
    void SetRenderTex(engine::RenderTexture* tex);
    void ChangeTexture(int id);
    std::vector<engine::Transform*> GetAllWayPoints(int wid);
    engine::Transform* GetWayPoint(int wid, int pid);
    int GetWayPointCount(int wid);
    engine::Transform* GetWayPointEnd(int wid);
    int GetCurWayId() const { return CurWayId; }
    int GetCurWayPointId() const { return CurPonitId; }

    static void Reflect(engine::TypeBuilder<ScribbleDrawBhv>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    int CurWayPointCount() const;
    bool ScreenOf(engine::Transform* trans, engine::Vector3& out);
    void ResetPainter();
    void TraceMouse();
    void TraceTouches();
    void FreeModes();
    void CoverPressed(const engine::Vector3& pos);
    void CoverHeld(const engine::Vector3& pos);
    void PlaySmear(const engine::Vector3& pos);
    bool rubCounts_ = false;
    int coverStrokeWayId_ = -1;
    int touchWayDone_ = -1;  // a way the finger finished during the stroke under way  // the cover way a rub started on, -1 outside a rub
};
