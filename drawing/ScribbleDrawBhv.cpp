/*
 * Turns mouse and touch input into strokes on a Painter and decides when a figure is done. Guided
 * tracing starts with ActiveDraw: the children of Ways are followed one after another, and their
 * points must be reached in order. Rubbing starts with ActivePainter and runs while FreeScribble
 * is set: the points of a cover way may be reached in any order. OnTick picks the path,
 * StartScribble paints, and the two End methods judge a released stroke. Step, win and fail
 * callbacks report the result, and DrawActived is cleared when the last way is done.
 */
#include "drawing/ScribbleDrawBhv.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "drawing/DrawPanelTip.h"
#include "drawing/Painter.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "interaction/MultiTouchManager.h"
#include "script/LuaCall.h"

using engine::Transform;
using engine::Vector3;

namespace {
// Degrees per radian, 180 / pi, for the tip rotation in ShowTip.
constexpr float kScribbleRadToDeg = 57.29577951308232f;
}

void ScribbleDrawBhv::OnStart() {
    IsPhoneDevice = MultiTouchManager::IsTouchPlatform();
    if (!Ways) Ways = GetNode()->GetTransform()->Find("Ways");
}

// Null when the resolved camera is not an engine::Camera, so callers that use the result directly
// have to check it.
engine::Camera* ScribbleDrawBhv::GetCamera() { return dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(_targetCamera)); }

void ScribbleDrawBhv::ResetPainter() {
    if (Painter* p = painter.Get()) {
        p->EndDraw();
        p->ClearCanvas();
        p->ResetCanvas();
    }
}

// The callbacks are stored before ActiveWay(0), because with no ways at all that call reports the
// win immediately.
void ScribbleDrawBhv::ActiveDraw(Transform*, Callback win, ActionEx step, Callback fail, Callback preWin, float flyTime) {
    ResetPainter();
    if (!Ways) Ways = GetNode()->GetTransform()->Find("Ways");
    WaysCount = Ways ? Ways->GetChildCount() : 0;
    WinCallBack = std::move(win);
    StepCallBack = std::move(step);
    FailCallBack = std::move(fail);
    PreWinCallBack = std::move(preWin);
    DrawActived = true;
    touchWayDone_ = -1;
    ActiveWay(0);
    FlyTime = flyTime;
}

// Prepares the cover ways only and leaves FreeScribble alone; OnTick reaches the rubbing code only
// while that flag is set. As in ActiveDraw the callbacks come first, since zero cover ways means
// an immediate win.
void ScribbleDrawBhv::ActivePainter(Callback win, ActionEx step, Callback drawingfunc, Callback endDrawingfunc, Callback fail,
                                    Callback preWin, std::string seColorText) {
    ResetPainter();
    CoverWaysCount = CoverWays ? CoverWays->GetChildCount() : 0;
    WinCallBack = std::move(win);
    StepCallBack = std::move(step);
    DrawingCallBack = std::move(drawingfunc);
    endDrawingCallBack = std::move(endDrawingfunc);
    FailCallBack = std::move(fail);
    PreWinCallBack = std::move(preWin);
    SEColorText = std::move(seColorText);
    DrawActived = true;
    coverStrokeWayId_ = -1;
    ActiveCoverWay(0);
}

// An id outside the ways counts as the end of the figure: with 3 ways, ActiveWay(3) stops drawing
// and reports the win. Both the count taken at the start and the present child count are checked,
// so ways removed in between are not accessed.
void ScribbleDrawBhv::ActiveWay(int wid) {
    if (wid >= 0 && wid < WaysCount && Ways && wid < Ways->GetChildCount()) {
        CurWayId = wid;
        CurWay = Ways->GetChild(wid);
        CurPonitId = 0;
        ShowTip(true);
        return;
    }
    DrawActived = false;
    if (WinCallBack) WinCallBack();
}

// The step callback gets the id of the finished way, so it has to run before ActiveWay changes
// CurWayId. With notAutoActiveNext the move to the next way is left to the caller.
void ScribbleDrawBhv::ActiveNextWay() {
    if (StepCallBack) StepCallBack(engine::Value(CurWayId));
    if (!notAutoActiveNext) ActiveWay(CurWayId + 1);
}

void ScribbleDrawBhv::ActiveCoverWay(int wayIndex) {
    if (wayIndex >= CoverWaysCount || !CoverWays || wayIndex >= CoverWays->GetChildCount() || wayIndex < 0) {
        DrawActived = false;
        if (WinCallBack) WinCallBack();
        return;
    }
    // Here the win callback runs once for each finished way and not just at the end: with 3 cover
    // ways it is called on entering way 1, on entering way 2 and after the last.
    if (wayIndex != 0 && WinCallBack) WinCallBack();
    CurCoverWayId = wayIndex;
    CurCoverWay = CoverWays->GetChild(wayIndex);
    CurCoverPointId = 0;
    // A working copy of the way's points: CoverHeld erases entries as they are rubbed, while the
    // children of the way itself stay in place.
    coverPoints.clear();
    for (int i = 0; i < CurCoverWay->GetChildCount(); ++i) coverPoints.emplace_back(CurCoverWay->GetChild(i));
}

void ScribbleDrawBhv::ActiveNextCoverWay() {
    if (StepCallBack) StepCallBack(engine::Value(CurCoverWayId));
    if (!notAutoActiveNext) ActiveCoverWay(CurCoverWayId + 1);
}

// Paints one spot at a screen position. The tracing code raises CurPonitId after this call, so the
// drag callback still sees the index of the point just reached. Rubbing and the win flight pass no
// wayPoint, and then neither the finger tip moves nor is an actor cleared.
void ScribbleDrawBhv::StartScribble(const Vector3& pos, Transform* wayPoint) {
    CurWayPoint = wayPoint;
    if (StartDragCallBack) StartDragCallBack(engine::Value(CurPonitId));
    if (FingerTip && wayPoint) engine::TransformTweens::Move(FingerTip.Get(), wayPoint->GetPosition(), 0.2f);
    Painter* p = painter.Get();
    switch (DrawMode) {
        case DrawModeType::ClearWayActor: {
            if (!wayPoint || wayPoint->GetChildCount() == 0) break;
            engine::Ref<Transform> point(wayPoint);
            Transform* first = wayPoint->GetChild(0);
            first->SetLocalScale(Vector3(1, 1, 1));
            // The children are destroyed only after the half-second shrink. The lambda holds a Ref
            // and tests it, because the point itself may be gone by then.
            engine::TransformTweens::Scale(first, Vector3(0, 0, 0), 0.5f).OnComplete(engine::Delegate<>([point] {
                if (Transform* t = point.Get()) LuaCall::DestroyAllChildren(t);
            }));
            break;
        }
        case DrawModeType::Scribble:
            // The overlay layer of a ScribbleOverlay painter: paint, bake into the paint layer, clear.
            if (p && p->m_rt2) {
                p->Drawing(pos, GetCamera(), p->m_rt2.Get(), false, false);
                p->DrawRT2OtherRT(p->m_rt2.Get(), p->m_rt.Get(), p->canvasMat2.Get());
                p->ClearCanvas(p->m_rt2.Get());
            }
            break;
        default:
            // The other modes paint straight into the paint layer. The fourth argument is
            // drawOutside, which is on only for Earse.
            if (p) p->Drawing(pos, GetCamera(), p->m_rt.Get(), DrawMode == DrawModeType::Earse, false);
            break;
    }
}

void ScribbleDrawBhv::SetDrawBegin() {
    Vector3 pos = engine::Input::MousePosition();
    // On a touch device the first touch replaces the mouse position; with no touch present the
    // mouse position is kept.
    if (IsPhoneDevice && engine::Input::TouchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        pos = Vector3(t.position.x, t.position.y, 0);
    }
    pos.z = 0;
    StartScribble(pos, nullptr);
}

int ScribbleDrawBhv::CurWayPointCount() const { return CurWay ? CurWay->GetChildCount() : 0; }

// Judges a traced stroke on release. In free mode it only ends the drawing, as rubbing is judged
// by EndCoverScribble.
void ScribbleDrawBhv::EndScribble() {
    if (Painter* p = painter.Get()) p->EndDraw();
    if (FreeScribble) return;
    if (EndDragCallBack) EndDragCallBack(engine::Value(CurPonitId));
    Transform* way = CurWay.Get();
    if (!way) return;
    bool finished;
    if (DrawMode == DrawModeType::ClearWayActor) {
        finished = true;
        // This mode looks at what is left on the way and not at CurPonitId: it is finished once no
        // point has a child any more.
        for (int i = 0; i < way->GetChildCount(); ++i) finished &= way->GetChild(i)->GetChildCount() == 0;
    } else {
        // CurPonitId equals the number of points reached. With 10 points and a FixedPointNum of 2,
        // a release after 8 points still finishes the way.
        finished = CurPonitId >= way->GetChildCount() - FixedPointNum;
    }
    if (finished)
        ActiveNextWay();
    else if (FailCallBack)
        FailCallBack();
}

void ScribbleDrawBhv::EndCoverScribble() {
    if (Painter* p = painter.Get()) p->EndDraw();
    // Cover ways are rubbed in free mode, so unlike EndScribble this judges whatever
    // FreeScribble says. A stroke whose cover way was finished while rubbing has been answered
    // already (ActiveNextCoverWay): it is not judged again against the next way, nor after the
    // last one (that would fail a child right after a success, or win twice).
    const bool answered = coverStrokeWayId_ >= 0 && coverStrokeWayId_ != CurCoverWayId;
    // Reset for the next stroke, after answered has used it. Example: a press on way 0 stores 0;
    // if rubbing moves on to way 1, the ids differ and the release is skipped. Past the last way
    // CurCoverWayId no longer moves, and there the cleared DrawActived stops the judging.
    coverStrokeWayId_ = -1;
    if (!DrawActived || answered) return;
    if (EndDragCallBack) EndDragCallBack(engine::Value(CurCoverPointId));
    Transform* way = CurCoverWay.Get();
    if (!way) return;
    bool finished;
    if (DrawMode == DrawModeType::ClearWayActor) {
        int children = 0;
        for (int i = 0; i < way->GetChildCount(); ++i) children += way->GetChild(i)->GetChildCount();
        // The children of all points are added up and one may remain: counts of 0, 1 and 0 give 1,
        // which is finished.
        finished = children < 2;
    } else {
        finished = CurCoverPointId >= way->GetChildCount() - FixedPointNum;
    }
    if (finished)
        ActiveNextCoverWay();
    else if (FailCallBack)
        FailCallBack();
}

// Gives the screen position of a transform with z set to 0, so distances are measured in the
// plane. Under an overlay canvas the conversion takes no camera; elsewhere a missing camera makes
// it fail, and out is then left untouched.
bool ScribbleDrawBhv::ScreenOf(Transform* trans, Vector3& out) {
    engine::Canvas* canvas = trans->GetNode()->GetComponentInParent<engine::Canvas>();
    if (canvas && canvas->DrawsAsOverlay()) {
        engine::Vector2 s = engine::RectTransformUtility::WorldToScreenPoint(nullptr, trans->GetPosition());
        out = Vector3(s.x, s.y, 0);
        return true;
    }
    engine::Camera* cam = GetCamera();
    if (!cam) return false;
    out = cam->WorldToScreenPoint(trans->GetPosition());
    out.z = 0;
    return true;
}

// The limit itself is outside: with a CheckRange of 50 and multi 1.5 the radius is 75, and an
// offset of (60, 45), distance 75, fails. opos is filled in even when the point is too far away,
// so use it only after a true result. The pass callback runs on a hit only.
bool ScribbleDrawBhv::CheckPointRange(Transform* trans, const Vector3& pos, float multi, Vector3& opos) {
    if (!trans || !ScreenOf(trans, opos)) return false;
    const float dx = opos.x - pos.x, dy = opos.y - pos.y;
    if (std::sqrt(dx * dx + dy * dy) >= CheckRange * multi) return false;
    if (PassPointCallBack) PassPointCallBack(engine::Value(static_cast<engine::Object*>(trans)));
    return true;
}

// Returns the first point in list order that lies within the radius, which need not be the
// nearest. Unlike CheckPointRange it does not run the pass callback.
Transform* ScribbleDrawBhv::CheckGroupRange(const std::vector<engine::Ref<Transform>>& list, const Vector3& pos, float multi) {
    for (const auto& r : list) {
        Transform* t = r.Get();
        Vector3 s;
        if (!t || !ScreenOf(t, s)) continue;
        const float dx = s.x - pos.x, dy = s.y - pos.y;
        if (std::sqrt(dx * dx + dy * dy) < CheckRange * multi) return t;
    }
    return nullptr;
}

void ScribbleDrawBhv::ShowTip(bool show) {
    Transform* tip = StartTip.Get();
    if (!tip) return;
    tip->GetNode()->SetActive(false);
    Transform* way = CurWay.Get();
    // The arrow needs a next point to aim at, so on the last point, or on a way with a single
    // point, both tips are skipped.
    if (!show || !way || CurPonitId >= way->GetChildCount() - 1) return;
    tip->GetNode()->SetActive(true);
    Vector3 a = way->GetChild(CurPonitId)->GetPosition(), b = way->GetChild(CurPonitId + 1)->GetPosition();
    Vector3 d = b - a;
    // Zero degrees corresponds to a step straight down: d = (0, -1) gives 0, d = (1, 0) gives 90
    // and d = (0, 1) gives 180. Two points at the same place give no direction, and the old
    // rotation stays.
    if (d.x != 0 || d.y != 0) tip->SetEulerAngles(Vector3(0, 0, std::atan2(d.x, -d.y) * kScribbleRadToDeg));
    tip->SetPosition(a);
    DrawPanelTip::Play(tip, "ArrowTip");
    engine::Ref<ScribbleDrawBhv> self(this);
    engine::Ref<Transform> tipRef(tip);
    // The delay can outlast this component or the tip, hence the Refs that are tested before use.
    RunEnv::DelayCall(2.0f, engine::Delegate<>([self, tipRef] {
        if (self.Get() && tipRef.Get()) tipRef->GetNode()->SetActive(false);
    }));
    if (Transform* end = EndTip.Get()) {
        end->GetNode()->SetActive(true);
        end->SetPosition(way->GetChild(way->GetChildCount() - 1)->GetPosition());
        DrawPanelTip::Play(end, "DotScale");
        engine::Ref<Transform> endRef(end);
        RunEnv::DelayCall(2.0f, engine::Delegate<>([self, endRef] {
            if (self.Get() && endRef.Get()) endRef->GetNode()->SetActive(false);
        }));
    }
}

// Lets an object fly along all ways while the painter draws them, then reports the win.
// DrawActived is cleared so that OnTick does not trace guided input meanwhile. Without an object
// to fly the win is reported at once and the pre-win callback is not called.
void ScribbleDrawBhv::StartWinFly(Transform* fly, float flyTime) {
    FlyTime = flyTime;
    RunnerEft = fly;
    DrawActived = false;
    if (!fly) {
        if (WinCallBack) WinCallBack();
        return;
    }
    fly->GetNode()->SetActive(true);
    if (PreWinCallBack) PreWinCallBack();
    engine::Ref<ScribbleDrawBhv> self(this);
    engine::Sequence seq = engine::Tweens::NewSequence();
    bool first = true;
    for (int w = 0; Ways && w < Ways->GetChildCount(); ++w) {
        Transform* way = Ways->GetChild(w);
        for (int p = 0; p < way->GetChildCount(); ++p) {
            engine::Ref<Transform> point(way->GetChild(p));
            // The screen position is worked out when the callback runs, not when the sequence is
            // built, so a point or camera that moves meanwhile is still hit.
            auto paint = engine::Delegate<>([self, point] {
                ScribbleDrawBhv* s = self.Get();
                Vector3 at;
                if (s && point.Get() && s->ScreenOf(point.Get(), at)) s->StartScribble(at, nullptr);
            });
            // The very first point gets an extra approach of one second before its normal leg.
            // With 6 points and a flyTime of 0.2 the flight takes 1.0 + 6 * 0.2 = 2.2 seconds.
            if (first) {
                seq.Append(engine::TransformTweens::Move(fly, point->GetPosition(), 1.0f));
                seq.AppendCallback(paint);
                first = false;
            }
            seq.Append(engine::TransformTweens::Move(fly, point->GetPosition(), flyTime));
            seq.AppendCallback(paint);
        }
    }
    seq.AppendCallback(engine::Delegate<>([self] {
        if (ScribbleDrawBhv* s = self.Get()) {
            if (Painter* p = s->painter.Get()) p->EndDraw();
            if (s->WinCallBack) s->WinCallBack();
        }
    }));
}

void ScribbleDrawBhv::SetBrushScale(float scale) {
    if (Painter* p = painter.Get()) p->brushScale = scale;
}

void ScribbleDrawBhv::SetPaintColor(const Vector3& color, float alpha) {
    if (Painter* p = painter.Get()) p->m_penColor = engine::Color(color.x, color.y, color.z, alpha);
}

void ScribbleDrawBhv::SetRenderTex(engine::RenderTexture* tex) {
    if (Painter* p = painter.Get()) p->SetRenderTexture(tex);
}

void ScribbleDrawBhv::ChangeTexture(int id) {
    // A component without textures ignores the call silently; a bad index into a filled list is
    // logged, and the current texture stays.
    if (_texture.empty()) return;
    if (id < 0 || id >= static_cast<int>(_texture.size())) {
        engine::Log::Error("ScribbleDrawBhv.ChangeTexture: no texture " + std::to_string(id));
        return;
    }
    if (Painter* p = painter.Get()) p->SetSourceTex(_texture[static_cast<size_t>(id)].Get());
}

// Walks the way depth first with an explicit stack, and the result starts with the way itself.
std::vector<Transform*> ScribbleDrawBhv::GetAllWayPoints(int wid) {
    std::vector<Transform*> out;
    if (!Ways || wid < 0 || wid >= Ways->GetChildCount()) return out;
    std::vector<Transform*> stack{Ways->GetChild(wid)};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t);
        // Children are pushed last to first so that they are popped in their own order: a way W
        // with children A and B, where A has a child C, gives W, A, C, B.
        for (int i = t->GetChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    return out;
}

Transform* ScribbleDrawBhv::GetWayPoint(int wid, int pid) {
    if (!Ways || wid < 0 || wid >= Ways->GetChildCount()) return nullptr;
    Transform* way = Ways->GetChild(wid);
    return pid >= 0 && pid < way->GetChildCount() ? way->GetChild(pid) : nullptr;
}

int ScribbleDrawBhv::GetWayPointCount(int wid) {
    if (!Ways || wid < 0 || wid >= Ways->GetChildCount()) return 0;
    return Ways->GetChild(wid)->GetChildCount();
}

Transform* ScribbleDrawBhv::GetWayPointEnd(int wid) {
    const int n = GetWayPointCount(wid);
    // A count above zero already proves that Ways is set and wid is in range, so no further check
    // is needed.
    return n > 0 ? Ways->GetChild(wid)->GetChild(n - 1) : nullptr;
}

// Free mode comes first and does not depend on DrawActived or CurWay; guided tracing needs both.
void ScribbleDrawBhv::OnTick() {
    if (FreeScribble) {
        FreeModes();
        return;
    }
    if (!DrawActived || !CurWay) return;
    if (IsPhoneDevice)
        TraceTouches();
    else
        TraceMouse();
}

// A stroke must begin near the next open point, within the radius widened by CheckRangeMulti;
// while dragging the plain CheckRange applies. One point at most is reached per tick. On a way of
// 3 points, a press and two hits bring CurPonitId to 3, and the release lets EndScribble finish
// the way.
void ScribbleDrawBhv::TraceMouse() {
    Vector3 pos = engine::Input::MousePosition();
    pos.z = 0;
    Vector3 at;
    const int count = CurWayPointCount();
    if (engine::Input::GetMouseButtonDown(0)) {
        // Also keeps GetChild below within range when every point has been reached or the way is
        // empty.
        if (CurPonitId >= count) {
            ActiveNextWay();
            return;
        }
        if (CheckPointRange(CurWay->GetChild(CurPonitId), pos, CheckRangeMulti, at)) {
            MouseDownFingerId = 1;
            StartScribble(at, CurWay->GetChild(CurPonitId));
            ++CurPonitId;
        }
    } else if (engine::Input::GetMouseButton(0) && MouseDownFingerId == 1) {
        if (CurPonitId < count && CheckPointRange(CurWay->GetChild(CurPonitId), pos, 1, at)) {
            StartScribble(at, CurWay->GetChild(CurPonitId));
            ++CurPonitId;
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        MouseDownFingerId = 0;
        EndScribble();
    }
}

// Here MouseDownFingerId is -1 while no stroke runs. After the first hit, any touch may reach the
// next point. Unlike with the mouse, the way is finished as soon as its last point is reached,
// without waiting for the lift.
void ScribbleDrawBhv::TraceTouches() {
    const int touches = engine::Input::TouchCount();
    engine::Log::Info("Touch Count >>> " + std::to_string(touches));
    Vector3 at;
    for (int i = 0; i < touches && CurWay; ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        Vector3 pos(t.position.x, t.position.y, 0);
        const int count = CurWayPointCount();
        if (MouseDownFingerId == -1) {
            if (CurPonitId >= count) {
                ActiveNextWay();
                return;
            }
            if (CheckPointRange(CurWay->GetChild(CurPonitId), pos, CheckRangeMulti, at)) {
                MouseDownFingerId = static_cast<int>(t.fingerId);
                StartScribble(at, CurWay->GetChild(CurPonitId));
                ++CurPonitId;
            }
        } else if (CurPonitId < count && CheckPointRange(CurWay->GetChild(CurPonitId), pos, 1, at)) {
            StartScribble(at, CurWay->GetChild(CurPonitId));
            ++CurPonitId;
            if (CurPonitId >= count) {
                // Must be stored before ActiveNextWay, which may change CurWayId.
                touchWayDone_ = CurWayId;
                ActiveNextWay();
            }
        }
    }
    if (touches == 0 && MouseDownFingerId != -1) {
        MouseDownFingerId = -1;
        // A way finished under the finger has been answered (ActiveNextWay): the lift is judged
        // only when the finger went on to reach points of the way that is current now.
        const bool answered = touchWayDone_ >= 0 && (CurWayId == touchWayDone_ || CurPonitId == 0);
        // Example: the finger finishes way 0 and way 1 becomes current with CurPonitId 0, so the
        // lift only ends the drawing. Had it also reached a point of way 1, CurPonitId would be 1
        // and EndScribble would judge the lift.
        touchWayDone_ = -1;
        if (answered || !DrawActived) {
            if (Painter* p = painter.Get()) p->EndDraw();
        } else {
            EndScribble();
        }
    }
}

// _mouseIsDown is set only by a press seen here, so a button already held when free mode is
// switched on paints nothing until it is pressed again.
void ScribbleDrawBhv::FreeModes() {
    Vector3 pos = engine::Input::MousePosition();
    pos.z = 0;
    const bool down = engine::Input::GetMouseButtonDown(0);
    if (down) _mouseIsDown = true;
    if (engine::Input::GetMouseButton(0) && _mouseIsDown) {
        if (!CurCoverWay) {
            engine::Log::Info("EnterSetDrawBegin");
            SetDrawBegin();
        } else if (down) {
            CoverPressed(pos);
        } else {
            CoverHeld(pos);
        }
    }
    if (engine::Input::GetMouseButtonUp(0) && _mouseIsDown) {
        // The cover stroke is judged before the end callback runs. The EndScribble that follows
        // only ends the drawing as long as FreeScribble is still set.
        if (CurCoverWay) {
            rubCounts_ = false;
            MouseDownFingerId = 0;
            EndCoverScribble();
        }
        if (endDrawingCallBack) endDrawingCallBack();
        _mouseIsDown = false;
        EndScribble();
    }
}

void ScribbleDrawBhv::CoverPressed(const Vector3& pos) {
    // Remembers the way on which the stroke began, before anything below can advance it;
    // EndCoverScribble compares the two.
    coverStrokeWayId_ = CurCoverWayId;
    if (DrawingCallBack) DrawingCallBack();
    StartScribble(pos, nullptr);
    // A way with fewer than two points has nothing to rub off in turn, so the press alone finishes
    // it.
    if (coverPoints.size() < 2) {
        ActiveNextCoverWay();
        return;
    }
    // A press away from all points still paints, but rubCounts_ stays false and the stroke reaches
    // no points until the next press.
    if (CheckGroupRange(coverPoints, pos, CheckRangeMulti)) {
        rubCounts_ = true;
        MouseDownFingerId = 1;
    }
}

void ScribbleDrawBhv::CoverHeld(const Vector3& pos) {
    // Plays the smear effect on every 121st held tick. The counter is not reset on release, so
    // short strokes add up.
    if (++currFrame > 120) {
        currFrame = 0;
        PlaySmear(pos);
    }
    StartScribble(pos, nullptr);
    if (!rubCounts_ || coverPoints.size() <= 1) return;
    // The plain radius decides whether a point is reached at all; the point taken off is then the
    // first in the list within the radius scaled by CheckRangeMulti.
    if (!CheckGroupRange(coverPoints, pos, 1)) return;
    Transform* hit = CheckGroupRange(coverPoints, pos, CheckRangeMulti);
    for (size_t i = 0; i < coverPoints.size(); ++i)
        if (coverPoints[i].Get() == hit) {
            coverPoints.erase(coverPoints.begin() + static_cast<std::ptrdiff_t>(i));
            ++CurCoverPointId;
            // Leaving the loop is required after the erase, which shifts the later entries, and
            // limits progress to one point per tick.
            break;
        }
    // One point may remain: a way of 5 points is done after 4. The next way refills coverPoints
    // and rubCounts_ stays set, so the same stroke can go on counting there.
    if (coverPoints.size() < 2) {
        if (endDrawingCallBack) endDrawingCallBack();
        ActiveNextCoverWay();
    }
}

// Finds the effect function by name in the type registry and returns quietly if it is not
// registered. If several cameras carry the searched name, the last one is used.
void ScribbleDrawBhv::PlaySmear(const Vector3& pos) {
    engine::Node* camNode = nullptr;
    for (engine::Camera* c : engine::Camera::All())
        if (c && c->GetNode()->GetName() == "SCamera_FGO") camNode = c->GetNode();
    if (!camNode) {
        engine::Log::Error("SCamera not found!!");
        return;
    }
    const engine::TypeInfo* facade = engine::TypeRegistry::Get().Find("LuaCall");
    const engine::MethodGroup* play = facade ? facade->FindStaticMethod("PlayEffect") : nullptr;
    if (!play) return;
    const engine::Value args[] = {engine::Value("SE_smear_splash"), engine::Value(pos),
                                  engine::Value(static_cast<engine::Object*>(camNode->GetComponent<engine::Camera>())), engine::Value(50),
                                  engine::Value(SEColorText)};
    // A failing effect is only logged, so that the stroke being drawn goes on.
    try {
        engine::InvokeMethod(*play, nullptr, args);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("ScribbleDrawBhv: smear effect failed: ") + e.what());
    }
}

void ScribbleDrawBhv::Reflect(engine::TypeBuilder<ScribbleDrawBhv>& t) {
    using S = ScribbleDrawBhv;
    t.Base<engine::Component>()
        .Field("painter", &S::painter)
        .Field("_targetCamera", &S::_targetCamera)
        .Field("_texture", &S::_texture)
        .Field("CheckRange", &S::CheckRange, "follow radius in screen pixels")
        .Field("CheckRangeMulti", &S::CheckRangeMulti, "factor on CheckRange for starting a stroke")
        .Field("_mouseIsDown", &S::_mouseIsDown, "", false)
        .Field("DrawActived", &S::DrawActived, "", false)
        .Field("DrawMode", &S::DrawMode)
        .Field("FreeScribble", &S::FreeScribble)
        .Field("notAutoActiveNext", &S::notAutoActiveNext)
        .Field("StartTip", &S::StartTip)
        .Field("EndTip", &S::EndTip)
        .Field("RunnerEft", &S::RunnerEft)
        .Field("FingerTip", &S::FingerTip)
        .Field("WayPointNode", &S::WayPointNode)
        .Field("WinCallBack", &S::WinCallBack, "", false)
        .Field("FailCallBack", &S::FailCallBack, "", false)
        .Field("PreWinCallBack", &S::PreWinCallBack, "", false)
        .Field("PassPointCallBack", &S::PassPointCallBack, "", false)
        .Field("StepCallBack", &S::StepCallBack, "", false)
        .Field("DrawingCallBack", &S::DrawingCallBack, "", false)
        .Field("endDrawingCallBack", &S::endDrawingCallBack, "", false)
        .Field("SEColorText", &S::SEColorText)
        .Field("FlyTime", &S::FlyTime)
        .Field("Ways", &S::Ways)
        .Field("WaysCount", &S::WaysCount, "", false)
        .Field("CurWay", &S::CurWay, "", false)
        .Field("CurWayId", &S::CurWayId, "", false)
        .Field("CurPonitId", &S::CurPonitId, "", false)
        .Field("MouseDownFingerId", &S::MouseDownFingerId, "", false)
        .Field("CoverWays", &S::CoverWays)
        .Field("CoverWaysCount", &S::CoverWaysCount, "", false)
        .Field("CurCoverWay", &S::CurCoverWay, "", false)
        .Field("CurCoverWayId", &S::CurCoverWayId, "", false)
        .Field("CurCoverPointId", &S::CurCoverPointId, "", false)
        .Field("coverPoints", &S::coverPoints, "", false)
        .Field("CurWayPoint", &S::CurWayPoint, "", false)
        .Field("StartDragCallBack", &S::StartDragCallBack, "", false)
        .Field("EndDragCallBack", &S::EndDragCallBack, "", false)
        .Field("FixedPointNum", &S::FixedPointNum, "trailing points that may stay unreached at release")
        .Field("IsPhoneDevice", &S::IsPhoneDevice, "", false)
        .Field("currFrame", &S::currFrame, "", false)
        .Method("ActiveDraw", &S::ActiveDraw)
        .Method("ActivePainter", &S::ActivePainter)
        .Method("ActiveWay", &S::ActiveWay)
        .Method("ActiveNextWay", &S::ActiveNextWay)
        .Method("GotoNextWay", &S::GotoNextWay)
        .Method("ActiveCoverWay", &S::ActiveCoverWay)
        .Method("ActiveNextCoverWay", &S::ActiveNextCoverWay)
        .Method("GotoNextCoverWay", &S::GotoNextCoverWay)
        .Method("StartScribble", &S::StartScribble)
        .Method("SetDrawBegin", &S::SetDrawBegin)
        .Method("EndScribble", &S::EndScribble)
        .Method("EndCoverScribble", &S::EndCoverScribble)
        // Scripts get the point's screen position when it is in range, nil otherwise.
        .Method("CheckPointRange", [](S* s, Transform* trans, Vector3 pos, float multi) {
            Vector3 at;
            return s->CheckPointRange(trans, pos, multi, at) ? engine::Value(at) : engine::Value();
        })
        .Method("CheckGroupRange", [](S* s, std::vector<Transform*> list, Vector3 pos, float multi) {
            // Scripts pass plain pointers while the method takes Refs, so the list is wrapped for
            // the length of the call.
            std::vector<engine::Ref<Transform>> refs(list.begin(), list.end());
            return s->CheckGroupRange(refs, pos, multi);
        })
        .Method("ShowTip", &S::ShowTip)
        .Method("StartWinFly", &S::StartWinFly)
        .Method("SetDragCallBack", &S::SetDragCallBack)
        .Method("SetPassPointCB", &S::SetPassPointCB)
        .Method("SetDrawMode", &S::SetDrawMode)
        .Method("SetBrushScale", &S::SetBrushScale)
        .Method("SetPaintColor", &S::SetPaintColor)
        .Method("SetRenderTex", &S::SetRenderTex)
        .Method("ChangeTexture", &S::ChangeTexture)
        .Method("GetAllWayPoints", &S::GetAllWayPoints)
        .Method("GetWayPoint", &S::GetWayPoint)
        .Method("GetWayPointCount", &S::GetWayPointCount)
        .Method("GetWayPointEnd", &S::GetWayPointEnd)
        .Method("GetCurWayId", &S::GetCurWayId)
        .Method("GetCurWayPointId", &S::GetCurWayPointId);
}
